#include "host/Help.h"

#include "host/MessageBoxes.h"
#include "core/VarGlob.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace tavix {

namespace {

QPointer<QTextBrowser>& window()
{
    static QPointer<QTextBrowser> w;
    return w;
}

} // namespace

QString NoHelpFileText()
{
    return QStringLiteral("Impossibile visualizzare il Sommario della Guida. "
                          "Nessun file della Guida associato al progetto.");
}

QString HelpDocument(const QString& helpFile)
{
    if (helpFile.isEmpty())
        return QString();
    const QFileInfo info(helpFile);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".html"));
}

void ShowHelpContents(QWidget* parent)
{
    const QString file = Glob().FileHelp;
    if (file.isEmpty()) {
        ui::MsgBox(parent, QMessageBox::Information, NoHelpFileText(), QMessageBox::Ok,
                   parent ? parent->window()->windowTitle() : QString());
        return;
    }
    const QString document = HelpDocument(file);
    const QFileInfo info(document);
    if (!info.isFile() || !info.isReadable()) {
        ui::MsgBox(parent, QMessageBox::NoIcon, QStringLiteral("%1: file not found").arg(document));
        return;
    }
    QPointer<QTextBrowser>& w = window();
    if (!w) {
        // A window of its own, alive until closed, like an external viewer.
        w = new QTextBrowser;
        w->setObjectName(QStringLiteral("HelpWindow"));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowIcon(QIcon(QStringLiteral(":/shell/tavix.svg")));
        w->setOpenExternalLinks(true);
        w->resize(760, 640);
        QObject::connect(w, &QTextBrowser::sourceChanged, w, [b = w.data()] { b->setWindowTitle(b->documentTitle()); });
    }
    w->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    w->setWindowTitle(w->documentTitle());
    w->show();
    w->raise();
    w->activateWindow();
}

QWidget* HelpWindow()
{
    return window().data();
}

} // namespace tavix
