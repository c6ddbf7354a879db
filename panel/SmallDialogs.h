#pragma once
// The row chooser (frmScelta) and the door-side dialog (frmAperturaPorta).
// The caller sets the inputs, runs exec() and reads the results; Ok stays
// false unless the user confirmed.

#include <QDialog>

#include <optional>
#include <vector>

class QButtonGroup;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QWidget;

namespace tavix::panel {

class frmScelta : public QDialog {
    Q_OBJECT
public:
    explicit frmScelta(QWidget* parent = nullptr);

    // In: rows of five texts. Out: Ok, and Scelta (1-based) after OK.
    std::vector<std::vector<QString>> Selezione;
    bool Ok = false;
    int Scelta = 0;

    QTreeWidget* lvScelta = nullptr;
    QWidget* Picture1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    // Fills the list from Selezione (done by exec()).
    void Form_Load();
    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmdOk_Click();
    void sizeToRows();
    void sizeColumns();
};

class frmAperturaPorta : public QDialog {
    Q_OBJECT
public:
    explicit frmAperturaPorta(QWidget* parent = nullptr);

    // In and out: 0 left, any other value right. Out: Ok.
    int SxDx = 0;
    bool Ok = false;

    QRadioButton* optDxSx[2] = {nullptr, nullptr};
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

    void Form_Load();
    int exec() override;

private:
    void cmdOk_Click();
};

// Asks for the door side, proposing proposto; nothing when cancelled.
std::optional<int> ChiediLato(QWidget* parent, int proposto);

}  // namespace tavix::panel
