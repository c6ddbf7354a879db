/*
 * Runs the catalogue dialog: the series tab decides which types are listed, the type decides the
 * panel kinds and sizes, and the selections decide whether OK is enabled. exec reloads everything
 * from the main database before showing the window, and loaded_ keeps the tab and type signals
 * quiet while the tabs are rebuilt. OK gathers the selected items into a CatalogueChoice and hands
 * it to confirm, which may put further questions through asks. Only a full result is stored in
 * scelta and the global memory; otherwise the dialog stays open with its selections.
 */
#include "panel/CatalogueDialog.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "host/Gestito.h"
#include "host/MessageBoxes.h"
#include "panel/SmallDialogs.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix::panel {

namespace {

// The database is fetched anew on each call instead of being kept, so the dialog holds no
// reference to one that might be closed between two uses.
db::Database& catalogo()
{
    const auto& db = Glob().DbPrincipale;
    if (!db)
        throw Failure(91, QStringLiteral("Database principale non aperto"));
    return *db;
}

}  // namespace

// Builds the widgets and connections only. No list is filled here, so the dialog can be
// constructed before a database is open.
frmSerieDim::frmSerieDim(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSerieDim"));
    SetMsg(this, 53);

    tbsSerie = new QTabBar(this);
    tbsSerie->setExpanding(false);
    tbsSerie->setFocusPolicy(Qt::StrongFocus);

    fraTipi = new QGroupBox(this);
    SetMsg(fraTipi, 241);
    lstTipi = new QListWidget(fraTipi);
    (new QVBoxLayout(fraTipi))->addWidget(lstTipi);

    Frame1 = new QGroupBox(this);
    SetMsg(Frame1, 54);
    lstPannello = new QListWidget(Frame1);
    (new QVBoxLayout(Frame1))->addWidget(lstPannello);

    lsvDim = new QTreeWidget(this);
    lsvDim->setRootIsDecorated(false);
    lsvDim->setUniformRowHeights(true);
    lsvDim->setColumnCount(3);
    // This column order is also the order in which riempiDimensioni fills a row and cmdOk_Click
    // reads it back.
    lsvDim->setHeaderLabels({QStringLiteral("L"), QStringLiteral("H"), QStringLiteral("P")});
    lsvDim->setSelectionMode(QAbstractItemView::SingleSelection);

    pctLib = new QWidget(this);
    auto* lib = new QGridLayout(pctLib);
    auto* lblL = new QLabel(pctLib);
    SetMsg(lblL, 173);
    auto* lblH = new QLabel(pctLib);
    SetMsg(lblH, 174);
    lstLargh = new QListWidget(pctLib);
    lstAlt = new QListWidget(pctLib);
    auto* nota = new QLabel(pctLib);
    SetMsg(nota, 291);
    nota->setWordWrap(true);
    lib->addWidget(lblL, 0, 0);
    lib->addWidget(lblH, 0, 1);
    lib->addWidget(lstLargh, 1, 0);
    lib->addWidget(lstAlt, 1, 1);
    lib->addWidget(nota, 2, 0, 1, 2);

    cmdOK = new QPushButton(this);
    SetMsg(cmdOK, 8);
    cmdCancel = new QPushButton(this);
    SetMsg(cmdCancel, 9);
    cmdOK->setDefault(true);
    // Stays off until aggiornaOk finds a complete selection.
    cmdOK->setEnabled(false);

    auto* left = new QVBoxLayout;
    left->addWidget(fraTipi, 2);
    left->addWidget(Frame1, 3);
    // The size list, or the free sizes of the custom tab, in the same place.
    dimensioni_ = new QStackedWidget(this);
    dimensioni_->addWidget(lsvDim);
    dimensioni_->addWidget(pctLib);
    auto* area = new QHBoxLayout;
    area->addLayout(left, 1);
    area->addWidget(dimensioni_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tbsSerie);
    lay->addLayout(area, 1);
    lay->addLayout(buttons);
    resize(720, 460);

    // Qt emits currentChanged while tabs are removed and added too. Without the loaded_ test each
    // of those steps would query the database for a half-built tab bar.
    connect(tbsSerie, &QTabBar::currentChanged, this, [this] {
        if (loaded_)
            Gestito("frmSerieDim", "tbsserie_Click", [this] { tbsserie_Click(); });
    });
    connect(lstTipi, &QListWidget::currentRowChanged, this, [this] {
        if (loaded_)
            Gestito("frmSerieDim", "lstTipi_Click", [this] { lstTipi_Click(); });
    });
    // These lists affect nothing but the OK button, unlike lstTipi, whose change reloads other
    // lists. The selection signal is used because aggiornaOk looks at what is selected, not at the
    // current row.
    for (QObject* o :
         {static_cast<QObject*>(lstPannello), static_cast<QObject*>(lstLargh), static_cast<QObject*>(lstAlt)})
        connect(static_cast<QListWidget*>(o), &QListWidget::itemSelectionChanged, this, &frmSerieDim::aggiornaOk);
    connect(lsvDim, &QTreeWidget::itemSelectionChanged, this, &frmSerieDim::aggiornaOk);
    // A double click on any list confirms, as OK would.
    connect(lsvDim, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (cmdOK->isEnabled())
            cmdOk_Click();
    });
    for (QListWidget* l : {lstTipi, lstPannello, lstLargh, lstAlt})
        connect(l, &QListWidget::itemDoubleClicked, this, [this] {
            if (cmdOK->isEnabled())
                cmdOk_Click();
        });
    // Ctrl+Tab wherever the focus is: the next series, the first after the last.
    auto* ctrlTab = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Tab), this);
    ctrlTab->setContext(Qt::WindowShortcut);
    connect(ctrlTab, &QShortcut::activated, this, &frmSerieDim::nextTab);
    connect(cmdOK, &QPushButton::clicked, this, &frmSerieDim::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The questions asked while confirming.
    asks.scegliRiga = [this](const std::vector<std::vector<QString>>& rows) -> std::optional<int> {
        frmScelta f(this);
        f.Selezione = rows;
        f.exec();
        if (!f.Ok)
            return std::nullopt;
        return f.Scelta;
    };
    asks.scegliLato = [this](int proposto) { return ChiediLato(this, proposto); };
    asks.informa = [this](int n) { ui::MsgBox(this, QMessageBox::Information, Mess(n)); };
}

