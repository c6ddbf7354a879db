#pragma once

#include "KelvoTextExport.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLineEdit;
class QKeyEvent;
class QResizeEvent;
class QInputMethodEvent;

namespace kelvo {

class FocusValidator;

// A single-line entry box for numbers. Value reads the text as a number
// whichever decimal separator was typed ("." or ","); writing Value shows the
// number formatted by its magnitude, or with MFormat when the host sets one.
// Enter moves on to the next field, focus selects the whole text, and
// Modified remembers whether the user typed.
//
// Value read back is the number as shown: 1000 <= |v| < 10000 keeps one
// decimal and |v| >= 10000 five significant digits (123456.7 reads back as
// 123460). Hosts keep computed values that need more precision themselves.
//
// Events are Qt signals with the arguments by reference where a host may
// change them; connect them directly (the default on the one UI thread).
class KELVOTEXT_EXPORT MyText : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool FontBold READ fontBold WRITE setFontBold)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(int BorderStyle READ borderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(bool Multiline READ isMultiline)
    Q_PROPERTY(bool Locked READ isLocked WRITE setLocked)
    Q_PROPERTY(QString ToolTipText READ toolTipText WRITE setToolTipText)
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(QString MFormat READ mFormat WRITE setMFormat)
    Q_PROPERTY(bool Modified READ isModified WRITE setModified)

public:
    explicit MyText(QWidget* parent = nullptr);
    ~MyText() override;

    // The line edit that fills the control (object name "Text1").
    QLineEdit* text1() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QColor backColor() const;
    void setBackColor(const QColor& c);
    QColor foreColor() const;
    void setForeColor(const QColor& c);
    bool fontBold() const;
    void setFontBold(bool bold);
    // 0 no border, 1 single border; other values are ignored.
    int borderStyle() const;
    void setBorderStyle(int style);
    QString text() const;
    void setText(const QString& text);
    bool isMultiline() const;
    bool isLocked() const;
    void setLocked(bool locked);
    QString toolTipText() const;
    void setToolTipText(const QString& tip);

    // The text as a number; 0 for an empty or non-numeric text. Never fails.
    double value() const;
    // Shows v by MFormat, or by its magnitude when MFormat is empty or
    // unusable. The decimal point is the user's locale's. Modified is left
    // alone.
    void setValue(double v);
    QString mFormat() const;
    void setMFormat(const QString& format);
    bool isModified() const;
    void setModified(bool modified);

    // Repaints the box.
    Q_INVOKABLE void refresh();

    // Whether the text changed since the box got the focus; meant for
    // Validate handlers.
    bool changedSinceFocus() const;

    // Saved design-time properties as named values: a value equal to its
    // default is left out, except ToolTipText, which is always written.
    void saveProperties(QVariantMap& bag) const;
    // Restores them; a missing name takes its default. FontBold and
    // Multiline are not restored, and Value does not change the text.
    void loadProperties(const QVariantMap& bag);

signals:
    void Click();
    void DblClick();
    // Qt key codes; shift is 1 Shift, 2 Ctrl, 4 Alt. A keyCode set to 0
    // drops the key.
    void KeyDown(int& keyCode, int& shift);
    void KeyUp(int& keyCode, int& shift);
    // button is 1 left, 2 right, 4 middle; x and y in pixels.
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    // The text changed, by typing or by the host writing Text or Value.
    void Change();
    // A typed character: Backspace is 8, Esc 27, Enter arrives as 0 (it has
    // already moved the focus on). Set keyAscii to 0 to drop the character
    // or to another code to type that instead. Tab raises nothing.
    void KeyPress(int& keyAscii);
    // The focus is about to leave the box for a control that validates; set
    // cancel to keep it here.
    void Validate(bool& cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool keyPressed(QKeyEvent* e);
    bool keyReleased(QKeyEvent* e);
    bool inputMethod(QInputMethodEvent* e);
    int typed(int code);
    void deliverInstead(int code);
    void moveToNextField();
    QColor defaultColor(int role) const;
    QFont ambientFont() const;

    QLineEdit* m_text1;
    FocusValidator* m_validator;
    double m_value = 0;
    QString m_mformat;
    bool m_modified = false;
    bool m_forwarding = false;
};

}  // namespace kelvo
