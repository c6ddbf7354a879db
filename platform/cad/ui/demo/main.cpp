// engine-demo [drawing.dxf | drawing.tvx] [--grab out.png]
// Opens an engine window with every toolbar, on an empty drawing or on the
// file given, so the drawing commands, the view and printing can be tried.

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/vl.h"

namespace {

class DemoForm : public QWidget {
public:
    cad::EngineWindow* engine = nullptr;
    int top = 0, statusHeight = 0;

protected:
    void resizeEvent(QResizeEvent*) override {
        int w = 0, h = 0;
        vlGetWinSize(this, w, h);
        if (w > 0 && h > 0 && engine) {
            vlWndResize(engine, 0, top, w, h - top - statusHeight);
            vlStatBarResize();
        }
    }
};

void buttons(std::initializer_list<int> codes) {
    for (int c : codes) vlToolBarButton(c);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString file, grab;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--grab") && i + 1 < args.size()) grab = args[++i];
        else file = args[i];
    }
    cad::ui::installFrontend();
    vlSetMsgHandler([](int, int, int, int, double, double, const QString*) { return 0; });

    DemoForm form;
    form.resize(1280, 800);
    form.setWindowTitle(QStringLiteral("engine-demo"));
    // The panel window's toolbars.
    int w1 = 0, w2 = 0, w3 = 0, h = 0, h4 = 0;
    vlToolBarCreate(&form, 4872, 0, 0, 200, 28, w1, h);
    buttons({0, 17031, 0, 17051, 17052, 17055, 17056, 17053, 17061, 0, 17431, 17432, 0, 17461});
    const int y2 = h;
    vlToolBarCreate(&form, 4861, 0, y2, 300, 28, w1, h);
    buttons({17250, 0, 17120, 17130, 17140, 17142, 17143, 17150, 17153, 17154, 17180, 0, 17230, 17231, 17232, 17233, 17234, 17235, 17236, 17280});
    vlToolBarCreate(&form, 4862, w1, y2, 400, 28, w2, h);
    buttons({0, 17407, 17403, 17402, 17404, 17401, 17408, 17409});
    vlToolBarCreate(&form, 4863, w1 + w2, y2, 250, 28, w3, h);
    buttons({0, 17503, 17504, 17514, 17515, 17516, 17517, 17513, 17502});
    vlToolBarCreate(&form, 4864, w1 + w2 + w3, y2, -1, 1, w3, h4);
    form.top = y2 + h4;
    vlStatBarCreate(&form, form.statusHeight);
    form.engine = vlWndCreate(&form, 0, 0, 0, 400, 300);

    vlFileNew(form.engine, QString());
    vlPropPutInt(48, -1, 1);
    vlPropPutDbl(143, -1, 100.0);
    vlPropPutDbl(144, -1, 100.0);
    if (!file.isEmpty()) {
        const bool dxf = QFileInfo(file).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0;
        if (!vlFileLoad(dxf ? 2 : 1, file)) {
            QMessageBox::warning(&form, QStringLiteral("engine-demo"), cad::Engine::instance().text(vlFileStatus().textId) + QLatin1Char('\n') + vlFileStatus().detail);
        } else {
            form.setWindowTitle(file);
        }
    }
    form.show();
    QTimer::singleShot(0, [] { vlExecute(17051); });
    if (!grab.isEmpty()) {
        QTimer::singleShot(300, [&] {
            form.grab().save(grab);
            app.quit();
        });
    }
    return app.exec();
}
