/*
 * Runs the recovery dialog: a path is typed, browsed for or found by a search, its models are
 * listed, and the checked ones are imported. The search and the opening each have a start, an end
 * handler called from the event loop, and a function that stops them and waits. A non-null
 * ricerca_ or apertura_ marks one as running; whichever of end and stop comes first clears it and
 * restores the cursor, and the other then returns at once. The rows of ListView1 match voci_ by
 * index, so the two are cleared together.
 */
#include "models/recovery/frmRecuperaModelli.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/MessageBoxes.h"
#include "models/recovery/DbVecchio.h"
#include "models/recovery/TrovaFiles.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

namespace tavix::modelli {

namespace {

// Where the next search starts: the home folder, then the last folder
// searched in this run.
QString& ultimaCartella()
{
    // Lives as long as the program, so the folder is remembered after the dialog is closed; empty
    // until the first search.
    static QString c;
    return c;
}

QPushButton* pulsante(QWidget* parent, const char* nome, const QString& testo)
{
    auto* b = new QPushButton(testo, parent);
    b->setObjectName(QString::fromLatin1(nome));
    // Otherwise Enter in the path field would press one of the dialog's buttons.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmRecuperaModelli::frmRecuperaModelli(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRecuperaModelli"));
    setWindowTitle(Mess(298));
    Label1 = new QLabel(Mess(300), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtDbModelli = new QLineEdit(this);
    txtDbModelli->setObjectName(QStringLiteral("txtDbModelli"));
    Label1->setBuddy(txtDbModelli);
    cmdBrowse = pulsante(this, "cmdBrowse", QStringLiteral("..."));
    cmdBrowse->setFixedWidth(32);
    cmdSearch = pulsante(this, "cmdSearch", Mess(301));
    cmdBreak = pulsante(this, "cmdBreak", Mess(302));
    cmdListModelli = pulsante(this, "cmdListModelli", QStringLiteral("Elenca modelli"));
    ListView1 = new QListWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    cmdImporta = pulsante(Picture1, "cmdImporta", QStringLiteral("Importa modelli selezionati"));
    cmdUnselectAll = pulsante(Picture1, "cmdUnselectAll", QStringLiteral("Deseleziona tutti"));
    cmdSelectAll = pulsante(Picture1, "cmdSelectAll", QStringLiteral("Seleziona tutti"));
    cmdClose = pulsante(Picture1, "cmdClose", Mess(10017));

    auto* riga = new QHBoxLayout;
    riga->addWidget(txtDbModelli, 1);
    riga->addWidget(cmdBrowse);
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(cmdSearch);
    comandi->addWidget(cmdBreak);
    comandi->addStretch(1);
    comandi->addWidget(cmdListModelli);
    auto* basso = new QHBoxLayout(Picture1);
    basso->setContentsMargins(0, 0, 0, 0);
    basso->addWidget(cmdImporta);
    basso->addStretch(1);
    basso->addWidget(cmdUnselectAll);
    basso->addWidget(cmdSelectAll);
    basso->addWidget(cmdClose);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addLayout(riga);
    lay->addLayout(comandi);
    lay->addWidget(ListView1, 1);
    lay->addWidget(Picture1);

    // Also emitted when the code sets a different text, so a path from a search or from Browse
    // goes through the same reset as a typed one.
    connect(txtDbModelli, &QLineEdit::textChanged, this, &frmRecuperaModelli::txtDbModelli_Change);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmRecuperaModelli::cmdBrowse_Click);
    connect(cmdSearch, &QPushButton::clicked, this, &frmRecuperaModelli::cmdSearch_Click);
    connect(cmdBreak, &QPushButton::clicked, this, &frmRecuperaModelli::cmdBreak_Click);
    connect(cmdListModelli, &QPushButton::clicked, this, &frmRecuperaModelli::cmdListModelli_Click);
    connect(cmdImporta, &QPushButton::clicked, this, &frmRecuperaModelli::cmdImporta_Click);
    connect(cmdSelectAll, &QPushButton::clicked, this, &frmRecuperaModelli::cmdSelectAll_Click);
    connect(cmdUnselectAll, &QPushButton::clicked, this, &frmRecuperaModelli::cmdUnselectAll_Click);
    // reject() leads to done(), where running work is stopped.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    cmdBreak->setEnabled(false);
    resize(560, 420);
}

frmRecuperaModelli::~frmRecuperaModelli()
{
    // The dialog may be destroyed without passing through done(). The thread uses stop_ and
    // trovati_, so it must have ended before the members go.
    fermaRicerca();
    fermaApertura();
}

void frmRecuperaModelli::txtDbModelli_Change()
{
    PathDbVecchio = txtDbModelli->text();
    ListView1->clear();
    voci_.clear();
    // The open database belongs to the former path; closing it keeps an import from reading a file
    // that the field no longer names.
    dbVecchio_.reset();
}

void frmRecuperaModelli::cmdBrowse_Click()
{
    ui::OpenFileRequest r;
    r.title = Mess(299);
    r.folder = QDir::homePath();
    r.filter = QStringLiteral("Files mdb (*.mdb *.MDB)");
    r.defaultSuffix = QStringLiteral("mdb");
    r.fileName = QStringLiteral("ModelliPersonali.mdb");
    const QString path = ui::ChooseOpenFile(this, r);
    txtDbModelli->setText(path);
    txtDbModelli_Change();  // the list is emptied even when the text stays
}

void frmRecuperaModelli::abilita(bool si)
{
    // The casts give the braced list one element type, which the loop needs.
    for (QWidget* w :
         {static_cast<QWidget*>(txtDbModelli), static_cast<QWidget*>(cmdBrowse), static_cast<QWidget*>(cmdSearch),
          static_cast<QWidget*>(cmdListModelli), static_cast<QWidget*>(ListView1), static_cast<QWidget*>(cmdImporta),
          static_cast<QWidget*>(cmdUnselectAll), static_cast<QWidget*>(cmdSelectAll), static_cast<QWidget*>(cmdClose)})
        w->setEnabled(si);
    cmdBreak->setEnabled(!si);
}

void frmRecuperaModelli::cmdSearch_Click()
{
    if (ricerca_)
        return;
    if (ultimaCartella().isEmpty())
        ultimaCartella() = QDir::homePath();
    const QString radice = ui::ChooseFolder(this, {Mess(21405), ultimaCartella()});
    if (radice.isEmpty())
        return;
    ultimaCartella() = radice;
    ListView1->clear();
    voci_.clear();
    // Stop pressed during an opening leaves the flag set, which would end the new walk after its
    // first entry.
    stop_ = false;
    trovati_.clear();
    abilita(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The thread writes trovati_, and the dialog does not touch it again until wait() has
    // returned. The folder is captured by value because the local is gone by then.
    ricerca_ = QThread::create([this, radice] { trovati_ = TrovaFiles(radice, NomiDbModelli(), stop_); });
    // The dialog lives in the UI thread, so the signal sent from the search thread is queued and
    // fineRicerca runs in the UI thread.
    connect(ricerca_, &QThread::finished, this, &frmRecuperaModelli::fineRicerca);
    ricerca_->start();
}

void frmRecuperaModelli::fineRicerca()
{
    // The signal may still be delivered after fermaRicerca has already removed the thread.
    if (!ricerca_)
        return;
    // finished is emitted just before the thread really ends, and a QThread must not be deleted
    // while it runs.
    ricerca_->wait();
    delete ricerca_;
    ricerca_ = nullptr;
    QApplication::restoreOverrideCursor();
    abilita(true);
    stop_ = false;
    // After Stop this still runs, on the paths found up to then. The installation's own databases
    // are left out, so the search does not offer them as older ones.
    const QString candidato = ScegliCandidato(trovati_, NomiDbModelli(), DatabasesInstallazione());
    if (candidato.isEmpty())
        ui::MsgBox(this, QMessageBox::Information, Mess(303));
    else
        txtDbModelli->setText(candidato);
}

void frmRecuperaModelli::cmdBreak_Click()
{
    // For a search, setting the flag is enough: the walk sees it after the current entry, and
    // fineRicerca enables the controls. A stopped opening emits no finita(), so the controls are
    // enabled here.
    stop_ = true;
    if (apertura_) {
        fermaApertura();
        abilita(true);
    }
}

void frmRecuperaModelli::fermaRicerca()
{
    if (!ricerca_)
        return;
    stop_ = true;
    // Blocks the UI thread until the walk reads the flag.
    ricerca_->wait();
    delete ricerca_;
    ricerca_ = nullptr;
    QApplication::restoreOverrideCursor();
}

void frmRecuperaModelli::done(int r)
{
    fermaRicerca();
    fermaApertura();
    // The stop functions restore the cursor but not the controls, which would stay disabled if the
    // dialog were shown again.
    abilita(true);
    dbVecchio_.reset();
    QDialog::done(r);
}

void frmRecuperaModelli::cmdListModelli_Click()
{
    if (ricerca_ || apertura_)
        return;
    ListView1->clear();
    voci_.clear();
    // The previous database is closed before the new opening starts, even for the same path.
    dbVecchio_.reset();
    abilita(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    apertura_ = std::make_unique<AperturaDbVecchio>(PathDbVecchio);
    // Queued: the opening is let go of here, after its signal has returned.
    connect(apertura_.get(), &AperturaDbVecchio::finita, this, &frmRecuperaModelli::fineApertura, Qt::QueuedConnection);
    apertura_->avvia();
}

void frmRecuperaModelli::fineApertura()
{
    // A queued signal can arrive after its opening was stopped, when there is none or a newer one
    // still running; neither may be taken as ended.
    if (!apertura_ || apertura_->inCorso())
        return;
    int rifiutato = 0;
    dbVecchio_ = apertura_->risultato(&rifiutato);
    apertura_.reset();
    if (dbVecchio_) {
        try {
            voci_ = ElencaModelli(dbVecchio_->db());
        } catch (const db::DbError&) {
            // Tables that cannot be listed are treated as a refusal, so the code below has a
            // single failure case to report.
            dbVecchio_.reset();
            rifiutato = rifiuto::TabelleDiverse;
        }
    }
    // Done before the message box, which would otherwise show under the wait cursor.
    QApplication::restoreOverrideCursor();
    abilita(true);
    if (!dbVecchio_) {
        ui::MsgBox(this, QMessageBox::Critical, Mess(rifiutato) + u'\n' + PathDbVecchio);
        return;
    }
    // One row per entry and in the same order, as cmdImporta_Click relies on. The rows start
    // checked, so importing at once takes them all.
    for (const VoceModello& v : voci_) {
        auto* item = new QListWidgetItem(v.testo, ListView1);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
}

void frmRecuperaModelli::fermaApertura()
{
    if (!apertura_)
        return;
    apertura_->ferma();
    apertura_.reset();
    // No fineApertura will follow to undo the wait cursor set by cmdListModelli_Click.
    QApplication::restoreOverrideCursor();
}

void frmRecuperaModelli::cmdImporta_Click()
{
    if (!dbVecchio_ || !Glob().DbPrincipale)
        return;
    std::vector<VoceModello> scelte;
    // Row i stands for voci_[i]: with rows 0 and 2 of three checked, voci_[0] and voci_[2] are
    // imported. The second bound keeps the index inside voci_.
    for (int i = 0; i < ListView1->count() && i < static_cast<int>(voci_.size()); ++i)
        if (ListView1->item(i)->checkState() == Qt::Checked)
            scelte.push_back(voci_[static_cast<size_t>(i)]);
    if (scelte.empty())
        return;
    db::Database* personale = Glob().DbPersonale.get();
    // The question is asked from within the import, before the model's transaction begins; an
    // answer other than Yes skips that model and the import goes on.
    ImportaModelli(dbVecchio_->db(), *Glob().DbPrincipale, personale, scelte, [this](const VoceModello& v) {
        return ui::MsgBox(this, QMessageBox::Question, Mess(308) + u' ' + v.testo + u' ' + Mess(309),
                          QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    });
}

void frmRecuperaModelli::cmdSelectAll_Click()
{
    for (int i = 0; i < ListView1->count(); ++i)
        ListView1->item(i)->setCheckState(Qt::Checked);
}

void frmRecuperaModelli::cmdUnselectAll_Click()
{
    for (int i = 0; i < ListView1->count(); ++i)
        ListView1->item(i)->setCheckState(Qt::Unchecked);
}

void MostraRecuperoModelli(QWidget* owner)
{
    // exec() returns once the dialog is closed, so the local object outlives its use.
    frmRecuperaModelli d(owner);
    d.exec();
}

}  // namespace tavix::modelli
