#include "numeric_entry/FocusValidator.h"

#include "numeric_entry/MyText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace kelvo {

namespace {

const char* const kCausesValidation = "CausesValidation";

bool contains(const QWidget* box, const QWidget* w)
{
    return box && w && (box == w || box->isAncestorOf(w));
}

}  // namespace

// One application-wide event filter serves every validator: the events that
// decide a validation (focus changes, clicks, shortcuts, Enter on a dialog)
// reach controls that know nothing of the box.
class ValidationDispatcher : public QObject {
public:
    static ValidationDispatcher* instance() { return s_instance; }

    static void add(FocusValidator* v)
    {
        if (!s_instance) {
            s_instance = new ValidationDispatcher;
            qApp->installEventFilter(s_instance);
        }
        s_instance->m_validators.append(v);
    }

    static void remove(FocusValidator* v)
    {
        if (!s_instance)
            return;
        s_instance->m_validators.removeAll(v);
        if (s_instance->m_validators.isEmpty()) {
            delete s_instance;
            s_instance = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Shortcut:
        case QEvent::KeyPress: break;
        default: return false;
        }
        if (!obj->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(obj);

        switch (e->type()) {
        case QEvent::FocusIn: focusIn(w); return false;
        case QEvent::FocusOut: focusOut(static_cast<QFocusEvent*>(e)->reason()); return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return mousePress(w);
        case QEvent::MouseButtonRelease:
            if (m_swallowRelease) {
                m_swallowRelease = false;
                return true;
            }
            return false;
        case QEvent::Shortcut: return shortcut(w);
        case QEvent::KeyPress: return keyPress(w, static_cast<QKeyEvent*>(e));
        default: return false;
        }
    }

private:
    ValidationDispatcher() = default;

    FocusValidator* armedIn(const QWidget* window) const
    {
        for (FocusValidator* v : m_validators)
            if (v->m_armed && v->m_box && v->m_box->window() == window)
                return v;
        return nullptr;
    }

    FocusValidator* owning(const QWidget* w) const
    {
        // The innermost box wins when boxes nest.
        FocusValidator* found = nullptr;
        for (FocusValidator* v : m_validators)
            if (contains(v->m_box, w) && (!found || found->m_box->isAncestorOf(v->m_box)))
                found = v;
        return found;
    }

    static bool movesWithinWindow(Qt::FocusReason reason)
    {
        return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason
               && reason != Qt::MenuBarFocusReason;
    }

    enum class Outcome { Passed, Refused, Skipped };

    // Raises Validate. Skipped while the validation is already running (its
    // handler shows a message box or moves the focus itself) and when the
    // handler deleted the box, and with it v.
    static Outcome validate(FocusValidator* v)
    {
        if (v->m_running)
            return Outcome::Skipped;
        QPointer<FocusValidator> guard(v);
        bool cancel = false;
        v->m_running = true;
        emit v->Validate(cancel);
        if (!guard || !guard->m_box)
            return Outcome::Skipped;
        guard->m_running = false;
        return cancel ? Outcome::Refused : Outcome::Passed;
    }

    void focusIn(QWidget* w)
    {
        if (m_restoring)
            return;
        FocusValidator* v = owning(w);
        if (!v || v->m_armed)
            return;
        // A box left for a control that does not validate keeps its pending
        // validation; the one now entered waits behind it.
        if (armedIn(w->window()))
            return;
        v->m_armed = true;
        v->m_textAtFocus = v->currentText();
    }

    void focusOut(Qt::FocusReason reason)
    {
        if (m_restoring || !movesWithinWindow(reason))
            return;
        QWidget* now = QApplication::focusWidget();
        if (!now)
            return;
        QWidget* window = now->window();
        FocusValidator* v = armedIn(window);
        if (!v || contains(v->m_box, now) || !FocusValidator::causesValidation(now))
            return;
        QPointer<QWidget> box = v->m_box.data();
        if (!box->isVisible() || !box->isEnabled()) {
            v->m_armed = false;
            return;
        }
        const Outcome outcome = validate(v);
        if (outcome == Outcome::Skipped)
            return;
        if (outcome == Outcome::Passed) {
            v->m_armed = false;
            return;
        }
        // Back to the box. Qt then skips the focus-in of the control that
        // was about to get the focus.
        m_restoring = true;
        box->setFocus(Qt::OtherFocusReason);
        m_restoring = false;
        if (reason == Qt::MouseFocusReason) {
            // The click that moved the focus is delivered right after this;
            // it must not reach the control.
            m_swallowPressIn = window;
            QTimer::singleShot(0, this, [this] { m_swallowPressIn = nullptr; });
        }
    }

    bool mousePress(QWidget* w)
    {
        if (m_swallowPressIn && w->window() == m_swallowPressIn) {
            m_swallowPressIn = nullptr;
            m_swallowRelease = true;
            return true;
        }
        // A button that takes no focus acts without the focus leaving the box.
        auto* button = qobject_cast<QAbstractButton*>(w);
        if (!button || !button->isEnabled())
            return false;
        if (validationRefusedBefore(button)) {
            m_swallowRelease = true;
            return true;
        }
        return false;
    }

    bool shortcut(QWidget* w)
    {
        auto* button = qobject_cast<QAbstractButton*>(w);
        return button && validationRefusedBefore(button);
    }

    bool keyPress(QWidget* w, QKeyEvent* e)
    {
        // Enter that reaches a dialog clicks its default button.
        auto* dialog = qobject_cast<QDialog*>(w);
        if (!dialog || (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter))
            return false;
        const Qt::KeyboardModifiers mods = e->modifiers();
        if (mods != Qt::NoModifier && !(mods == Qt::KeypadModifier && e->key() == Qt::Key_Enter))
            return false;
        const auto buttons = dialog->findChildren<QPushButton*>();
        for (QPushButton* pb : buttons) {
            if (pb->isDefault() && pb->isVisible()) {
                if (pb->isEnabled() && validationRefusedBefore(pb)) {
                    e->accept();
                    return true;
                }
                return false;
            }
        }
        return false;
    }

    // The pending validation of the button's window, run before the button
    // acts. True when the host refused: the focus goes back to the box.
    bool validationRefusedBefore(QAbstractButton* button)
    {
        FocusValidator* v = armedIn(button->window());
        if (!v || contains(v->m_box, button) || !FocusValidator::causesValidation(button))
            return false;
        QPointer<QWidget> box = v->m_box.data();
        if (!box->isVisible() || !box->isEnabled())
            return false;
        const bool focusInBox = contains(box, QApplication::focusWidget());
        const Outcome outcome = validate(v);
        if (outcome == Outcome::Skipped)
            return false;
        if (outcome == Outcome::Passed) {
            // While the focus stays in the box, it validates again when it
            // leaves.
            if (!focusInBox)
                v->m_armed = false;
            return false;
        }
        if (!focusInBox) {
            m_restoring = true;
            box->setFocus(Qt::OtherFocusReason);
            m_restoring = false;
        }
        return true;
    }

    static inline ValidationDispatcher* s_instance = nullptr;

    QList<FocusValidator*> m_validators;
    bool m_restoring = false;
    QPointer<QWidget> m_swallowPressIn;
    bool m_swallowRelease = false;
};

FocusValidator::FocusValidator(QWidget* box) : QObject(box), m_box(box)
{
    ValidationDispatcher::add(this);
    if (box && contains(box, QApplication::focusWidget())) {
        m_armed = true;
        m_textAtFocus = currentText();
    }
}

FocusValidator::~FocusValidator()
{
    ValidationDispatcher::remove(this);
}

QWidget* FocusValidator::box() const
{
    return m_box;
}

bool FocusValidator::changedSinceFocus() const
{
    return m_armed && currentText() != m_textAtFocus;
}

QString FocusValidator::currentText() const
{
    const QWidget* b = m_box;
    if (!b)
        return {};
    if (auto* t = qobject_cast<const MyText*>(b))
        return t->text();
    if (auto* e = qobject_cast<const QLineEdit*>(b))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(b))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QTextEdit*>(b))
        return e->toPlainText();
    return b->property("text").toString();
}

void FocusValidator::setCausesValidation(QWidget* control, bool causes)
{
    if (control)
        control->setProperty(kCausesValidation, causes);
}

bool FocusValidator::causesValidation(const QWidget* control)
{
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const QVariant p = w->property(kCausesValidation);
        if (p.isValid() && !p.toBool())
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

}  // namespace kelvo
