/*
 * Wraps a line edit that fills the widget and turns its key, mouse and focus events into signals
 * for the host. The events come in through eventFilter, which sees them before the line edit and
 * decides whether they go on to it. Key presses and input-method commits meet in typed(), where
 * the host may drop or replace a character. A replacement goes back to the line edit with
 * m_forwarding set, so that the filter lets it pass. Text, colours and border live in the line
 * edit, while MFormat, Modified and the last value written are fields here, and the property bag
 * saves both kinds.
 */
#include "numeric_entry/MyText.h"

#include "numeric_entry/FocusValidator.h"
#include "numeric_entry/LiveControls.h"
#include "numeric_entry/NumberText.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>

namespace kelvo {

namespace {

int shiftMask(Qt::KeyboardModifiers m)
{
    // The bits add up, so Ctrl+Shift gives 2 + 1 = 3.
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

int buttonMask(Qt::MouseButtons b)
{
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}

// The character code a key press types, or -1 for a key that types none.
int characterCode(const QKeyEvent* e)
{
    // These keys are settled before the event's text is looked at, so both Enter keys give 13
    // whatever text the platform attaches, also with Alt held.
    switch (e->key()) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Delete: return -1;
    default: break;
    }
    // Alt with a key is a menu or button mnemonic, not typing.
    if ((e->modifiers() & Qt::AltModifier) && !(e->modifiers() & Qt::ControlModifier))
        return -1;
    // Ctrl+Alt gets this far because Windows reports AltGr as that pair, and AltGr types real
    // characters.
    const QString t = e->text();
    if (t.isEmpty() || t[0].unicode() == 127)
        return -1;
    return t[0].unicode();
}

}  // namespace

MyText::MyText(QWidget* parent) : QWidget(parent), m_text1(new QLineEdit(this)), m_validator(new FocusValidator(this))
{
    // The line edit is a child of this widget, so Qt deletes it along with the control.
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setGeometry(rect());
    setSizePolicy(m_text1->sizePolicy());
    setFocusPolicy(m_text1->focusPolicy());
    // Focus given to the control lands in the line edit, which is why the filter watches the line
    // edit for FocusIn.
    setFocusProxy(m_text1);
    setAttribute(Qt::WA_InputMethodEnabled);
    // Without tracking, Qt reports moves only while a button is held, and MouseMove would not be
    // raised for plain hovering.
    m_text1->setMouseTracking(true);
    m_text1->installEventFilter(this);

    connect(m_text1, &QLineEdit::textChanged, this, &MyText::Change);
    // One signal feeds the other directly, so a cancel set by the host's handler reaches the
    // validator through the reference.
    connect(m_validator, &FocusValidator::Validate, this, &MyText::Validate);
    registry::controlCreated();
}

MyText::~MyText()
{
    // Balances the controlCreated call in the constructor; one without the other would leave the
    // count of live controls wrong.
    registry::controlDestroyed();
}

QLineEdit* MyText::text1() const
{
    return m_text1;
}

QSize MyText::sizeHint() const
{
    return m_text1->sizeHint();
}

QSize MyText::minimumSizeHint() const
{
    return m_text1->minimumSizeHint();
}

void MyText::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the line edit, so it has to be refitted by hand at each resize.
    m_text1->setGeometry(rect());
}

QColor MyText::backColor() const
{
    return m_text1->palette().color(QPalette::Base);
}

void MyText::setBackColor(const QColor& c)
{
    // The whole palette is copied and written back so that only the Base role changes and the text
    // colour stays.
    QPalette p = m_text1->palette();
    p.setColor(QPalette::Base, c);
    m_text1->setPalette(p);
}

QColor MyText::foreColor() const
{
    return m_text1->palette().color(QPalette::Text);
}

void MyText::setForeColor(const QColor& c)
{
    QPalette p = m_text1->palette();
    p.setColor(QPalette::Text, c);
    m_text1->setPalette(p);
}

bool MyText::fontBold() const
{
    return font().bold();
}

void MyText::setFontBold(bool bold)
{
    // The font is set on the control, and the line edit inherits it as a child without a font of
    // its own.
    QFont f = font();
    f.setBold(bold);
    setFont(f);
}

