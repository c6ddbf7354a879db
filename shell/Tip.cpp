/*
 * Builds the tip dialog and keeps the user's choice about seeing it again. The constructor lays
 * out the widgets and fills in their texts, the Close button writes the choice, and GiaVisto reads
 * it back without needing a dialog.
 */
#include "shell/Tip.h"

#include "core/Messages.h"
#include "host/Resources.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {
const QString kApp = QStringLiteral("Tavix");
const QString kSection = QStringLiteral("Tip");
const QString kKey = QStringLiteral("GiaVisto");
}  // namespace

frmTip::frmTip(const settings::SettingsStore& store, QWidget* parent) : QDialog(parent), store_(store)
{
    EnsureShellResources();
    setObjectName(QStringLiteral("frmTip"));
    setWindowIcon(QIcon(QStringLiteral(":/shell/tavix.svg")));
    SetMsg(this, 311);

    auto* icon = new QLabel(this);
    icon->setPixmap(QIcon(QStringLiteral(":/shell/tavix.svg")).pixmap(48, 48));
    icon->setAlignment(Qt::AlignTop);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setMinimumWidth(340);
    chkNoshow = new QCheckBox(this);
    SetMsg(chkNoshow, 310);
    cmdClose = new QPushButton(this);
    SetMsg(cmdClose, 220);
    // Makes Enter press Close.
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &frmTip::cmdClose_Click);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(icon);
    top->addWidget(Label1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(chkNoshow);
    bottom->addStretch(1);
    bottom->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(top);
    layout->addLayout(bottom);

    LoadMessStrings(this);
    // This text is joined from three messages, on two lines with a slash in the second, so the
    // label is given no message number of its own.
    Label1->setText(Mess(312) + u'\n' + Mess(313) + u'/' + Mess(297));
}

bool frmTip::GiaVisto(const settings::SettingsStore& store)
{
    // Only an exact "1" counts; with no stored value the tip is still shown.
    return store.get(kApp, kSection, kKey) == QStringLiteral("1");
}

void frmTip::cmdClose_Click()
{
    // Runs for the Close button only: leaving with Esc keeps the stored choice as it was. An
    // unticked box writes "0" and so undoes an earlier "1".
    store_.set(kApp, kSection, kKey, chkNoshow->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}

}  // namespace tavix
