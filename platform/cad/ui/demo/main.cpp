// engine-demo [drawing.dxf | drawing.tvx | --sample] [--grab out.png]
// Opens an engine window with every toolbar, on an empty drawing or on the
// file given, so the drawing commands, the view and printing can be tried.

#include "platform/cad/Codes.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/vl.h"

#include <QApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

namespace {

// Keeps the engine window in the space between the toolbars above and the status bar below
// whenever the form changes size.
class DemoForm : public QWidget {
public:
    cad::EngineWindow* engine = nullptr;
    int top = 0, statusHeight = 0;

protected:
    void resizeEvent(QResizeEvent*) override
    {
        int w = 0, h = 0;
        vlGetWinSize(this, w, h);
        if (w > 0 && h > 0 && engine) {
            vlWndResize(engine, 0, top, w, h - top - statusHeight);
            vlStatBarResize();
        }
    }
};

// A small panel to try the commands on: outline, usable zone, cut-outs,
// texts, dimensions and a hatched handle.
void drawSample()
{
    // Remembered so that this layer can be made active again after the panel and its handle.
    const int base = vlLayerIndex(QString(), 0);
    vlLayerAdd(QStringLiteral("Panel"), 0.0, static_cast<int>(0x80FF0000u), 0);
    vlAddRect(300, 200, 600, 400, 0, 0);
    vlStLineAdd(QStringLiteral("Zone"), QStringLiteral("8, -4"));
    // Same centre as the panel and 40 less each way, so the zone runs 20 inside the edge, from
    // (20, 20) to (580, 380).
    vlAddRect(300, 200, 560, 360, 0, 0);
    vlStLineActive(0);
    vlStHatchAdd(QStringLiteral("TratteggioFitto"), QStringLiteral("45, 0, 0, 0, 2.0"));
    vlBlockBegin();
    const int handle = vlAddRect(0, 0, 20, 120, 0, 5);
    // vlAddHatch is given no handle, so the rectangle is selected for it and deselected
    // afterwards. Both happen before vlBlockAdd, so that the hatch belongs to the block too.
    vlSelect(-1, handle);
    vlAddHatch(-1, 1, 0);
    vlSelect(0, -1);
    vlBlockAdd(QStringLiteral("Maniglia"), 0, 0);
    vlAddBlockIns(-1, 560, 200, 0, 1, 1);
    vlLayerActive(base);
    for (int i = 0; i < 4; ++i) {
        // The columns stand at x = 80, 170, 260 and 350; a width of 68 leaves gaps of 22.
        vlAddRect(80 + i * 90, 300, 68, 45, 0, 3);
        vlAddCircle(80 + i * 90, 150, 11);
    }
    vlPolylineBegin();
    vlVertexR(400, 60, 0);
    vlVertexR(480, 60, 10);
    vlVertexR(480, 110, 10);
    vlVertexR(400, 110, 0);
    vlAddPolyline(8, -1);
    vlSetTextParam(2, 8.0);
    vlSetTextParam(1, 1);
    vlAddText(300, 230, QStringLiteral("QUADRO 1 - 600 x 400"));
    // This dimension and the next lie off the panel: 30 below its bottom edge and 40 to the right
    // of its edge at 600.
    vlAddDimHor(0, 0, 600, 0, -30);
    vlAddDimVer(600, 0, 600, 400, 640);
    vlAddDimRad(80, 150, 91, 150, 15);
}

// No toolbar is named, so the buttons go to the one created last; call this right after its
// vlToolBarCreate.
void buttons(std::initializer_list<int> codes)
{
    for (int c : codes)
        vlToolBarButton(c);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString file, grab;
    bool sample = false;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--grab") && i + 1 < args.size())
            grab = args[++i];
        else if (args[i] == QLatin1String("--sample"))
            sample = true;
        else
            file = args[i];
    }
    cad::ui::installFrontend();
    // Answering 0 to every message lets the editing commands go ahead: no entity is refused and
    // the property dialog opens.
    vlSetMsgHandler([](int, int, int, int, double, double, const QString*) { return 0; });

