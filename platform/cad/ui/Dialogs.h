#pragma once
// The drawing window's dialogs: text, entity properties, grid, block insert,
// print options. Every dialog runs through runDialog, which tests replace to
// answer dialogs without a user.

#include "platform/cad/Document.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

namespace cad::ui {

using DialogRunner = std::function<int(QDialog&)>;
// Replace how modal dialogs run (nullptr: QDialog::exec).
void setDialogRunner(DialogRunner runner);
int runDialog(QDialog& d);

class TextDialog : public QDialog {
    Q_OBJECT
public:
    TextDialog(const TextParams& initial, QWidget* parent = nullptr);
    QString text() const;
    TextParams params() const;
    QLineEdit* textEdit() const { return text_; }

private:
    QLineEdit* text_;
    QDoubleSpinBox *height_, *angle_, *width_;
    QComboBox* align_;
};

// One form for every entity kind: layer, line style, colour, then the
// geometry of the kind, read and written by property id.
class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(Document& doc, int entity, QWidget* parent = nullptr);
    // Write the values back; true when something changed.
    bool apply();
    // Set a field by property id (tests and scripted use).
    void setValue(int propertyId, const QVariant& v);

private:
    struct Field {
        int id;
        int type;  // 0 double, 1 angle in radians shown in degrees, 2 flag, 3 text
        QWidget* w;
    };
    Document& doc_;
    int entity_;
    QComboBox *layer_, *style_;
    QCheckBox* byLayer_;
    QLineEdit* colour_;
    std::vector<Field> fields_;
};

class GridDialog : public QDialog {
    Q_OBJECT
public:
    GridDialog(const GridSettings& g, QWidget* parent = nullptr);
    GridSettings settings() const;
    QCheckBox* showBox() const { return show_; }

private:
    GridSettings initial_;
    QCheckBox* show_;
    QDoubleSpinBox *ox_, *oy_, *sx_, *sy_, *fx_, *fy_;
};

class InsertBlockDialog : public QDialog {
    Q_OBJECT
public:
    InsertBlockDialog(const Document& doc, QWidget* parent = nullptr);
    int blockIndex() const;
    double angle() const;
    double scaleX() const;
    double scaleY() const;

private:
    QComboBox* block_;
    QDoubleSpinBox *angle_, *sx_, *sy_;
};

class PrintOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrintOptionsDialog(QWidget* parent = nullptr);
    bool trueScale() const;

private:
    QRadioButton *fit_, *one_;
};

}  // namespace cad::ui
