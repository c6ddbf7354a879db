/*
 * Builds the about box, all of it in the constructor: icon, title and version on top, three headed
 * blocks of text, the credits, and the buttons. Headings and the OK button are tied to message
 * numbers through SetMsg, while the other translated texts are joined from Mess as the box is
 * built, in the language current at that moment. LoadMessStrings runs last, once every widget
 * hangs under the dialog.
 */
#include "host/About.h"

#include "core/Messages.h"
#include "host/Resources.h"
#include "host/SystemInfo.h"
#include "host/Version.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavix {

namespace {

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* heading(int number, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Headings and text blocks share this object name, so a lookup by name cannot tell them apart.
    label->setObjectName(QStringLiteral("lblDescription"));
    SetMsg(label, number);
    label->setStyleSheet(QStringLiteral("font-weight: bold; color: #1d3a5c;"));
    return label;
}

QLabel* block(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblDescription"));
    // Lets the user select and copy an address or a version from the text.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

QString ComponentCredits()
{
    return QStringList{Mess(21455), Mess(21456), Mess(21457), Mess(21458), Mess(21459), Mess(21460)}.join(u'\n');
}

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    // Has to come before the first :/shell path is used: Qt gives an empty icon, with no error,
    // for a resource that is not registered yet.
    EnsureShellResources();
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(ProgramTitle());
    setWindowIcon(QIcon(QStringLiteral(":/shell/tavix.svg")));

    picIcon = new QLabel(this);
    picIcon->setPixmap(QIcon(QStringLiteral(":/shell/tavix.svg")).pixmap(64, 64));
    picIcon->setAlignment(Qt::AlignTop);
    lblTitle = new QLabel(ProgramTitle(), this);
    lblTitle->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold; color: #1d3a5c;"));
    lblVersion = new QLabel(Mess(164) + u' ' + ProgramVersion(), this);

    auto* head = new QVBoxLayout;
    head->setSpacing(2);
    head->addWidget(lblTitle);
    head->addWidget(lblVersion);
    // The stretch takes the spare height, which keeps title and version together at the top beside
    // the icon.
    head->addStretch(1);
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picIcon);
    top->addLayout(head, 1);

    auto* blocks = new QGridLayout;
    blocks->setHorizontalSpacing(18);
    blocks->setVerticalSpacing(10);
    blocks->addWidget(heading(14, this), 0, 0, Qt::AlignTop);
    blocks->addWidget(block(QStringLiteral("Zebo\n") + Mess(21450) + QStringLiteral("\nwww.zebo.example"), this), 0, 1);
    blocks->addWidget(heading(15, this), 1, 0, Qt::AlignTop);
    blocks->addWidget(block(Mess(21451) + QStringLiteral("\nufficio.tecnico@zebo.example"), this), 1, 1);
    blocks->addWidget(heading(16, this), 2, 0, Qt::AlignTop);
    blocks->addWidget(block(Mess(21452), this), 2, 1);
    // Spare width goes to the texts, and the headings stay as narrow as their words.
    blocks->setColumnStretch(1, 1);

    auto* credits = block(Mess(21453) + u'\n' + Mess(21454) + u'\n' + ComponentCredits(), this);
    // Replaces the name that block() gave, so that the credits can be told from the other texts.
    credits->setObjectName(QStringLiteral("lblDisclaimer"));
    credits->setStyleSheet(QStringLiteral("color: #4d5b6a; font-size: 8pt;"));
    credits->setWordWrap(true);

    cmdOk = new QPushButton(this);
    SetMsg(cmdOk, 8);
    // Enter presses this button.
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(this); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdSysInfo);
    buttons->addWidget(cmdOk);

    // Passing the dialog installs this as its main layout. The layouts made above have no parent
    // until they are added here, directly or inside another, and are then owned and deleted with
    // it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(12);
    layout->addLayout(top);
    layout->addWidget(separator(this));
    layout->addLayout(blocks);
    layout->addWidget(separator(this));
    layout->addWidget(credits);
    layout->addLayout(buttons);

    // Kept at the end because it is handed the dialog as a whole: a widget created after this call
    // would miss it.
    LoadMessStrings(this);
}

}  // namespace tavix
