/*
 * Drives MyText from outside, through key, mouse and input method events as well as its
 * properties, and checks the text, the focus and the signals that result. The keyboard and mouse
 * tests use the dialog fixture, since moving between fields needs neighbours and a default button.
 * The value, property and rendering tests build their own boxes and call tavix::test::app() first,
 * because widgets need an application object. Tests that change Qt's default locale put it back,
 * as it is shared by the whole process.
 */
#include "DialogFixture.h"

#include <QInputMethodEvent>
#include <QLocale>
#include <QSignalSpy>

#include <string>
#include <vector>

namespace {

using kelvo::MyText;

// Records every KeyPress code a box raises.
std::vector<int>& record(MyText* box, std::vector<int>& codes)
{
    // The vector is captured by reference, so it has to outlive the last key sent to the box.
    // Codes are noted as they arrive, before a handler connected later can change them.
    QObject::connect(box, &MyText::KeyPress, box, [&codes](int& code) { codes.push_back(code); });
    return codes;
}

using MyTextKeys = DialogFixture;

TEST_F(MyTextKeys, TabbingThroughEveryBoxRaisesNoKeyPress)
{
    std::vector<int> codes;
    for (MyText* box : {a, b, c})
        record(box, codes);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), b->text1());
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), c->text1());
    QTest::keyClick(focused(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), b->text1());
    // Going back can arrive as Backtab or as Tab with Shift; both have to work.
    QTest::keyClick(focused(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), a->text1());
    QTest::keyClick(focused(), Qt::Key_X, Qt::AltModifier);  // a mnemonic, not typing
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(a->isModified());
}

