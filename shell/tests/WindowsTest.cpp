// Splash, about box and system information.

#include "core/Messages.h"
#include "core/ProgramPaths.h"
#include "core/VarGlob.h"
#include "host/About.h"
#include "host/ShellWindows.h"
#include "host/SystemInfo.h"
#include "host/Version.h"
#include "shell/Splash.h"
#include "shell/tests/ShellFixture.h"
#include "tests/support/Events.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace tavix::test {

namespace {

using WindowsTest = ShellFixture;

// Presses the button with the given text on the modal dialog once it is
// shown, and records the dialog's title and texts.
void pressOnDialog(const QString& buttonText, QString* title, QStringList* texts)
{
    // Has to be called before the dialog opens: the dialog's exec blocks the test, and this zero
    // timer fires inside its event loop. The lambda copies the two pointers, so the caller's
    // variables must outlive the dialog. If no modal dialog is up, title and texts stay empty and
    // the caller's checks fail.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        *title = dialog->windowTitle();
        // The texts are collected before the button is pressed, since the press ends the dialog.
        for (QLabel* l : dialog->findChildren<QLabel*>())
            *texts << l->text();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->text() == buttonText)
                b->click();
    });
}

}  // namespace

TEST_F(WindowsTest, PlaceholderDialogsSayWhatTheyWillDoAndClose)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // Start-up may have opened a tip window. It is closed and the queue drained, so that the
    // dialog under test is the only one the timer can meet.
    if (w->tipWindow())
        w->tipWindow()->close();
    Pump();
    // Set after start, which assigns this address itself. The made-up value is looked for in the
    // e-mail dialog at the end of the test.
    Glob().MailDitta = QStringLiteral("ordini@zebo.example");
    // The two catalogue cases differ only in the button: Mess(8) makes sceltaArmadio return a
    // geometry, so has_value() is true, and Mess(9) makes it return nothing, so it is false. The
    // other two calls have no result, and their lambdas return a fixed true to fit the table.
    const struct {
        const char* name;
        QString button;
        std::function<bool()> run;
        bool result;
        int caption;
        int text;
    } cases[] = {
        {"catalogue OK", Mess(8),
         [&] { return ShellWindows().sceltaArmadio(w.get(), GeometriaPannello{}).has_value(); }, true, 53, 20107},
        {"catalogue cancelled", Mess(9),
         [&] { return ShellWindows().sceltaArmadio(w.get(), GeometriaPannello{}).has_value(); }, false, 53, 20107},
        {"models recovery", Mess(8),
         [&] {
             ShellWindows().recuperaModelli(w.get());
             return true;
         },
         true, 298, 20108},
        {"e-mail address", Mess(8),
         [&] {
             ShellWindows().indirizzoZebo(w.get());
             return true;
         },
         true, 148, 20109},
    };
    for (const auto& c : cases) {
        QString title;
        QStringList texts;
        // The press is queued first because c.run() does not return until the dialog has been
        // closed.
        pressOnDialog(c.button, &title, &texts);
        EXPECT_EQ(c.run(), c.result) << c.name;
        EXPECT_EQ(title, Mess(c.caption)) << c.name;
        EXPECT_TRUE(texts.contains(Mess(c.text))) << c.name;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.name;
    }
    QString title;
    QStringList texts;
    // The same dialog again, this time reached through the menu action, to check that it shows the
    // current address.
    pressOnDialog(Mess(8), &title, &texts);
    w->mnuToolEmail->trigger();
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("ordini@zebo.example")));
}

TEST_F(WindowsTest, SplashShowsTitleAndVersion)
{
    frmSplash splash;
    EXPECT_EQ(splash.lblProductName->text(), QStringLiteral("Tavix"));
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Version ") + ProgramVersion());
    EXPECT_EQ(splash.Timer1->interval(), 4000);
    // The timer already runs although the splash has never been shown: the constructor starts it.
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_TRUE(splash.lblCredits->text().contains(QStringLiteral("SQLCipher")));
}

