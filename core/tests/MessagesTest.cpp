/*
 * Writes small message files to a temporary directory, loads them, and checks the text looked up
 * by number. The loaded list lives in the global state, so each test starts from a reset one and a
 * later load replaces what an earlier one left. Error boxes are collected in a list, which lets a
 * test check both the result and what the user would have been told. The last fixture test hangs
 * message numbers on widgets, translates the whole window, then loads another file and translates
 * it again.
 */
#include "core/Messages.h"

#include "core/Errors.h"
#include "core/ProgramPaths.h"
#include "core/VarGlob.h"
#include "tests/support/TestApp.h"

#include <QAction>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace tavix;

namespace {

class Messages : public ::testing::Test {
protected:
    void SetUp() override
    {
        Glob() = VarGlob{};
        // The presenter writes into this fixture's list through the captured pointer, so TearDown
        // must put the old one back before the fixture is destroyed.
        old = SetErrorPresenter([this](const QString& t) { errors << t; });
    }
    void TearDown() override
    {
        SetErrorPresenter(old);
        Glob() = VarGlob{};
    }
    // Writes the bytes to a file and loads it.
    bool load(const QByteArray& bytes)
    {
        const QString path = dir.filePath("m.msg");
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        // The file is closed before it is loaded, so buffered bytes have reached it by then. A
        // failed open gives false as well, which a caller can't tell from a refused load.
        f.write(bytes);
        f.close();
        return Message_Refresh(path);
    }

    QTemporaryDir dir;
    ErrorPresenter old;
    QStringList errors;
};

}  // namespace

TEST_F(Messages, LoaderTable)
{
    const struct {
        const char* name;
        // Raw bytes rather than a QString, since the rows differ in encoding and line breaks. In
        // the row with the UTF-8 mark the literal is split because a hex escape would otherwise
        // swallow the digits that follow it.
        QByteArray file;
        int number;
        QString text;  // what Mess gives
    } cases[] = {
        {"number and text", "00012Salva\r\n", 12, "Salva"},
        {"blanks in the number field, leading blank of the text kept", "   12 Salva\r\n", 12, " Salva"},
        {"blanks between digits are skipped", "1 2 3Testo\r\n", 123, "Testo"},
        {"comment line", ";00012Salva\r\n", 12, "12"},
        {"number alone stores empty text", "00012\r\n", 12, "12"},
        {"letters end the number", "12abcTesto\r\n", 12, "Testo"},
        {"negative number skipped", "-0012Salva\r\n", 12, "12"},
        {"zero skipped", "00000Zero\r\n", 0, "0"},
        {"later duplicate wins", "00040Primo\r\n00040Secondo\r\n", 40, "Secondo"},
        {"LF only", "00001Uno\n00002Due\n", 2, "Due"},
        {"CR only", "00001Uno\r00002Due\r", 2, "Due"},
        {"CRLF without final break", "00001Uno\r\n00002Due", 2, "Due"},
        {"empty lines between", "\n\n00002Due\n\n", 2, "Due"},
        {"UTF-8 mark dropped",
         "\xEF\xBB\xBF"
         "00001Uno\r\n",
         1, "Uno"},
        {"UTF-8 text", "00007Propriet\xC3\xA0\n", 7, QStringLiteral("Propriet\u00E0")},
        {"Windows-1252 text", "00007Propriet\xE0 \x93x\x94\n", 7, QStringLiteral("Propriet\u00E0 \u201Cx\u201D")},
    };
    for (const auto& c : cases) {
        errors.clear();
        EXPECT_TRUE(load(c.file)) << c.name;
        // A number whose text is empty reads like a missing one: "00012" alone gives "12". The row
        // with the negative number follows one that loaded 12 as "Testo", so its "12" also shows
        // that a load drops the earlier texts.
        EXPECT_EQ(Mess(c.number), c.text) << c.name;
        EXPECT_TRUE(errors.isEmpty()) << c.name;
    }
}