int MyText::borderStyle() const
{
    return m_text1->hasFrame() ? 1 : 0;
}

void MyText::setBorderStyle(int style)
{
    if (style == 0 || style == 1)
        m_text1->setFrame(style == 1);
}

QString MyText::text() const
{
    return m_text1->text();
}

void MyText::setText(const QString& text)
{
    m_text1->setText(text);
}

bool MyText::isMultiline() const
{
    return false;
}

bool MyText::isLocked() const
{
    return m_text1->isReadOnly();
}

void MyText::setLocked(bool locked)
{
    m_text1->setReadOnly(locked);
}

QString MyText::toolTipText() const
{
    return m_text1->toolTip();
}

void MyText::setToolTipText(const QString& tip)
{
    m_text1->setToolTip(tip);
}

double MyText::value() const
{
    // Reads what is shown, not m_value, so typing counts at once. m_value serves only the saved
    // properties.
    return parseValue(m_text1->text());
}

void MyText::setValue(double v)
{
    // The user's regional settings, not the program's language: a number
    // reads the same in the Italian and the English program.
    m_text1->setText(formatValue(v, m_mformat, QLocale::system().decimalPoint()));
    // Keeps the unrounded number: with no MFormat, 1234.56 is shown with one decimal as 1234.6,
    // which is what value() returns, while 1234.56 is what gets saved.
    m_value = v;
}

QString MyText::mFormat() const
{
    return m_mformat;
}

void MyText::setMFormat(const QString& format)
{
    // The text already shown stays as it is; the new format applies from the next setValue.
    m_mformat = format;
}

bool MyText::isModified() const
{
    return m_modified;
}

void MyText::setModified(bool modified)
{
    m_modified = modified;
}

void MyText::refresh()
{
    m_text1->update();
}

bool MyText::changedSinceFocus() const
{
    return m_validator->changedSinceFocus();
}

// ---------------------------------------------------------------- events

