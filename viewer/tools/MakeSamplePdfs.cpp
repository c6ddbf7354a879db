// Build tool: writes one-page sample documents for the shipped busbar tables.
//   lintor_sample_pdfs <file.pdf> <title> [<file.pdf> <title> ...]
// The firm's real documents are installation data; these only let the
// program folder of the build open something.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.size() % 2 != 0) {
        std::fputs("usage: lintor_sample_pdfs <file.pdf> <title> [...]\n", stderr);
        return 2;
    }
    for (qsizetype i = 0; i < args.size(); i += 2) {
        const QString path = args.at(i);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QPdfWriter pdf(path);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setResolution(72);
        pdf.setTitle(args.at(i + 1));
        QPainter p(&pdf);
        if (!p.isActive()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        QFont title = p.font();
        title.setPointSize(20);
        title.setBold(true);
        p.setFont(title);
        p.drawText(QRect(50, 60, 495, 60), Qt::AlignLeft | Qt::TextWordWrap, args.at(i + 1));
        QFont body = p.font();
        body.setPointSize(11);
        body.setBold(false);
        p.setFont(body);
        p.drawText(QRect(50, 140, 495, 40), Qt::AlignLeft, QStringLiteral("Sample document / Documento di esempio"));
        p.end();
    }
    return 0;
}