TEST_F(Messages, MissingNumbersGiveTheirDigits)
{
    ASSERT_TRUE(load("00500Ultimo\r\n00001Primo\r\n"));
    // The list reaches the highest number in the file, wherever that line stands, plus element
    // zero: 500 gives 501 elements. So 499 is an unfilled element and 501 lies past the end, yet
    // both give their digits.
    EXPECT_EQ(Glob().Messaggi.size(), 501);
    EXPECT_EQ(Mess(499), "499");
    EXPECT_EQ(Mess(501), "501");
    EXPECT_EQ(Mess(500), "Ultimo");
    EXPECT_EQ(Mess(0), "0");
    EXPECT_EQ(Mess(40000), "40000");
    EXPECT_TRUE(errors.isEmpty());
    // Only the negative number raises an error box; 40000, far past the end, was answered quietly
    // above.
    EXPECT_EQ(Mess(-3), "");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Module1.Mess\r\nErrore: "));
}

TEST_F(Messages, NumberAbove32767SkipsThatLineOnly)
{
    // The load returns false but still keeps the good lines after the bad ones. 32767 is the last
    // number accepted, and the report names the first refused line, counted from 1.
    EXPECT_FALSE(load("00001Uno\r\n40000Troppo\r\n99999Ancora\r\n32767Ultimo\r\n00002Due\r\n"));
    EXPECT_EQ(Mess(1), "Uno");
    EXPECT_EQ(Mess(2), "Due");
    EXPECT_EQ(Mess(32767), "Ultimo");
    ASSERT_EQ(errors.size(), 1);  // reported once for both lines
    EXPECT_TRUE(errors[0].startsWith("Module1.Message_Refresh\r\nErrore: "));
    EXPECT_TRUE(errors[0].contains("line 2"));
}

TEST_F(Messages, MissingFileLeavesOnlyElementZero)
{
    // Something is loaded first, so that the failed refresh has a text to clear.
    ASSERT_TRUE(load("00001Uno\r\n"));
    EXPECT_FALSE(Message_Refresh(dir.filePath("none.msg")));
    EXPECT_EQ(Glob().Messaggi, QStringList{QString()});
    EXPECT_EQ(Mess(1), "1");
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("Module1.Message_Refresh\r\nErrore: 2\r\n"));
}

TEST_F(Messages, RefreshPicksTheFileOfTheLanguage)
{
    QFile ita(dir.filePath("TavixIta.msg")), eng(dir.filePath("TavixEng.msg"));
    ASSERT_TRUE(ita.open(QIODevice::WriteOnly));
    ita.write("00031File (it)\r\n");
    ita.close();
    ASSERT_TRUE(eng.open(QIODevice::WriteOnly));
    eng.write("00031File (en)\r\n");
    eng.close();
    // The paths are shared by the whole process and the fixture doesn't reset them. The loop uses
    // EXPECT, so a mismatch still reaches the line that restores them.
    const ProgramPaths saved = CurrentPaths();
    SetCurrentPaths(BuildPaths({dir.path(), dir.path(), dir.path()}));
    // Codes 0 and 1 both select the Italian file, and 2 the English one.
    for (const auto& [lang, text] : {std::pair{0, "File (it)"}, {1, "File (it)"}, {2, "File (en)"}}) {
        Glob().CodiceLingua = lang;
        Message_Refresh();
        EXPECT_EQ(Mess(31), text) << lang;
    }
    SetCurrentPaths(saved);
}

