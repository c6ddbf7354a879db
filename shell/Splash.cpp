/*
 * Builds a frameless, fixed-size window in the middle of the screen and lets it close itself. The
 * constructor does all the layout and starts the timer. The timer, a click and a released key all
 * end in close(), so closeEvent is the one place where the end is handled and announced through
 * closed(). The start-up code waits for that signal before it shows the main window.
 */
#include "shell/Splash.h"

#include "host/Resources.h"
#include "host/Version.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tavix {

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Comes before the logo is loaded from the ":/shell" resource path below.
    EnsureShellResources();
    setObjectName(QStringLiteral("frmSplash"));
    // Lets the window take the keyboard focus, which it needs for a key to close it.
    setFocusPolicy(Qt::StrongFocus);
    setWindowTitle(ProgramTitle());

    fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    // The border is tied to the frame's object name because a QLabel is a QFrame too: a rule for
    // the QFrame type would draw a border round the labels as well.
    fraMainFrame->setStyleSheet(QStringLiteral(
        "#fraMainFrame { background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #27496f, stop:1 #14293f);"
        " border: 1px solid #0b1a2a; }"
        "QLabel { color: #e8eef5; background: transparent; }"));

    picLogo = new QLabel(fraMainFrame);
    picLogo->setPixmap(QIcon(QStringLiteral(":/shell/tavix.svg")).pixmap(112, 112));
    picLogo->setFixedSize(112, 112);

    lblProductName = new QLabel(ProgramTitle(), fraMainFrame);
    lblProductName->setStyleSheet(QStringLiteral("font-size: 40pt; font-weight: bold; color: #ffffff;"));
    lblVersion = new QLabel(QStringLiteral("Version ") + ProgramVersion(), fraMainFrame);
    lblVersion->setStyleSheet(QStringLiteral("font-size: 11pt; color: #9fc1e3;"));
    lblCompanyProduct =
        new QLabel(QStringLiteral("Zebo \u2014 contenitori e armadi per quadri elettrici"), fraMainFrame);
    lblCompanyProduct->setStyleSheet(QStringLiteral("font-size: 11pt; color: #f5b26b;"));
    lblCredits = new QLabel(QStringLiteral("Realizzato con Qt, SQLCipher, dxflib, libzip e libcurl. "
                                           "Software libero con licenza GNU GPL, versione 2 o successiva."),
                            fraMainFrame);
    lblCredits->setWordWrap(true);
    lblCredits->setStyleSheet(QStringLiteral("font-size: 8pt; color: #b8c8d8;"));

    auto* accent = new QFrame(fraMainFrame);
    accent->setFixedHeight(3);
    accent->setStyleSheet(QStringLiteral("background: #f08a24; border: none;"));

    auto* grid = new QGridLayout(fraMainFrame);
    grid->setContentsMargins(28, 28, 28, 22);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    grid->addWidget(picLogo, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblProductName, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(accent, 2, 1, Qt::AlignTop);
    grid->addWidget(lblCompanyProduct, 3, 1);
    // Row 4 holds no widget; its minimum height is the gap above the credits.
    grid->setRowMinimumHeight(4, 18);
    grid->addWidget(lblCredits, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(fraMainFrame);
    // The size must be fixed before the move below, which centres by rect(). On a free area of
    // 1920 by 1080 at 0,0 the centres are 959,539 and 279,134, so the window goes to 680,405.
    setFixedSize(560, 270);
    if (const QScreen* sc = screen())
        move(sc->availableGeometry().center() - rect().center());

    // The time runs from construction, not from the moment the window is shown.
    Timer1 = new QTimer(this);
    Timer1->setInterval(kIntervalMs);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    Timer1->start();
}

void frmSplash::mousePressEvent(QMouseEvent*)
{
    close();
}

void frmSplash::keyReleaseEvent(QKeyEvent*)
{
    close();
}

void frmSplash::closeEvent(QCloseEvent* event)
{
    // After a click or a key the timer would still fire and close the window a second time.
    Timer1->stop();
    event->accept();
    // The window still counts as visible here, since Qt hides it only after this handler returns.
    emit closed();
}

}  // namespace tavix