// Loading happens on each run, so one dialog object can be shown again with a new attuale.
int frmSerieDim::exec()
{
    Gestito("frmSerieDim", "Form_Load", [this] { Form_Load(); });
    return QDialog::exec();
}

void frmSerieDim::Form_Load()
{
    LoadMessStrings(this);
    // The results of an earlier run are dropped first, so a cancel this time cannot hand back an
    // old choice.
    annulla = true;
    scelta.reset();
    iTipo_ = Glob().UltimoTipo;
    loaded_ = false;
    while (tbsSerie->count() > 0)
        tbsSerie->removeTab(0);
    for (const SeriesTab& t : seriesTabs(catalogo())) {
        const int i = tbsSerie->addTab(t.caption);
        // The series number travels as tab data, "K7" for series 7, because a tab's position says
        // nothing about its series. serieCorrente removes the letter again.
        tbsSerie->setTabData(i, QStringLiteral("K") + QString::number(t.iSerie));
    }
    if (attuale.iSerie == 0)
        attuale.iSerie = 7;
    int tab = 0;  // a series without a tab falls back to the first tab
    for (int i = 0; i < tbsSerie->count(); ++i)
        if (tbsSerie->tabData(i).toString() == QStringLiteral("K") + QString::number(attuale.iSerie))
            tab = i;
    // Selecting a tab that is already current emits no signal, so the handler stays off here and
    // is called once by hand below, whichever tab is chosen.
    tbsSerie->setCurrentIndex(tab);
    loaded_ = true;
    if (tbsSerie->count() > 0)
        tbsserie_Click();
}

// A new drawing has zeros here, and sizes ignores values that are not above 0, so its lists come
// unnarrowed.
Cabinet frmSerieDim::armadio() const
{
    return Cabinet{attuale.Larmadio, attuale.Harmadio, attuale.Parmadio};
}

int frmSerieDim::serieCorrente() const
{
    const int i = tbsSerie->currentIndex();
    return i < 0 ? 0 : tbsSerie->tabData(i).toString().mid(1).toInt();
}

// Refills everything that depends on the series. The size list is emptied first, so no row of the
// former series stays selected, even on the custom tab where that list is out of sight.
void frmSerieDim::tbsserie_Click()
{
    const int S = serieCorrente();
    lsvDim->clear();
    if (S == 40) {
        dimensioni_->setCurrentWidget(pctLib);
        lstLargh->clear();
        lstAlt->clear();
        // The cabinet kept from the last choice comes preselected.
        for (int v : customWidths()) {
            // A kept width is matched exactly: 600 selects its entry, while 620 is not in the list
            // and selects nothing, leaving OK disabled until the user picks one.
            lstLargh->addItem(QString::number(v));
            if (v == attuale.Larmadio)
                lstLargh->setCurrentRow(lstLargh->count() - 1);
        }
        for (int v : customHeights()) {
            lstAlt->addItem(QString::number(v));
            if (v == attuale.Harmadio)
                lstAlt->setCurrentRow(lstAlt->count() - 1);
        }
        for (QListWidget* l : {lstLargh, lstAlt})
            if (l->currentItem())
                l->scrollToItem(l->currentItem());
        // The custom tab has no types: it lists the kinds of its own series.
        fraTipi->hide();
        riempiPannelli(S, 0);
        aggiornaOk();
        return;
    }
    dimensioni_->setCurrentWidget(lsvDim);
    const std::vector<TypeItem> tipi = types(catalogo(), S);
    if (tipi.empty()) {
        // A series without types must also reset iTipo_, or the type of the former tab would be
        // kept and the untyped lists below would be skipped.
        fraTipi->hide();
        iTipo_ = 0;
    } else {
        fraTipi->show();
        // With signals blocked, filling the list and choosing its row do not run the type handler,
        // which is then called exactly once.
        const QSignalBlocker block(lstTipi);
        lstTipi->clear();
        for (const TypeItem& t : tipi) {
            auto* item = new QListWidgetItem(t.caption, lstTipi);
            item->setData(Qt::UserRole, t.itipo);
        }
        lstTipi->setCurrentRow(preselectType(tipi, Glob().UltimoTipo));
        lstTipi_Click();
    }
    // Also taken when the selected type is itself numbered 0: the lists are then filled again for
    // the whole series.
    if (iTipo_ == 0) {
        riempiPannelli(S, 0);
        riempiDimensioni(sizes(catalogo(), S, 0, false, armadio()));
    }
    aggiornaOk();
}

