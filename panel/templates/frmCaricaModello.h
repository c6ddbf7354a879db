#pragma once
// The model chooser: a brand (or all brands) and then a model of it, from the
// model table of the interface language. Used by the template placement and
// by the model editor to open a model.
//
// Calling order: create; optionally set Marca and IndModello (the choice to
// preselect); exec(); read Ok and, when true, Marca, IndModello and Descr.
// OK is enabled while a model is highlighted (the preselected one, or one
// the user picks) and returns that model; with none highlighted it is
// disabled.

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavix::panel {

class frmCaricaModello : public QDialog {
    Q_OBJECT
public:
    explicit frmCaricaModello(QWidget* parent = nullptr);

    bool Ok = false;
    QString Descr;
    QString Marca;
    int IndModello = 0;

    // Fills the brands and selects the preselected one; exec() runs it first.
    void Form_Load();
    int exec() override;

    void cmbMarca_Click();
    void ListView1_ItemClick(QTreeWidgetItem* item);
    void cmdOk_Click();
    void cmdAnnulla_Click();

    QLabel* lblMarca;
    QComboBox* cmbMarca;
    QLabel* Label1;
    QTreeWidget* ListView1;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void larghezzeColonne();

    QString TabellaModelli_;
    bool caricato_ = false;
};

}  // namespace tavix::panel
