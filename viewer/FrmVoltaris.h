#pragma once
// The document window: the busbar table's entries in a grid (two green text
// columns and the profile picture), the row under the mouse highlighted with
// a pointing hand; a click opens the row's document in the PDF reader
// without waiting for it, or shows frmAcro when there is no reader (also
// when the desktop's opener ends saying it found no application).
//
// Grid rows are numbered from 0; the header row is -1. Row r shows entry r.

#include <QWidget>

class QLabel;
class QPushButton;
class QTableWidget;

namespace lintor {

struct Lintor;

class FrmVoltaris : public QWidget {
    Q_OBJECT
public:
    // Form_Load: translates the window, then fills the grid.
    explicit FrmVoltaris(const Lintor& state, QWidget* parent = nullptr);

    QTableWidget* grid() const { return tabulo1_; }
    QPushButton* closeButton() const { return cmdChiudi_; }
    // The highlighted row, -1 when none.
    int highlightedRow() const { return highlighted_; }

    // The grid's events, for the row given (the column plays no part).
    void cellClick(int row);
    void mouseEnterRow(int row);
    void mouseLeaveRow(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void riempiLista();
    void hoverOver(int row);
    void fitColumns();
    // frmAcro: no reader, or the desktop's opener found no application.
    void mostraLettoreMancante();

    const Lintor& state_;
    QTableWidget* tabulo1_ = nullptr;
    QPushButton* cmdChiudi_ = nullptr;
    int highlighted_ = -1;
    int hovered_;  // the row the pointer is over: -1 the header, kNoRow outside
};

}  // namespace lintor