// Reloads kinds and sizes for the current type. There is no current item while the list is empty,
// and then the present lists stay.
void frmSerieDim::lstTipi_Click()
{
    QListWidgetItem* item = lstTipi->currentItem();
    if (!item)
        return;
    iTipo_ = item->data(Qt::UserRole).toInt();
    const int S = serieCorrente();
    riempiPannelli(S, iTipo_);
    riempiDimensioni(sizes(catalogo(), S, iTipo_, true, armadio()));
    aggiornaOk();
}

void frmSerieDim::riempiPannelli(int serie, int itipo)
{
    lstPannello->clear();
    for (const KindItem& k : panelKinds(catalogo(), serie, itipo)) {
        auto* item = new QListWidgetItem(k.caption, lstPannello);
        item->setData(Qt::UserRole, k.idPann);
    }
    // The first kind comes preselected, so on an ordinary tab only a size is left to choose.
    if (lstPannello->count() > 0)
        lstPannello->setCurrentRow(0);
}

// Selects no row itself, unlike the kind list. Each item is owned by the tree it is created in,
// and clear deletes it.
void frmSerieDim::riempiDimensioni(const std::vector<SizeRow>& rows)
{
    lsvDim->clear();
    for (const SizeRow& r : rows)
        new QTreeWidgetItem(lsvDim, {r.L, r.H, r.P});
}

// The custom tab needs a kind, a width and a height; the others need a kind and a size row. The
// handlers call this after filling, so the button matches the finished lists.
void frmSerieDim::aggiornaOk()
{
    const bool kind = !lstPannello->selectedItems().isEmpty();
    const bool ok = serieCorrente() == 40
                        ? kind && !lstLargh->selectedItems().isEmpty() && !lstAlt->selectedItems().isEmpty()
                        : kind && !lsvDim->selectedItems().isEmpty();
    cmdOK->setEnabled(ok);
}

// The remainder wraps the index: with 5 tabs, 4 leads to 0. The count is tested first because a
// remainder by 0 is undefined.
void frmSerieDim::nextTab()
{
    if (tbsSerie->count() > 0)
        tbsSerie->setCurrentIndex((tbsSerie->currentIndex() + 1) % tbsSerie->count());
}

// Gives Ctrl+Tab the same effect when it arrives as an ordinary key event. Other keys must go on
// to QDialog, which handles Escape and Enter.
void frmSerieDim::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ControlModifier) {
        nextTab();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSerieDim::cmdOk_Click()
{
    Gestito("frmSerieDim", "cmdOk_Click", [this] {
        CatalogueChoice c;
        c.iSerie = serieCorrente();
        c.seriesCaption = tbsSerie->tabText(tbsSerie->currentIndex());
        c.iTipo = iTipo_;
        // Qt can keep a current item that is not selected, so every list is tested for both before
        // its value is taken.
        if (QTreeWidgetItem* s = lsvDim->currentItem(); s && !lsvDim->selectedItems().isEmpty()) {
            c.sizeSelected = true;
            c.size = SizeRow{s->text(0), s->text(1), s->text(2)};
        }
        // A width or height left over from the custom tab may be passed along with another series;
        // confirm reads these texts for series 40 only.
        if (QListWidgetItem* l = lstLargh->currentItem(); l && l->isSelected())
            c.larghezza = l->text();
        if (QListWidgetItem* a = lstAlt->currentItem(); a && a->isSelected())
            c.altezza = a->text();
        if (QListWidgetItem* k = lstPannello->currentItem(); k && k->isSelected())
            c.idPann = k->data(Qt::UserRole).toInt();
        // An empty result means a step stopped or a question was cancelled. The return leaves the
        // dialog open and the global memory untouched.
        const auto r = confirm(catalogo(), c, attuale, asks);
        if (!r)
            return;
        Glob().UltimoTipo = r->UltimoTipo;
        Glob().UltimaSerie = r->iSerie;
        scelta = r->geometry;
        annulla = false;
        accept();
    });
}

}  // namespace tavix::panel