    DemoForm form;
    form.resize(1280, 800);
    form.setWindowTitle(QStringLiteral("engine-demo"));
    // The panel window's toolbars.
    int w1 = 0, w2 = 0, w3 = 0, h = 0, h4 = 0;
    vlToolBarCreate(&form, 4872, 0, 0, 200, 28, w1, h);
    buttons({0, cad::cmd::Print, 0, cad::cmd::ZoomAll, cad::cmd::ZoomWindow, cad::cmd::ZoomIn, cad::cmd::ZoomOut,
             cad::cmd::Pan, cad::cmd::ZoomPrevious, 0, cad::cmd::Undo, cad::cmd::Redo, 0, cad::cmd::Grid});
    // Kept because the next calls overwrite h; the second row starts at this height.
    const int y2 = h;
    vlToolBarCreate(&form, 4861, 0, y2, 300, 28, w1, h);
    buttons({cad::cmd::Text,
             0,
             cad::cmd::Line,
             cad::cmd::Polyline,
             cad::cmd::CircleCentreRadius,
             cad::cmd::Circle2Points,
             cad::cmd::Circle3Points,
             cad::cmd::ArcCentreStartEnd,
             cad::cmd::ArcStartEndMid,
             cad::cmd::ArcStartMidEnd,
             cad::cmd::Rectangle,
             0,
             cad::cmd::DimHorizontal,
             cad::cmd::DimVertical,
             cad::cmd::DimParallel,
             cad::cmd::DimAngular,
             cad::cmd::DimRadial,
             cad::cmd::DimDiameter,
             cad::cmd::DimOrdinate,
             cad::cmd::InsertBlock});
    vlToolBarCreate(&form, 4862, w1, y2, 400, 28, w2, h);
    buttons({0, cad::cmd::Erase, cad::cmd::Move, cad::cmd::Copy, cad::cmd::Rotate, cad::cmd::Properties,
             cad::cmd::Explode, cad::cmd::MakeBlock});
    vlToolBarCreate(&form, 4863, w1 + w2, y2, 250, 28, w3, h);
    buttons({0, cad::cmd::SnapGrid, cad::cmd::SnapPolar, cad::cmd::SnapEnd, cad::cmd::SnapMid,
             cad::cmd::SnapIntersection, cad::cmd::SnapCentre, cad::cmd::SnapNearest, cad::cmd::SnapOff});
    // Placed after the three bars of the row: w3 goes in as part of the position and then receives
    // this bar's own width.
    vlToolBarCreate(&form, 4864, w1 + w2 + w3, y2, -1, 1, w3, h4);
    form.top = y2 + h4;
    vlStatBarCreate(&form, form.statusHeight);
    // The size is provisional: showing the form brings a resize event, and by then top and
    // statusHeight are set.
    form.engine = vlWndCreate(&form, 0, 0, 0, 400, 300);

    vlFileNew(form.engine, QString());
    vlPropPutInt(cad::prop::GridShow, -1, 1);
    vlPropPutDbl(cad::prop::GridStepX, -1, 100.0);
    vlPropPutDbl(cad::prop::GridStepY, -1, 100.0);
    if (sample)
        drawSample();
    if (!file.isEmpty()) {
        // PLAN.DXF counts as dxf too; any other suffix is loaded as type 1.
        const bool dxf = QFileInfo(file).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0;
        if (!vlFileLoad(dxf ? 2 : 1, file)) {
            const cad::FileResult r = vlFileStatus();
            auto text = [](int id) { return cad::Engine::instance().text(id); };
            QStringList lines{text(r.textId), cad::reasonsText(r, text), r.detail};
            lines.removeAll(QString());
            QMessageBox::warning(&form, QStringLiteral("engine-demo"), lines.join(QLatin1Char('\n')));
        } else {
            form.setWindowTitle(file);
        }
    }
    form.show();
    // Runs from the event loop, after the form has been shown and laid out, so the zoom uses the
    // real window size.
    QTimer::singleShot(0, [] { vlExecute(cad::cmd::ZoomAll); });
    if (!grab.isEmpty()) {
        // Waits 300 ms so that the zoom and the painting can happen first. The lambda refers to
        // form, grab and app, which outlive app.exec.
        QTimer::singleShot(300, [&] {
            form.grab().save(grab);
            app.quit();
        });
    }
    return app.exec();
}
