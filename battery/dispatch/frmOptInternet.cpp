/*
 * Edits the firm's address held in the shared state and in the INI file. Form_Load fills the box
 * from the shared state, not from the file, and must run before the dialog is shown, which exec
 * ensures. OK writes the file first and then updates the shared state whatever the outcome; Cancel
 * changes neither.
 */
#include "battery/dispatch/frmOptInternet.h"

#include "battery/dispatch/DialogWidgets.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "platform/settings/IniFile.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cerrno>

namespace tavix::dispatch {

frmOptInternet::frmOptInternet(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOptInternet"));
    auto* label1 = new QLabel(this);
    label1->setObjectName(QStringLiteral("Label1"));
    txtIndirizzo = new QLineEdit(this);
    txtIndirizzo->setObjectName(QStringLiteral("txtIndirizzo"));
    label1->setBuddy(txtIndirizzo);
    // Sets both button pointers, so it must come before the connections below.
    QHBoxLayout* pulsanti = RigaOkAnnulla(this, cmdOk, cmdAnnulla);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(label1);
    lay->addWidget(txtIndirizzo);
    lay->addWidget(Separatore(this));
    lay->addLayout(pulsanti);
    connect(cmdOk, &QPushButton::clicked, this, &frmOptInternet::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // The height is taken once the layout is filled; earlier the hint would not count the
    // controls.
    setFixedSize(420, sizeHint().height());
}

void frmOptInternet::Form_Load()
{
    txtIndirizzo->setText(Glob().MailDitta);
    setWindowTitle(Mess(148));
    findChild<QLabel*>(QStringLiteral("Label1"))->setText(Mess(149));
    cmdOk->setText(Mess(8));
    cmdAnnulla->setText(Mess(9));
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

int frmOptInternet::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmOptInternet::cmdOk_Click()
{
    VarGlob& g = Glob();
    const QString testo = txtIndirizzo->text();
    settings::IniFile ini(g.FileIni);
    // Cleared so that an older error is not reported for this write; if the failure leaves errno
    // at 0, EIO stands in.
    errno = 0;
    if (!ini.writeString(QStringLiteral("INTERNET"), QStringLiteral("ZEBO"), testo))
        ShowError(ErrorTextA(QStringLiteral("frmOptInternet.cmdOk_Click"), errno != 0 ? errno : EIO,
                             g.FileIni + QStringLiteral(": ") + ini.lastError()));
    g.MailDitta = testo;
    accept();
}

void MostraIndirizzoDitta(QWidget* owner)
{
    frmOptInternet d(owner);
    d.exec();
}

}  // namespace tavix::dispatch