TEST_F(Messages, LoadMessStringsTranslatesAWidgetTree)
{
    tavix::test::app();
    ASSERT_TRUE(load("00019Archivi\r\n00031&File\r\n00002Apri\r\n00024Nuovo pannello\r\n"
                     "00008OK\r\n00009Annulla\r\n00075Tipo di spostamento\r\n00311Suggerimento\r\n"
                     "00184Descrizione\r\n00225Marca\r\n00045Figure base\r\n00046Modelli\r\n"
                     "00260Modelli disponibili\r\n"));
    QMainWindow window;
    SetMsg(&window, 311);
    QMenu* archivi = window.menuBar()->addMenu("&Archivi#19");
    SetMsg(archivi, 19);
    QMenu* file = window.menuBar()->addMenu("File");
    SetMsg(file, 31);
    QAction* open = file->addAction("Open");
    SetMsg(open, 2);
    QAction* italiano = file->addAction("&Italiano");  // no number: stays
    QToolBar* toolbar = window.addToolBar("tools");
    QAction* nuovo = toolbar->addAction("N");
    SetMsgTip(nuovo, 24);

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    auto* plain = new QLabel("Design text");
    auto* label = new QLabel("x");
    SetMsg(label, 260);
    auto* textTag = new QLabel("x");
    textTag->setProperty("msg", "8");  // a number given as text still counts
    auto* badTag = new QLabel("keep");
    badTag->setProperty("msg", "12a");  // not a number: skipped
    auto* ok = new QPushButton("Ok");
    SetMsg(ok, 8);
    SetMsgTip(ok, 9);
    auto* group = new QGroupBox("Frame1");
    SetMsg(group, 75);
    auto* tabs = new QTabWidget;
    tabs->addTab(new QWidget, "a");
    tabs->addTab(new QWidget, "b");
    SetMsgList(tabs, "msgTabs", {45, 46});
    // A 0 in a list leaves that entry alone. Without this rule the first tab's tip would read "0",
    // as Mess(0) does.
    SetMsgList(tabs, "msgTabTips", {0, 260});
    auto* tree = new QTreeWidget;
    tree->setColumnCount(2);
    SetMsgList(tree, "msgHeaders", {184, 225, 8});  // more numbers than columns
    auto* table = new QTableWidget(0, 2);
    SetMsgList(table, "msgHeaders", {225, 184});
    for (QWidget* w : std::initializer_list<QWidget*>{plain, label, textTag, badTag, ok, group, tabs, tree, table})
        layout->addWidget(w);
    // The layout has made the widgets children of central, and this call hangs central under the
    // window, so the translation can reach them from the window.
    window.setCentralWidget(central);

    LoadMessStrings(&window);
    EXPECT_EQ(window.windowTitle(), "Suggerimento");
    EXPECT_EQ(archivi->title(), "&Archivi");  // "&" added
    EXPECT_EQ(file->title(), "&File");        // already has one
    EXPECT_EQ(open->text(), "&Apri");
    EXPECT_EQ(italiano->text(), "&Italiano");
    EXPECT_EQ(nuovo->toolTip(), "Nuovo pannello");
    EXPECT_EQ(plain->text(), "Design text");
    EXPECT_EQ(label->text(), "Modelli disponibili");
    EXPECT_EQ(textTag->text(), "OK");
    EXPECT_EQ(badTag->text(), "keep");
    // Menu captions gain an "&", but button text is set as it stands in the file.
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->toolTip(), "Annulla");
    EXPECT_EQ(group->title(), "Tipo di spostamento");
    EXPECT_EQ(tabs->tabText(0), "Figure base");
    EXPECT_EQ(tabs->tabText(1), "Modelli");
    EXPECT_EQ(tabs->tabToolTip(0), "");
    EXPECT_EQ(tabs->tabToolTip(1), "Modelli disponibili");
    EXPECT_EQ(tree->headerItem()->text(0), "Descrizione");
    EXPECT_EQ(tree->headerItem()->text(1), "Marca");
    // A QTableWidget has no header items until they are set, so this dereference relies on the
    // translation having created them.
    EXPECT_EQ(table->horizontalHeaderItem(0)->text(), "Marca");
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Descrizione");

    // A language switch translates again by number.
    ASSERT_TRUE(load("00019Archives\r\n00031&File\r\n00002Open\r\n00008OK\r\n00311Tip\r\n"));
    // The numbers stay on the widgets, so the second pass doesn't depend on the captions left by
    // the first.
    LoadMessStrings(&window);
    EXPECT_EQ(window.windowTitle(), "Tip");
    EXPECT_EQ(archivi->title(), "&Archives");
    EXPECT_EQ(open->text(), "&Open");
    EXPECT_EQ(label->text(), "260");  // missing in the new file: its number
    EXPECT_TRUE(errors.isEmpty());
}

TEST(MenuCaption, AmpersandRule)
{
    EXPECT_EQ(MenuCaption("Archivi"), "&Archivi");
    EXPECT_EQ(MenuCaption("Ar&chivi"), "Ar&chivi");
    // Digits get the mark too, so a menu whose number is missing from the file shows "&19".
    EXPECT_EQ(MenuCaption("19"), "&19");
}
