#pragma once
// The dialog shown when no PDF reader is found: what is needed, where to get
// it, a button to the reader's download page, and Close. Its caption is not
// translated.

#include <QDialog>

class QLabel;
class QPushButton;

namespace lintor {

struct Lintor;

class FrmAcro : public QDialog {
    Q_OBJECT
public:
    FrmAcro(const Lintor& state, QWidget* parent = nullptr);

    QPushButton* downloadButton() const { return cmdAcroReader_; }
    QPushButton* closeButton() const { return cmdChiudi_; }

private:
    void cmdAcroReaderClick();

    const Lintor& state_;
    QPushButton* cmdAcroReader_ = nullptr;
    QPushButton* cmdChiudi_ = nullptr;
};

}  // namespace lintor