TEST_F(WindowsTest, SplashLinesAreItalianInEitherLanguage)
{
    for (const int lingua : {1, 2}) {
        // Set before the splash is built, because its labels are filled in by the constructor.
        Glob().CodiceLingua = lingua;
        frmSplash splash;
        EXPECT_EQ(splash.lblCompanyProduct->text(),
                  QStringLiteral("Zebo \u2014 contenitori e armadi per quadri elettrici"))
            << lingua;
        EXPECT_EQ(splash.lblCredits->text(),
                  QStringLiteral("Realizzato con Qt, SQLCipher, dxflib, libzip e libcurl. "
                                 "Software libero con licenza GNU GPL, versione 2 o successiva."))
            << lingua;
        // One picture is enough, since the texts are the same in both languages. Showing the
        // window and pumping events first gives it a finished layout to grab.
        if (lingua == 1) {
            splash.show();
            Pump();
            const QString dir = QStringLiteral(TAVIX_PROGRAM_DIR "/../screenshots");
            QDir().mkpath(dir);
            EXPECT_TRUE(splash.grab().save(dir + QStringLiteral("/splash.png")));
        }
    }
}

TEST_F(WindowsTest, SplashClosesOnTimerClickAndKey)
{
    const struct {
        const char* how;
        std::function<void(frmSplash&)> act;
    } cases[] = {
        {"timer",
         [](frmSplash& s) {
             // Restarts the running 4000 ms timer at 20 ms, so that the case takes the real
             // timeout path without the long wait.
             s.Timer1->start(20);
             EXPECT_TRUE(QTest::qWaitFor([&s] { return !s.isVisible(); }, tavix::test::kWaitLimitMs));
         }},
        {"click on the window", [](frmSplash& s) { QTest::mouseClick(&s, Qt::LeftButton); }},
        {"click on the logo", [](frmSplash& s) { QTest::mouseClick(s.picLogo, Qt::LeftButton); }},
        {"click on the frame",
         [](frmSplash& s) { QTest::mouseClick(s.fraMainFrame, Qt::LeftButton, {}, QPoint(4, 4)); }},
        {"key", [](frmSplash& s) { QTest::keyRelease(&s, Qt::Key_Space); }},
    };
    for (const auto& c : cases) {
        frmSplash splash;
        // Watches from before the splash is shown, so the count below covers its whole life.
        QSignalSpy closed(&splash, &frmSplash::closed);
        splash.show();
        Pump();
        ASSERT_TRUE(splash.isVisible());
        c.act(splash);
        // No events are pumped between the action and this check: a click or a key has to close
        // the splash at once. Only the timer case waits, inside its own action.
        EXPECT_FALSE(splash.isVisible()) << c.how;
        // Exactly one signal, also for clicks on the logo or the frame, which are children of the
        // splash.
        EXPECT_EQ(closed.count(), 1) << c.how;
        // A timer left running would fire later on a splash that is already closed.
        EXPECT_FALSE(splash.Timer1->isActive()) << c.how;
    }
}

TEST_F(WindowsTest, StartupWaitsForTheSplash)
{
    StartupOptions o = shippedOptions();
    o.waitForSplash = true;
    // A click closes the splash while start-up waits for it. Start-up must
    // not return before the click, and the click, not the splash's own timer,
    // must end the wait. No wall-clock limit: a busy machine or the
    // sanitizers may make the rest of the start-up slow.
    bool clicked = false, timerStillRunning = false;
    QTimer clicker;
    clicker.setInterval(20);
    // Runs inside the event loop that start-up spins while it waits, looking every 20 ms for a
    // visible splash. The flag is set before the click, so that a tick handled during the click
    // cannot press a second time. The timer's state is read before it too, because closing the
    // splash stops the timer.
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmSplash*>(w); s && s->isVisible() && !clicked) {
                clicked = true;
                timerStillRunning = s->Timer1->isActive();
                QTest::mouseClick(s, Qt::LeftButton);
            }
    });
    clicker.start();
    auto w = start(o);
    clicker.stop();
    ASSERT_TRUE(w);
    ASSERT_TRUE(clicked) << "start-up returned before the splash was clicked";
    EXPECT_TRUE(timerStillRunning) << "the splash closed by its timer before the click";
    EXPECT_TRUE(w->isVisible());
    // topLevelWidgets also lists hidden windows, so this asks that the splash has been destroyed
    // and not merely hidden.
    for (QWidget* tl : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<frmSplash*>(tl), nullptr);
}

