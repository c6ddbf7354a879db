/*
 * Provides simple windows and modal dialogs that show a heading, a notice and a description. The
 * three window classes fill themselves through fillBody, add the same File menu and answer
 * queryUnload through askSave. The dialog functions go through runDialog, which puts the same body
 * above a row of buttons. Texts are passed as message numbers and looked up when the window is
 * built.
 */
#include "host/placeholders/Placeholders.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix::placeholder {

namespace {

// The body every placeholder shows: a heading, what the window will do,
// and an optional detail line.
void fillBody(QWidget* w, int heading, int what, const QString& detail = QString())
{
    // Constructing the layout with w installs it there, so w must not have a layout already.
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(12);
    auto* title = new QLabel(Mess(heading), w);
    QFont f = title->font();
    // Scales the label's own font, so a 10-point font gives a 15-point heading.
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);
    auto* note = new QLabel(Mess(20110), w);
    note->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    layout->addWidget(note);
    auto* text = new QLabel(Mess(what), w);
    text->setWordWrap(true);
    layout->addWidget(text);
    if (!detail.isEmpty()) {
        auto* d = new QLabel(detail, w);
        d->setWordWrap(true);
        // Lets the user select and copy the detail, such as a file name or an address.
        d->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(d);
    }
    // Takes the spare height, which keeps the labels together at the top.
    layout->addStretch(1);
}

// File menu of a drawing window: Close (the window's closing) and Exit
// (closes the window, then the main window).
void addFileMenu(DrawingWindow* w, QMenu* file)
{
    SetMsg(file, 31);
    QAction* close = file->addAction(MenuCaption(Mess(25)), w, &QWidget::close);
    SetMsg(close, 25);
    file->addSeparator();
    // close() returns false when the window refuses to close, and then the main window stays open
    // too. The main window's pointer is read before closing and may be null.
    QAction* exit = file->addAction(MenuCaption(Mess(33)), w, [w] {
        QWidget* main = Glob().FormPrincipale;
        if (w->close() && main)
            main->close();
    });
    SetMsg(exit, 33);
}

// Yes saves (nothing to save yet), No discards, Cancel keeps the window.
bool askSave(QWidget* w, int question)
{
    // Yes and No give the same result, true; Cancel alone gives false.
    return ui::AskYesNoCancel(w, Mess(question)) != QMessageBox::Cancel;
}

// A modal dialog with the placeholder body and the given buttons.
bool runDialog(QWidget* owner, int caption, int what, const QString& detail, bool withCancel)
{
    QDialog dialog(owner);
    dialog.setWindowTitle(Mess(caption));
    // The body needs a widget of its own because fillBody installs a layout on it, while the
    // dialog has an outer one for body and buttons.
    auto* body = new QWidget(&dialog);
    fillBody(body, caption, what, detail);
    auto* buttons = new QDialogButtonBox(&dialog);
    QPushButton* ok = buttons->addButton(Mess(8), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    if (withCancel)
        buttons->addButton(Mess(9), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(body);
    layout->addWidget(buttons);
    dialog.resize(520, 280);
    // Esc or the title bar also ends in false, even when there is no Cancel button.
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

frmMain::frmMain(bool nuovo, const QString& nomeFile, QWidget* parent)
    : DrawingWindow(parent), nuovo_(nuovo), nomeFile_(nomeFile)
{
    const QString& file = nomeFile_;
    setWindowTitle(file.isEmpty() ? Mess(20101) : file);
    // The file name reaches the body for an existing drawing only: with nuovo true and a name
    // given, the name is in the title but not in the body.
    fillBody(this, 20101, nuovo ? 20102 : 20103, nuovo ? QString() : file);
    addFileMenu(this, addMenu(MenuCaption(Mess(31))));
}

bool frmMain::queryUnload()
{
    return askSave(this, 72);
}

frmModello::frmModello(QWidget* parent) : DrawingWindow(parent)
{
    setWindowTitle(Mess(22));
    fillBody(this, 22, 20104);
    addFileMenu(this, addMenu(MenuCaption(Mess(31))));
}

bool frmModello::queryUnload()
{
    return askSave(this, 49);
}

frmBatteria::frmBatteria(QWidget* parent) : DrawingWindow(parent)
{
    setWindowTitle(Mess(235));
    fillBody(this, 235, 20105);
    addFileMenu(this, addMenu(MenuCaption(Mess(31))));
}

bool frmBatteria::queryUnload()
{
    return askSave(this, 20106);
}

bool SceltaArmadio(QWidget* owner)
{
    return runDialog(owner, 53, 20107, QString(), true);
}

void RecuperaModelli(QWidget* owner)
{
    runDialog(owner, 298, 20108, QString(), false);
}

void IndirizzoZebo(QWidget* owner)
{
    // The address is read from the globals at each call and joined to message 149 with a space.
    runDialog(owner, 148, 20109, Mess(149) + u' ' + Glob().MailDitta, false);
}

}  // namespace tavix::placeholder
