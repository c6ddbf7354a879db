#include "host/Help.h"

#include "core/VarGlob.h"
#include "host/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QUrl>

#include <algorithm>

namespace tavix {

namespace {

QPointer<QTextBrowser>& window()
{
    static QPointer<QTextBrowser> w;
    return w;
}

// The window's whole frame on the screen of the window that asked, as the
// main window is: shrunk to the screen's free area and centred on it.
void SulloSchermo(QWidget* w, QWidget* parent)
{
    QScreen* schermo = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect libero = schermo->availableGeometry();
    // The frame is not known before the first show: leave room for a title bar.
    const int cornice = 40;
    const QSize dimensione(std::min(w->width(), libero.width() - cornice / 2),
                           std::min(w->height(), libero.height() - cornice));
    w->resize(dimensione);
    const QPoint angolo(libero.left() + (libero.width() - dimensione.width()) / 2,
                        libero.top() + (libero.height() - dimensione.height() - cornice) / 2);
    w->move(angolo);
}

}  // namespace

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
        SulloSchermo(w, parent);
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

}  // namespace tavix
