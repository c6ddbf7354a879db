/*
 * Builds and shows a fresh dialog for each test and leaves the focus in the first box, so a test
 * can send keys to focused() right away. SetUp has to activate the window before it sets the
 * focus, and its assertions stop a test whose dialog never became active. Tests that trigger
 * queued work call settle() before they look at the focus.
 */
#pragma once

#include "numeric_entry/FocusValidator.h"
#include "numeric_entry/MyText.h"
#include "tests/support/TestApp.h"

#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

// A dialog as the hosts build it: three entry boxes, OK as the default
// button and a Cancel button that does not validate.
class DialogFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        tavix::test::app();
        dialog = new QDialog;
        auto* form = new QFormLayout(dialog);
        // Qt's tab order follows the order of creation: a, b, c, then the buttons. The tests that
        // press Tab rely on it.
        a = new kelvo::MyText(dialog);
        b = new kelvo::MyText(dialog);
        c = new kelvo::MyText(dialog);
        a->setObjectName(QStringLiteral("txtX"));
        b->setObjectName(QStringLiteral("txtY"));
        c->setObjectName(QStringLiteral("txtAngolo"));
        form->addRow(QStringLiteral("X"), a);
        form->addRow(QStringLiteral("Y"), b);
        form->addRow(QStringLiteral("Angle"), c);
        ok = new QPushButton(QStringLiteral("&OK"), dialog);
        cancel = new QPushButton(QStringLiteral("&Cancel"), dialog);
        ok->setDefault(true);
        kelvo::FocusValidator::setCausesValidation(cancel, false);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        form->addRow(buttons);
        dialog->show();
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        a->setFocus();
        // The focus given to the box ends up in its inner line edit, which is what focused()
        // returns.
        ASSERT_TRUE(a->text1()->hasFocus());
    }

    // The boxes and buttons are children of the dialog and go with it.
    void TearDown() override { delete dialog; }

    static QWidget* focused() { return QApplication::focusWidget(); }

    // Lets queued work (the move after Enter) run.
    static void settle()
    {
        // Several rounds, because an event handled in one round may post another.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QDialog* dialog = nullptr;
    kelvo::MyText* a = nullptr;
    kelvo::MyText* b = nullptr;
    kelvo::MyText* c = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