// Enter raises KeyPress once, with code 0 and not 13, so each vector holds a single zero. The move
// itself is queued, hence settle() before each look at the focus.
TEST_F(MyTextKeys, EnterMovesToTheNextFieldAndNeverClicksTheDefaultButton)
{
    std::vector<int> codesA, codesB;
    record(a, codesA);
    record(b, codesB);
    // The spies show that Enter stayed inside the box: OK is the default button and would
    // otherwise be clicked.
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QSignalSpy accepted(dialog, &QDialog::accepted);
    a->setText(QStringLiteral("12"));
    QTest::keyClick(a->text1(), Qt::Key_Return);
    settle();
    EXPECT_EQ(focused(), b->text1());
    // The keypad's Enter is a key code of its own and has to act like Return.
    QTest::keyClick(b->text1(), Qt::Key_Enter, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(focused(), c->text1());
    EXPECT_EQ(codesA, std::vector<int>{0});
    EXPECT_EQ(codesB, std::vector<int>{0});
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(a->isModified());
    EXPECT_EQ(a->text(), QStringLiteral("12"));
}

TEST_F(MyTextKeys, ADigitSetsModifiedAndBackspaceDoesNot)
{
    std::vector<int> codes;
    record(a, codes);
    a->setText(QStringLiteral("12"));
    // Puts the cursor behind the "2" with nothing selected, so that Backspace removes just that
    // character.
    a->text1()->end(false);
    QTest::keyClick(a->text1(), Qt::Key_Backspace);
    EXPECT_EQ(a->text(), QStringLiteral("1"));
    EXPECT_FALSE(a->isModified());
    QTest::keyClick(a->text1(), Qt::Key_5);
    EXPECT_EQ(a->text(), QStringLiteral("15"));
    EXPECT_TRUE(a->isModified());
    // Backspace does raise KeyPress, as code 8, although it leaves Modified unset.
    EXPECT_EQ(codes, (std::vector<int>{8, '5'}));
    a->setModified(false);
    // Writing a value from code is no user input, so Modified stays as it was.
    a->setValue(3);
    EXPECT_FALSE(a->isModified());
}

TEST_F(MyTextKeys, EscArrivesAs27AndReachesTheDialog)
{
    std::vector<int> codes;
    record(a, codes);
    QSignalSpy rejected(dialog, &QDialog::rejected);
    // Escape is reported to the host and still passed on, so the dialog rejects once.
    QTest::keyClick(a->text1(), Qt::Key_Escape);
    EXPECT_EQ(codes, std::vector<int>{27});
    EXPECT_EQ(rejected.count(), 1);
}

// A handler changes the code in place: 0 drops the character, another code replaces it, and 8 acts
// as Backspace. For "x1a2x/3", x is dropped, 1 stays, a becomes b, 2 is added, x is dropped, /
// deletes the 2, and 3 is added, which leaves "1b3".
TEST_F(MyTextKeys, TheHostCanDropOrReplaceACharacter)
{
    QObject::connect(a, &MyText::KeyPress, a, [](int& code) {
        if (code == 'x')
            code = 0;
        else if (code == 'a')
            code = 'b';
        else if (code == '/')
            code = 8;
    });
    QTest::keyClicks(a->text1(), QStringLiteral("x1a2x/3"));
    EXPECT_EQ(a->text(), QStringLiteral("1b3"));
}

// A key dropped in KeyDown never gets as far as KeyPress, so the 7 is missing from the codes as
// well as from the text.
TEST_F(MyTextKeys, KeyDownSetToZeroDropsTheKey)
{
    QObject::connect(a, &MyText::KeyDown, a, [](int& keyCode, int&) {
        if (keyCode == Qt::Key_7)
            keyCode = 0;
    });
    std::vector<int> codes;
    record(a, codes);
    QTest::keyClicks(a->text1(), QStringLiteral("178"));
    EXPECT_EQ(a->text(), QStringLiteral("18"));
    EXPECT_EQ(codes, (std::vector<int>{'1', '8'}));
}

TEST_F(MyTextKeys, InputMethodCommitsCountAsTyped)
{
    std::vector<int> codes;
    record(a, codes);
    QObject::connect(a, &MyText::KeyPress, a, [](int& code) {
        if (code == 'x')
            code = 0;
    });
    QInputMethodEvent commit;
    // A commit delivers several characters at once. Each goes through KeyPress by itself, so the
    // handler can drop the x and keep the rest; é arrives as its Unicode value 0xE9.
    commit.setCommitString(QStringLiteral("x5é"));
    QCoreApplication::sendEvent(a->text1(), &commit);
    EXPECT_EQ(a->text(), QStringLiteral("5é"));
    EXPECT_TRUE(a->isModified());
    EXPECT_EQ(codes, (std::vector<int>{'x', '5', 0xE9}));
}

TEST_F(MyTextKeys, EveryTextChangeRaisesChange)
{
    QSignalSpy change(a, &MyText::Change);
    a->setText(QStringLiteral("1"));
    a->setValue(2);
    QTest::keyClick(a->text1(), Qt::Key_3);
    // One signal for each of the three changes, whether by text, by value or by key. A write that
    // cleared the text first would be counted twice.
    EXPECT_EQ(change.count(), 3);
}

TEST_F(MyTextKeys, FocusSelectsTheWholeText)
{
    a->setText(QStringLiteral("123,5"));
    b->setFocus();
    // Clears any selection left from the start, so the one checked below must come from the focus
    // arriving.
    a->text1()->deselect();
    a->setFocus();
    EXPECT_EQ(a->text1()->selectedText(), QStringLiteral("123,5"));
    // The text is set while c is without focus; two Tabs lead from a over b to c and select it.
    c->setText(QStringLiteral("7"));
    QTest::keyClick(focused(), Qt::Key_Tab);
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(c->text1()->selectedText(), QStringLiteral("7"));
}

TEST_F(MyTextKeys, MouseEventsCarryButtonShiftAndPosition)
{
    std::vector<std::string> events;
    QObject::connect(b, &MyText::MouseDown, b, [&](int button, int shift, double x, double y) {
        events.push_back("down " + std::to_string(button) + " " + std::to_string(shift) + " " + std::to_string(int(x))
                         + "," + std::to_string(int(y)));
    });
    QObject::connect(b, &MyText::MouseUp, b,
                     [&](int button, int, double, double) { events.push_back("up " + std::to_string(button)); });
    QObject::connect(b, &MyText::Click, b, [&] { events.push_back("click"); });
    QTest::mouseClick(b->text1(), Qt::LeftButton, Qt::ShiftModifier, QPoint(5, 6));
    // The first 1 is the left button, the second the Shift key, then the position inside the line
    // edit. Click follows the release.
    EXPECT_EQ(events, (std::vector<std::string>{"down 1 1 5,6", "up 1", "click"}));
    EXPECT_EQ(focused(), b->text1());
}

// The box writes with the decimal separator of the user's regional settings
// (the system locale), whatever language the host gives Qt's default
// locale. ctest runs this test once more with Italian regional settings.
TEST(MyTextValue, WritesInTheUserLocaleAndReadsBackWhatIsShown)
{
    tavix::test::app();
    const QString point = QLocale::system().decimalPoint();
    // Proves that the Italian run really got the comma; without it that run could pass with a
    // point and test nothing new.
    if (qEnvironmentVariable("LC_ALL").startsWith(QLatin1String("it"))) {
        EXPECT_EQ(point, QStringLiteral(","));
    }
    const QLocale saved;
    // Changing Qt's default locale must not change the separator, so the expected text is the same
    // in each round.
    for (const QLocale::Language language : {QLocale::Italian, QLocale::English, QLocale::C}) {
        QLocale::setDefault(QLocale(language));
        MyText box;
        box.setValue(1.23456789);
        EXPECT_EQ(box.text(), QStringLiteral("1") + point + QStringLiteral("2346"));
        // The value is read from the shown, rounded text, not from the 1.23456789 that was
        // written.
        EXPECT_DOUBLE_EQ(box.value(), 1.2346);
    }
    QLocale::setDefault(saved);

    MyText box;
    box.setMFormat(QStringLiteral("0.00"));
    box.setValue(3);
    EXPECT_EQ(box.text(), QStringLiteral("3") + point + QStringLiteral("00"));
    // A format that cannot be used falls back to the automatic one, which shows 3 with one
    // decimal.
    box.setMFormat(QStringLiteral("not a format"));
    box.setValue(3);
    EXPECT_EQ(box.text(), QStringLiteral("3") + point + QStringLiteral("0"));
    // Both separators occur and the point comes first, so the points are dropped and the comma is
    // the decimal separator, whatever the regional settings are.
    box.setText(QStringLiteral("1.000.000,5"));
    EXPECT_DOUBLE_EQ(box.value(), 1000000.5);
}

TEST(MyTextProperties, PassThroughToTheLineEdit)
{
    tavix::test::app();
    MyText box;
    EXPECT_EQ(box.text1()->objectName(), QStringLiteral("Text1"));
    // Set by name, as a host does that knows only the property names; a misspelt name would not
    // fail to compile.
    box.setProperty("Locked", true);
    EXPECT_TRUE(box.text1()->isReadOnly());
    box.setProperty("BorderStyle", 0);
    EXPECT_FALSE(box.text1()->hasFrame());
    // A number other than 0 does not by itself bring the frame back: 7 leaves it off.
    box.setProperty("BorderStyle", 7);
    EXPECT_FALSE(box.text1()->hasFrame());
    box.setProperty("BackColor", QColor(Qt::yellow));
    EXPECT_EQ(box.text1()->palette().color(QPalette::Base), QColor(Qt::yellow));
    box.setProperty("FontBold", true);
    EXPECT_TRUE(box.text1()->font().bold());
    box.setProperty("ToolTipText", QStringLiteral("mm"));
    EXPECT_EQ(box.text1()->toolTip(), QStringLiteral("mm"));
    EXPECT_FALSE(box.property("Multiline").toBool());
    box.resize(120, 40);
    box.show();
    // The line edit has to fill the box without a margin.
    EXPECT_EQ(box.text1()->geometry(), box.rect());
}

TEST(MyTextProperties, SaveLeavesOutDefaultsAndLoadRestoresThem)
{
    tavix::test::app();
    QWidget host;
    MyText box(&host);
    QVariantMap bag;
    box.saveProperties(bag);
    // A new box writes the tool tip even though it is empty; everything else is left out while it
    // has its default.
    EXPECT_EQ(bag.keys(), QStringList{QStringLiteral("ToolTipText")});

    box.setToolTipText(QStringLiteral("Distance from the origin"));
    box.setText(QStringLiteral("12,5"));
    box.setValue(4);
    // setValue(4) replaced the text, so it is set again. Text and value now differ, which shows
    // below that they are saved separately: the bag holds 4, not 12.5.
    box.setText(QStringLiteral("12,5"));
    box.setFontBold(true);
    box.setLocked(true);
    box.setMFormat(QStringLiteral("0.00"));
    // Empties the bag, so that keys from the first save cannot hide one missing from the second.
    bag.clear();
    box.saveProperties(bag);
    EXPECT_EQ(bag.value("ToolTipText").toString(), QStringLiteral("Distance from the origin"));
    EXPECT_TRUE(bag.value("FontBold").toBool());
    EXPECT_TRUE(bag.contains("Font"));
    EXPECT_EQ(bag.value("Value").toDouble(), 4);
    EXPECT_FALSE(bag.contains("Modified"));
    EXPECT_FALSE(bag.contains("Multiline"));

    MyText loaded(&host);
    loaded.loadProperties(bag);
    EXPECT_EQ(loaded.toolTipText(), QStringLiteral("Distance from the origin"));
    EXPECT_EQ(loaded.text(), QStringLiteral("12,5"));  // Value leaves the text alone
    EXPECT_TRUE(loaded.isLocked());
    EXPECT_TRUE(loaded.fontBold());  // through the saved font
    EXPECT_EQ(loaded.mFormat(), QStringLiteral("0.00"));

    // Without a saved font the box goes back to its parent's, which is not bold.
    bag.remove("Font");
    loaded.loadProperties(bag);
    EXPECT_FALSE(loaded.fontBold());  // FontBold alone is not restored
    EXPECT_EQ(loaded.font(), host.font());

    // A key missing from the bag means the default, so an empty bag has to undo what the earlier
    // loads set.
    loaded.loadProperties({});
    EXPECT_TRUE(loaded.toolTipText().isEmpty());
    EXPECT_TRUE(loaded.text().isEmpty());
    EXPECT_FALSE(loaded.isLocked());
    EXPECT_TRUE(loaded.mFormat().isEmpty());
}

}  // namespace

