// A dialog with one MyText: types "12,5" into it and prints the value the
// control reads back.

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>

#include <kelvotext/MyText.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new kelvo::MyText(&dialog);
    layout->addWidget(text);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        return 1;
    QTest::keyClicks(text->text1(), QStringLiteral("12,5"));
    std::printf("value %g\n", text->value());
    return 0;
}