TEST_F(WindowsTest, AboutBoxShowsVersionCreditsAndTranslatedHeadings)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    frmAbout about(w.get());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("Tavix"));
    EXPECT_EQ(about.lblTitle->text(), QStringLiteral("Tavix"));
    EXPECT_EQ(about.lblVersion->text(), Mess(164) + u' ' + ProgramVersion());
    EXPECT_EQ(about.cmdOk->text(), Mess(8));
    // This caption is fixed English text even in an Italian program, unlike the OK button, which
    // takes its text from the message file.
    EXPECT_EQ(about.cmdSysInfo->text(), QStringLiteral("&System Info..."));
    QStringList texts;
    for (QLabel* l : about.findChildren<QLabel*>())
        texts << l->text();
    const QString all = texts.join(u'\n');
    // A heading must be the whole text of some label, because contains on the list compares
    // complete entries. The names below are searched in the joined text, so they may stand inside
    // a longer sentence.
    for (int n : {14, 15, 16})
        EXPECT_TRUE(texts.contains(Mess(n))) << n;
    for (const char* name :
         {"Zebo", "Qt", "SQLCipher", "dxflib", "libzip", "libcurl", "GoogleTest", "LGPL-3.0", "GPL-2.0-or-later"})
        EXPECT_TRUE(all.contains(QLatin1String(name))) << name;
}

TEST_F(WindowsTest, SystemInformationListsVersionsFoldersAndFiles)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    const InfoRows rows = SystemInfoRows(CurrentPaths(), Glob());
    // Returns the first row with this label. The marker for a missing row makes a failed
    // comparison show that the row was absent and not that its value was wrong.
    auto value = [&](const QString& label) {
        for (const auto& [l, v] : rows)
            if (l == label)
                return v;
        return QStringLiteral("<no row>");
    };
    EXPECT_EQ(value(Mess(20121)), MainCaption());
    EXPECT_EQ(value(QStringLiteral("Qt")), QString::fromLatin1(qVersion()));
    EXPECT_TRUE(value(QStringLiteral("SQLCipher")).contains(QStringLiteral("SQLite")))
        << value(QStringLiteral("SQLCipher")).toStdString();
    EXPECT_FALSE(value(Mess(20124)).isEmpty());
    EXPECT_EQ(value(Mess(20125)), QStringLiteral(TAVIX_PROGRAM_DIR));
    // The file rows begin with the text of message 20127 and the rest follows it, so the prefix is
    // checked apart from the file name.
    EXPECT_TRUE(value(Mess(20129)).startsWith(Mess(20127)));
    EXPECT_TRUE(value(Mess(20130)).startsWith(Mess(20127)));
    EXPECT_TRUE(value(Mess(20132)).startsWith(Mess(20127)));
    EXPECT_TRUE(value(Mess(20133)).startsWith(Mess(20127)));
    EXPECT_TRUE(value(Mess(20133)).contains(QStringLiteral("TavixIta.html")));
    Glob().FileHelp.clear();
    // The help file is the last row. With no help path it shows a dash instead of an empty value,
    // so the row itself stays in the list.
    EXPECT_EQ(SystemInfoRows(CurrentPaths(), Glob()).last().second, QStringLiteral("\u2014"));
    EXPECT_EQ(SysInfoUnavailableText(), QStringLiteral("Informazioni sul sistema non disponibili in questa fase."));
}

// The regional settings shown are the system's, which the numeric boxes
// follow, not the program's language: an Italian program on a system that
// writes 2.5 shows ".", an English one on a system that writes 2,5 shows ",".
TEST_F(WindowsTest, SystemInformationShowsTheRegionalSettings)
{
    auto w = start(shippedOptions());
    ASSERT_TRUE(w);
    // The system locale does not change with QLocale::setDefault, so it remains a fixed reference
    // for the comparisons at the end.
    const QLocale system = QLocale::system();
    // The default locale is shared by the whole process. saved takes its current value on
    // construction, and the destructor puts it back even when an ASSERT leaves the test early, so
    // later tests are not affected.
    struct Restore {
        QLocale saved;
        ~Restore() { QLocale::setDefault(saved); }
    } restore;
    // Picks a default whose decimal mark differs from the system's: a system with "," gets the
    // United Kingdom's ".", and any other gets Italy's ",".
    QLocale::setDefault(system.decimalPoint() == QStringLiteral(",") ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                                                                     : QLocale(QLocale::Italian, QLocale::Italy));
    // If both marks were equal, the checks below could not tell a row built from the system locale
    // from one built from the default.
    ASSERT_NE(QLocale().decimalPoint(), system.decimalPoint());
    const InfoRows rows = SystemInfoRows(CurrentPaths(), Glob());
    auto value = [&](int label) {
        for (const auto& [l, v] : rows)
            if (l == Mess(label))
                return v;
        return QStringLiteral("<no row>");
    };
    EXPECT_EQ(value(20123), system.name());
    EXPECT_EQ(value(20124), system.decimalPoint());
}

}  // namespace tavix::test