namespace {

// The placement dialog's look: boxes that show typed and written values.
// Set TAVIX_RENDER_DIR to keep the picture.
TEST(MyTextRender, ADialogOfBoxesRenders)
{
    tavix::test::app();
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Template placement"));
    auto* form = new QFormLayout(&dialog);
    // The values fall on both sides of the limits for scientific notation, and include a negative
    // one and a whole number.
    const std::pair<const char*, double> rows[] = {
        {"X", 125.5}, {"Y", -40}, {"Step X", 0.005}, {"Step Y", 123456.7}, {"Angle", 90}};
    QList<MyText*> boxes;
    for (const auto& [label, value] : rows) {
        // The dialog owns the boxes; the list only keeps them within reach for the checks.
        auto* box = new MyText(&dialog);
        box->setValue(value);
        form->addRow(QString::fromLatin1(label), box);
        boxes.append(box);
    }
    boxes[1]->setBackColor(QColor(255, 255, 210));
    boxes[4]->setLocked(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    buttons->addWidget(new QPushButton(QStringLiteral("Cancel"), &dialog));
    form->addRow(buttons);
    dialog.resize(320, dialog.sizeHint().height());
    dialog.show();
    // Renders the widgets into a picture directly, so no screen contents are needed.
    const QImage image = dialog.grab().toImage();
    ASSERT_FALSE(image.isNull());
    for (MyText* box : boxes)
        EXPECT_EQ(box->text1()->geometry(), box->rect());
    // 0.005 lies below the limit of 0.01 and 123456.7 above 10000, so both are shown in scientific
    // notation with four decimals.
    EXPECT_EQ(boxes[2]->text(), QStringLiteral("5.0000E-03"));
    EXPECT_EQ(boxes[3]->text(), QStringLiteral("1.2346E+05"));
    const QByteArray dir = qgetenv("TAVIX_RENDER_DIR");
    // Nothing is written unless the variable is set. The directory must exist, because saving an
    // image does not create it.
    if (!dir.isEmpty()) {
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/kelvotext-dialog.png")));
    }
    QLocale::setDefault(saved);
}

}  // namespace
