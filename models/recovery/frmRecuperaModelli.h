#pragma once
// The models recovery dialog (frmRecuperaModelli): finds the models database
// of an older installation, lists its models and imports the checked ones
// into the main database. The search runs on a thread of its own, and a Jet
// file's reader as a process of its own, so that the dialog stays live
// while either runs; meanwhile only Stop is enabled, and Stop or closing the
// dialog stops it (the reader killed and waited for, its copy removed).

#include "models/recovery/Recupero.h"

#include <QDialog>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QThread;
class QWidget;

namespace tavix::modelli {

class AperturaDbVecchio;
class DbVecchio;

class frmRecuperaModelli : public QDialog {
    Q_OBJECT
public:
    explicit frmRecuperaModelli(QWidget* parent = nullptr);
    ~frmRecuperaModelli() override;

    QLabel* Label1 = nullptr;
    QLineEdit* txtDbModelli = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdSearch = nullptr;
    QPushButton* cmdBreak = nullptr;
    QPushButton* cmdListModelli = nullptr;
    QListWidget* ListView1 = nullptr;
    QWidget* Picture1 = nullptr;
    QPushButton* cmdImporta = nullptr;
    QPushButton* cmdUnselectAll = nullptr;
    QPushButton* cmdSelectAll = nullptr;
    QPushButton* cmdClose = nullptr;

    QString PathDbVecchio;

    void cmdBrowse_Click();
    void cmdSearch_Click();
    void cmdBreak_Click();
    void cmdListModelli_Click();
    void cmdImporta_Click();
    void cmdSelectAll_Click();
    void cmdUnselectAll_Click();

    bool ricercaInCorso() const { return ricerca_ != nullptr; }
    bool letturaInCorso() const { return apertura_ != nullptr; }
    // The entries of the list, in order (the table and ID of each).
    const std::vector<VoceModello>& voci() const { return voci_; }

protected:
    void done(int r) override;

private:
    void txtDbModelli_Change();
    void fineRicerca();
    void fermaRicerca();
    void fineApertura();
    void fermaApertura();
    void abilita(bool);

    std::unique_ptr<AperturaDbVecchio> apertura_;
    std::unique_ptr<DbVecchio> dbVecchio_;
    std::vector<VoceModello> voci_;
    QThread* ricerca_ = nullptr;
    std::atomic_bool stop_{false};
    QStringList trovati_;
};

// Shows the dialog modally over owner.
void MostraRecuperoModelli(QWidget* owner);

}  // namespace tavix::modelli
