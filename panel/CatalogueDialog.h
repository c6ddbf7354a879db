#pragma once
// The cabinet catalogue dialog (frmSerieDim): a tab per series, the types of
// the series, its panel kinds and its cabinet sizes, or the free sizes of the
// custom-size series. OK computes the cabinet and panel geometry and writes
// the shared state only when every step succeeded (annulla false then).

#include "panel/Catalogue.h"

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace tavix::panel {

class frmSerieDim : public QDialog {
    Q_OBJECT
public:
    explicit frmSerieDim(QWidget* parent = nullptr);

    // True until a confirmation succeeds.
    bool annulla = true;

    QTabBar* tbsSerie = nullptr;
    QGroupBox* fraTipi = nullptr;
    QListWidget* lstTipi = nullptr;
    QGroupBox* Frame1 = nullptr;
    QListWidget* lstPannello = nullptr;
    QTreeWidget* lsvDim = nullptr;
    QWidget* pctLib = nullptr;
    QListWidget* lstLargh = nullptr;
    QListWidget* lstAlt = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The questions of the confirmation; by default the row chooser, the
    // door-side dialog and an information box. Tests script them.
    CatalogueAsks asks;

    // Loads tabs and lists from the main database (done by exec()).
    void Form_Load();
    int exec() override;

    void tbsserie_Click();
    void lstTipi_Click();
    void cmdOk_Click();
    int iTipo() const { return iTipo_; }
    // The series of the selected tab (0 when none).
    int serieCorrente() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void riempiPannelli(int serie, int itipo);
    void riempiDimensioni(const std::vector<SizeRow>& rows);
    void aggiornaOk();
    void nextTab();
    template <typename F>
    void gestito(const char* procedura, F&& f);

    QStackedWidget* dimensioni_ = nullptr;
    int iTipo_ = 0;
    bool loaded_ = false;
};

}  // namespace tavix::panel
