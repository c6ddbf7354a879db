// The model editor from the main window: Archivi > Modelli and the toolbar's
// "Modelli" open it in place of the home picture; a save that does not
// happen at its closing question keeps it, and the main window, open.

#include "models/editor/Register.h"
#include "models/editor/tests/EditorFixture.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "shell/MainWindow.h"
#include "tests/support/Events.h"

#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace tavix;
using namespace tavix::modelli;
using test::EditorTest;

TEST_F(EditorTest, ArchiviModelliOpensTheEditorInTheMainWindow)
{
    RegisterModelEditor();
    SetDialoghiFigure(&figure_);
    QTemporaryDir impostazioni;
    MDIForm1 main{settings::SettingsStore(impostazioni.path())};
    main.show();
    main.mnuModelli_Click();
    QPointer<frmModello> w = qobject_cast<frmModello*>(main.drawingWindow());
    ASSERT_TRUE(w);
    EXPECT_FALSE(main.Toolbar1->isVisible());
    EXPECT_TRUE(main.windowTitle().contains(Mess(221)));
    w->mnuFiChiudi_Click();
    ASSERT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; }));
    EXPECT_TRUE(main.Toolbar1->isVisible());

    main.Toolbar1_ButtonClick(QStringLiteral("Modelli"));
    w = qobject_cast<frmModello*>(main.drawingWindow());
    ASSERT_TRUE(w);
    rettangoloRaccordato(w, 60, 40, 5);
    ASSERT_TRUE(w->documento().Modificato);
    // Yes, then the description dialog cancelled: both windows stay.
    risposteBox = {QMessageBox::Yes};
    EXPECT_FALSE(main.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.drawingWindow(), w.data());
    EXPECT_EQ(w->documento().Primitive.size(), 1);
    risposteBox = {QMessageBox::Cancel};
    EXPECT_FALSE(main.close());
    EXPECT_EQ(main.drawingWindow(), w.data());
    risposteBox = {QMessageBox::No};
    EXPECT_TRUE(main.close());
}

// Opened after a dialog of the main window closed (the models recovery, say),
// the editor is in the active window and its drawing has the keyboard.
TEST_F(EditorTest, TheEditorHasTheKeyboardWhenItOpens)
{
    cad::ui::installFrontend();
    RegisterModelEditor();
    SetDialoghiFigure(&figure_);
    QTemporaryDir impostazioni;
    settings::SettingsStore store(impostazioni.path());
    store.set(QStringLiteral("Tavix"), QStringLiteral("Tip"), QStringLiteral("GiaVisto"), QStringLiteral("1"));
    {
        MDIForm1 main{store};
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        {
            QDialog recovery(&main);
            QTimer::singleShot(0, &recovery, &QDialog::accept);
            recovery.exec();
        }
        main.Toolbar1_ButtonClick(QStringLiteral("Modelli"));
        QPointer<frmModello> w = qobject_cast<frmModello*>(main.drawingWindow());
        ASSERT_TRUE(w);
        ASSERT_NE(w->vista().hVecWindow, nullptr);
        // The editor takes the keyboard in its activation, posted at its show;
        // nothing queued after it takes the keyboard away again.
        QWidget* drawing = w->vista().hVecWindow;
        EXPECT_TRUE(
            QTest::qWaitFor([drawing] { return QApplication::focusWidget() == drawing; }, tavix::test::kWaitLimitMs));
        ASSERT_TRUE(tavix::test::handlePostedWork());
        EXPECT_EQ(QApplication::activeWindow(), &main);
        EXPECT_EQ(QApplication::focusWidget(), drawing);
        risposteBox = {QMessageBox::No};
        w->mnuFiChiudi_Click();
        ASSERT_TRUE(QTest::qWaitFor([&main] { return main.drawingWindow() == nullptr; }));
    }
    cad::Engine::instance().setFrontend(nullptr);
}