bool MyText::eventFilter(QObject* watched, QEvent* event)
{
    // Replacements sent by deliverInstead and inputMethod pass straight through. Filtered again,
    // they would raise the key signals a second time.
    if (watched != m_text1 || m_forwarding)
        return QWidget::eventFilter(watched, event);

    // A result of true keeps the event from the line edit; false lets it handle the event as
    // usual.
    switch (event->type()) {
    case QEvent::KeyPress: return keyPressed(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: return keyReleased(static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod: return inputMethod(static_cast<QInputMethodEvent*>(event));
    case QEvent::FocusIn: {
        // Let the line edit take the focus first: a click would otherwise
        // leave only a cursor.
        static_cast<QObject*>(m_text1)->event(event);
        // Selecting has to follow the line edit's own focus handling, and since that has just run,
        // true is returned to keep it from running twice.
        m_text1->selectAll();
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A move has no button of its own, so the held ones are reported (left and right together
        // give 3); press and release report the button that changed.
        const int button = buttonMask(event->type() == QEvent::MouseMove ? me->buttons() : me->button());
        const int shift = shiftMask(me->modifiers());
        const QPointF p = me->position();
        if (event->type() == QEvent::MouseButtonPress) {
            emit MouseDown(button, shift, p.x(), p.y());
        } else if (event->type() == QEvent::MouseMove) {
            emit MouseMove(button, shift, p.x(), p.y());
        } else {
            // A MouseUp handler may delete the control, so it is checked before Click is raised.
            QPointer<MyText> self(this);
            emit MouseUp(button, shift, p.x(), p.y());
            if (self && me->button() == Qt::LeftButton && m_text1->rect().contains(p.toPoint()))
                emit Click();
        }
        return false;
    }
    // Qt sends this in place of the second press, so no MouseDown is raised for it, but the
    // release that follows still raises MouseUp and, for the left button inside the box, Click.
    case QEvent::MouseButtonDblClick: emit DblClick(); return false;
    default: return false;
    }
}

bool MyText::keyPressed(QKeyEvent* e)
{
    // Tab and Shift+Tab belong to the dialog's field order.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;

    // Each signal below runs host code that may delete the control. After that no member may be
    // touched, and true ends the handling.
    QPointer<MyText> self(this);
    int keyCode = e->key();
    int shift = shiftMask(e->modifiers());
    emit KeyDown(keyCode, shift);
    if (!self)
        return true;
    // Only 0 has an effect. Another key code written by the handler is not used, because the steps
    // below read the event itself.
    if (keyCode == 0) {
        e->accept();
        return true;
    }

    // Arrows, Delete and function keys type no character, so they go to the line edit without a
    // KeyPress.
    const int original = characterCode(e);
    if (original < 0)
        return false;
    const int code = typed(original);
    if (!self)
        return true;
    // An unchanged code leaves the original event to the line edit. If the host turns 97 (a) into
    // 65, the original is swallowed and deliverInstead types an A.
    if (code == original)
        return false;
    // Enter, or a character the host dropped or replaced: the line edit does
    // not see the original key, and neither does the dialog.
    e->accept();
    if (code != 0)
        deliverInstead(code);
    return true;
}

bool MyText::keyReleased(QKeyEvent* e)
{
    // Matches keyPressed, which raises no KeyDown for these keys.
    if (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab)
        return false;
    int keyCode = e->key();
    int shift = shiftMask(e->modifiers());
    emit KeyUp(keyCode, shift);
    if (keyCode == 0) {
        e->accept();
        return true;
    }
    return false;
}

bool MyText::inputMethod(QInputMethodEvent* e)
{
    // An empty commit means that text is still being composed, so nothing has been typed yet.
    const QString commit = e->commitString();
    if (commit.isEmpty())
        return false;
    // Characters an input method commits count as typed, one by one.
    QPointer<MyText> self(this);
    QString kept;
    for (const QChar c : commit) {
        const int code = typed(c.unicode());
        if (!self)
            return true;
        // A code of 0 or another control code drops the character. If the host turns the comma of
        // "1,5" into 46, kept becomes "1.5" and replaces the commit below.
        if (code >= 32)
            kept += QChar(char16_t(code));
    }
    if (kept == commit)
        return false;
    // Composition text, attributes and replacement range are carried over, so only the committed
    // characters differ from the original event.
    QInputMethodEvent replacement(e->preeditString(), e->attributes());
    replacement.setCommitString(kept, e->replacementStart(), e->replacementLength());
    m_forwarding = true;
    QCoreApplication::sendEvent(m_text1, &replacement);
    m_forwarding = false;
    e->accept();
    return true;
}

// The control's own handling of a typed character, then the host's
// KeyPress; returns the code the box is to receive (0 = nothing).
int MyText::typed(int code)
{
    // Set before KeyPress is raised, so Modified stays true even if the host then drops the
    // character. Backspace (8) does not set it.
    if (code > 31)
        m_modified = true;
    if (code == 13) {
        // Queued before the host hears of the key, so setting the code in KeyPress does not stop
        // the move.
        moveToNextField();
        code = 0;
    }
    emit KeyPress(code);
    return code;
}

void MyText::deliverInstead(int code)
{
    Qt::Key key = Qt::Key_unknown;
    QString text;
    if (code == 8) {
        key = Qt::Key_Backspace;
    } else if (code == 27) {
        key = Qt::Key_Escape;
    } else if (code >= 32 && code <= 0xFFFF) {
        text = QString(QChar(char16_t(code)));
    } else {
        return;  // other control codes type nothing in a single-line box
    }
    // No modifiers are passed on, so the line edit takes the text as plain typing even while Ctrl
    // or Shift is held.
    QKeyEvent replacement(QEvent::KeyPress, key, Qt::NoModifier, text);
    // The new text raises Change, whose handler may delete the control; m_forwarding may then no
    // longer be written.
    QPointer<MyText> self(this);
    m_forwarding = true;
    QCoreApplication::sendEvent(m_text1, &replacement);
    if (self)
        m_forwarding = false;
}

// Enter moves on like Tab, once the current key has been handled, from
// whichever control then holds the focus in this window.
void MyText::moveToNextField()
{
    // The call is queued with this control as its context, so Qt drops it if the control is gone
    // by then. The window may also go first, hence the guarded pointer.
    QPointer<QWidget> window = this->window();
    QMetaObject::invokeMethod(
        this,
        [window] {
            // Looked up only now, because a KeyPress handler may have moved the focus. If another
            // window has taken it, such as a message box, no Tab is sent.
            QWidget* target = QApplication::focusWidget();
            if (!window || !target || target->window() != window)
                return;
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QCoreApplication::sendEvent(target, &tab);
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------- persistence

namespace {
// These names are the keys of saved bags. Renaming one makes values saved earlier go unfound and
// fall back to their defaults.
const QString kToolTipText = QStringLiteral("ToolTipText");
const QString kBackColor = QStringLiteral("BackColor");
const QString kForeColor = QStringLiteral("ForeColor");
const QString kEnabled = QStringLiteral("Enabled");
const QString kFontBold = QStringLiteral("FontBold");
const QString kFont = QStringLiteral("Font");
const QString kBorderStyle = QStringLiteral("BorderStyle");
const QString kText = QStringLiteral("Text");
const QString kLocked = QStringLiteral("Locked");
const QString kValue = QStringLiteral("Value");
const QString kMFormat = QStringLiteral("MFormat");
const QString kModified = QStringLiteral("Modified");
}  // namespace

QColor MyText::defaultColor(int role) const
{
    // Asks the application, not the line edit, whose own palette may already hold a colour set by
    // the host.
    return QApplication::palette(m_text1).color(QPalette::ColorRole(role));
}

QFont MyText::ambientFont() const
{
    return parentWidget() ? parentWidget()->font() : QApplication::font(this);
}

void MyText::saveProperties(QVariantMap& bag) const
{
    bag.insert(kToolTipText, toolTipText());
    // A default colour is left out, so that on loading the box takes the default of the palette in
    // use then.
    if (backColor() != defaultColor(QPalette::Base))
        bag.insert(kBackColor, backColor());
    if (foreColor() != defaultColor(QPalette::Text))
        bag.insert(kForeColor, foreColor());
    // isEnabled() is also false when only a parent is disabled; this attribute tells that the
    // control itself was disabled.
    if (testAttribute(Qt::WA_ForceDisabled))
        bag.insert(kEnabled, false);
    if (fontBold())
        bag.insert(kFontBold, true);
    if (font() != ambientFont())
        bag.insert(kFont, font());
    if (borderStyle() != 1)
        bag.insert(kBorderStyle, borderStyle());
    if (!text().isEmpty())
        bag.insert(kText, text());
    if (isLocked())
        bag.insert(kLocked, true);
    if (m_value != 0)
        bag.insert(kValue, m_value);
    if (!m_mformat.isEmpty())
        bag.insert(kMFormat, m_mformat);
    if (m_modified)
        bag.insert(kModified, true);
}

void MyText::loadProperties(const QVariantMap& bag)
{
    setToolTipText(bag.value(kToolTipText).toString());
    // Defaults are written out as well, so loading into a control already in use clears its
    // earlier colours.
    setBackColor(bag.contains(kBackColor) ? bag.value(kBackColor).value<QColor>() : defaultColor(QPalette::Base));
    setForeColor(bag.contains(kForeColor) ? bag.value(kForeColor).value<QColor>() : defaultColor(QPalette::Text));
    setEnabled(bag.value(kEnabled, true).toBool());
    // An empty font inherits the host's.
    setFont(bag.contains(kFont) ? bag.value(kFont).value<QFont>() : QFont());
    setBorderStyle(bag.value(kBorderStyle, 1).toInt());
    setText(bag.value(kText).toString());
    setLocked(bag.value(kLocked, false).toBool());
    // Assigned directly, since setValue would overwrite the text just restored with a newly
    // formatted number.
    m_value = bag.value(kValue, 0.0).toDouble();
    m_mformat = bag.value(kMFormat).toString();
    m_modified = bag.value(kModified, false).toBool();
}

}  // namespace kelvo
