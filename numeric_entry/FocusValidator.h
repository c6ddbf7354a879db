#pragma once

#include "KelvoTextExport.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace kelvo {

// Focus-leave validation of one entry box (a MyText or any other control):
// when the focus is about to go from the box to another control of the same
// window whose CausesValidation is true, Validate is raised; a handler that
// sets cancel keeps the focus in the box.
//
// - Controls with CausesValidation false (a Cancel button) do not validate;
//   the box's validation then waits until the focus reaches a control that
//   does.
// - Focus going to a message box, a popup, a menu or another window raises
//   nothing, and a handler that shows a message box is not re-entered.
// - A validating button's click, its shortcut, and the dialog's default
//   button pressed with Enter run the validation first and are dropped when
//   it is cancelled, so OK never acts on a value that was refused or not
//   taken over.
//
// The validator is a child of the box and ends with it.
class KELVOTEXT_EXPORT FocusValidator : public QObject {
    Q_OBJECT

public:
    explicit FocusValidator(QWidget* box);
    ~FocusValidator() override;

    QWidget* box() const;

    // True when the box's text differs from what it held when it got the
    // focus (the focus coming back from a message box or a refused leave
    // does not count as getting it).
    bool changedSinceFocus() const;

    // The CausesValidation property of a control: true unless set false on
    // it or on one of its parents inside the window.
    static void setCausesValidation(QWidget* control, bool causes);
    static bool causesValidation(const QWidget* control);

signals:
    // Raised before the focus leaves the box; set cancel to keep it there.
    void Validate(bool& cancel);

private:
    friend class ValidationDispatcher;

    QString currentText() const;

    QPointer<QWidget> m_box;
    bool m_armed = false;    // the box got the focus and has not passed since
    bool m_running = false;  // Validate is being raised
    QString m_textAtFocus;
};

}  // namespace kelvo
