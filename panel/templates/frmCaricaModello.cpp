/*
 * Lets the user pick a model from the database, by brand or among all of them. Form_Load fills the
 * brands and then calls cmbMarca_Click, which refills the model list and highlights IndModello
 * when it is there. Marca, IndModello and Descr are both input and output: they change as soon as
 * a row is highlighted, even if the dialog is cancelled later, so a caller must look at Ok before
 * using them. The two methods that read the database catch their own errors and report them, so
 * none escapes into Qt's event loop.
 */
#include "panel/templates/frmCaricaModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/move/ErroreCorrente.h"
#include "drawing/move/ParteDialogo.h"
#include "panel/templates/ElencoModelli.h"
#include "platform/db/Database.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix::panel {

namespace {

// Data role, on column 0, of the key that ties a row to its model id.
constexpr int kChiave = Qt::UserRole;

// Throws instead of handing out a null reference. Both callers run inside a try block, so a
// database that is not open ends as a reported error.
db::Database& DbPrincipale()
{
    if (!Glob().DbPrincipale)
        throw Failure(91, QStringLiteral("The main database is not open"));
    return *Glob().DbPrincipale;
}

}  // namespace

// Builds the widgets and connections only. Reading the data waits for Form_Load, so that the
// caller can set Marca and IndModello in between.
frmCaricaModello::frmCaricaModello(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCaricaModello"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    SetMsg(this, 21);

    lblMarca = new QLabel(this);
    lblMarca->setObjectName(QStringLiteral("lblMarca"));
    SetMsg(lblMarca, 225);
    cmbMarca = new QComboBox(this);
    cmbMarca->setObjectName(QStringLiteral("cmbMarca"));
    cmbMarca->setMinimumWidth(220);
    lblMarca->setBuddy(cmbMarca);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SetMsg(Label1, 260);
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setColumnCount(2);
    ListView1->header()->setStretchLastSection(false);
    SetMsgList(ListView1, "msgHeaders", {184, 225});
    ListView1->installEventFilter(this);
    Label1->setBuddy(ListView1);

    // This call fills cmdOk and cmdAnnulla, so it must come before the connections below and
    // before anything that enables OK.
    QHBoxLayout* bottoni = Grafica::BottoniOkAnnulla(this, cmdOk, cmdAnnulla);

    auto* marca = new QHBoxLayout;
    marca->addWidget(lblMarca);
    marca->addWidget(cmbMarca, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addLayout(marca);
    tutto->addWidget(Label1);
    tutto->addWidget(ListView1, 1);
    tutto->addLayout(bottoni);
    resize(520, 420);

    connect(cmbMarca, &QComboBox::currentIndexChanged, this, [this] { cmbMarca_Click(); });
    // OK follows the highlighted row, by mouse or keys; a click on the
    // list's empty space, or a Ctrl+click on the highlighted row, leaves none
    // highlighted, and OK disabled.
    connect(ListView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
        // A Ctrl+click that clears the row still sends itemClicked; without the isSelected test it
        // would enable OK again with nothing highlighted.
        if (i && i->isSelected())
            ListView1_ItemClick(i);
    });
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem*> righe = ListView1->selectedItems();
        if (righe.isEmpty())
            cmdOk->setEnabled(false);
        else
            ListView1_ItemClick(righe.first());
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) {
        ListView1_ItemClick(i);
        cmdOk_Click();
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmCaricaModello::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmCaricaModello::cmdAnnulla_Click);
}

void frmCaricaModello::Form_Load()
{
    try {
        // Set before the work starts, so exec() does not load a second time, even after a failure
        // that was already reported.
        caricato_ = true;
        setWindowIcon(QApplication::windowIcon());
        LoadMessStrings(this);
        TabellaModelli_ = TabellaModelli(Glob().CodiceLingua);
        const QStringList marche = ElencoMarche(DbPrincipale(), TabellaModelli_);
        // Index 0 is the entry for all brands and also means that no match was found yet; the
        // first brand equal to Marca, without regard to case, wins.
        int scelta = 0;
        {
            // Adding the first item and setting the index would each fire currentIndexChanged and
            // query the models; the single call to cmbMarca_Click below does it once.
            const QSignalBlocker blocca(cmbMarca);
            cmbMarca->clear();
            cmbMarca->addItem(QLatin1Char('(') + Mess(226) + QLatin1Char(')'));
            for (const QString& m : marche) {
                cmbMarca->addItem(m);
                // A first use (no brand yet) opens on all brands, not on a model without one.
                if (scelta == 0 && !Marca.isEmpty() && m.compare(Marca, Qt::CaseInsensitive) == 0)
                    scelta = cmbMarca->count() - 1;
            }
            cmbMarca->setCurrentIndex(scelta);
        }
        // The last model used comes preselected, and OK with it.
        cmbMarca_Click();
        Ok = false;
    } catch (...) {
        Grafica::SegnalaErroreCorrente(QStringLiteral("frmCaricaModello.Form_Load"));
    }
}

