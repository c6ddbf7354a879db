#pragma once
// The about box: title, version, the firm, support and credits, and the
// system information.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tavix {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* picIcon = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdSysInfo = nullptr;
};

// The credits of the open-source components, one line each, in the
// current language.
QString ComponentCredits();

}  // namespace tavix
