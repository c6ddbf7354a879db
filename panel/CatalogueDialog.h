#pragma once
// The cabinet catalogue dialog (frmSerieDim): a tab per series, the types of
// the series, its panel kinds and its cabinet sizes, or the free sizes of the
// custom-size series. It opens on the cabinet of `attuale`; OK computes the
// cabinet and panel from the choice and the panel values of `attuale`, and
// closes with them in `scelta` only when every step succeeded (annulla false
// then). Nothing else changes but the catalogue's memory of the last type.

#include "panel/Catalogue.h"

#include <QDialog>

#include <functional>
#include <optional>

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

    // In: the drawing's cabinet and panel (a new drawing's are empty). Its
    // series 0 opens on series 7.
    GeometriaPannello attuale;
    // Out: the cabinet and panel chosen; annulla is true until they are.
    std::optional<GeometriaPannello> scelta;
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
    // The cabinet of `attuale`, which narrows the size lists.
    Cabinet armadio() const;
    void riempiPannelli(int serie, int itipo);
    void riempiDimensioni(const std::vector<SizeRow>& rows);
    void aggiornaOk();
    void nextTab();

    QStackedWidget* dimensioni_ = nullptr;
    int iTipo_ = 0;
    bool loaded_ = false;
};

}  // namespace tavix::panel