int frmCaricaModello::exec()
{
    if (!caricato_)
        Form_Load();
    return QDialog::exec();
}

void frmCaricaModello::cmbMarca_Click()
{
    try {
        // Disabled before the query, so a failure, or a brand that lacks the preselected model,
        // leaves OK off.
        cmdOk->setEnabled(false);
        // Both index 0 and -1, an empty selection, count as all brands.
        const bool tutte = cmbMarca->currentIndex() <= 0;
        const std::vector<VoceModello> modelli =
            ElencoModelliMarca(DbPrincipale(), TabellaModelli_, tutte, cmbMarca->currentText());
        // With the signals blocked, clearing and selecting do not run the selection handler, so
        // this method sets the fields and OK itself.
        const QSignalBlocker blocca(ListView1);
        ListView1->clear();
        larghezzeColonne();
        QTreeWidgetItem* scelto = nullptr;
        QList<QTreeWidgetItem*> righe;
        righe.reserve(static_cast<qsizetype>(modelli.size()));
        for (const VoceModello& m : modelli) {
            auto* riga = new QTreeWidgetItem(QStringList{m.Descrizione, m.Marca});
            // The key is text, such as ID10001; ListView1_ItemClick skips its first two characters
            // to get the number back.
            riga->setData(0, kChiave, QStringLiteral("ID") + QString::number(m.ID));
            righe << riga;
            // If the id occurs twice, the first row is taken. Marca and Descr are refreshed from
            // the table, so they match the id even when the caller set only IndModello.
            if (m.ID == IndModello && !scelto) {
                scelto = riga;
                Marca = m.Marca;
                Descr = m.Descrizione;
            }
        }
        // From here the list owns the rows and deletes them at the next clear().
        ListView1->addTopLevelItems(righe);
        if (scelto) {
            ListView1->setCurrentItem(scelto);
            ListView1->scrollToItem(scelto);
            cmdOk->setEnabled(true);
        }
    } catch (...) {
        Grafica::SegnalaErroreCorrente(QStringLiteral("frmCaricaModello.cmbMarca_Click"));
    }
}

void frmCaricaModello::ListView1_ItemClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    cmdOk->setEnabled(true);
    // A key that does not parse gives 0, which cmdOk_Click refuses.
    IndModello = item->data(0, kChiave).toString().mid(2).toInt();
    Marca = item->text(1);
    Descr = item->text(0);
}

void frmCaricaModello::cmdOk_Click()
{
    // What is placed or opened is the highlighted model, never one chosen
    // before and no longer highlighted.
    const QList<QTreeWidgetItem*> righe = ListView1->selectedItems();
    if (righe.isEmpty())
        return;
    // Reads the fields again from the row itself, so they match the highlight whatever ran before.
    ListView1_ItemClick(righe.first());
    if (IndModello > 0) {
        Ok = true;
        accept();
    }
}

void frmCaricaModello::cmdAnnulla_Click()
{
    Ok = false;
    reject();
}

bool frmCaricaModello::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's width whenever it changes.
    if (watched == ListView1 && event->type() == QEvent::Resize)
        larghezzeColonne();
    // The event is passed on and not consumed, so the list still does its own resizing.
    return QDialog::eventFilter(watched, event);
}

// A usable width of 400 gives columns of 240 and 140 and leaves 20 free.
void frmCaricaModello::larghezzeColonne()
{
    const int w = ListView1->width() - 2 * ListView1->frameWidth();
    ListView1->setColumnWidth(0, static_cast<int>(w * 0.6));
    ListView1->setColumnWidth(1, static_cast<int>(w * 0.35));
}

}  // namespace tavix::panel
