/*
 * Builds two modal dialogs in code and reads their answers back through public fields. In both,
 * exec() first runs Form_Load(), which turns the input fields into widget state, and then enters
 * the modal loop. The Ok handler writes the result fields before it calls accept(), while Annulla
 * goes straight to reject() and leaves them as they were. Inputs must therefore be set before
 * exec(), and Ok tested before a result is used.
 */
#include "panel/SmallDialogs.h"

#include "core/FixedDialog.h"
#include "core/Messages.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavix::panel {

// ---- frmScelta ---------------------------------------------------------------

frmScelta::frmScelta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmScelta"));
    setWindowTitle(QStringLiteral("Scelta"));
    lvScelta = new QTreeWidget(this);
    lvScelta->setRootIsDecorated(false);
    lvScelta->setUniformRowHeights(true);
    lvScelta->setSelectionMode(QAbstractItemView::SingleSelection);
    lvScelta->setColumnCount(5);
    lvScelta->setHeaderLabels(
        {QStringLiteral("L"), QStringLiteral("H"), QString(), QStringLiteral("L1"), QStringLiteral("L2")});
    SetMsgList(lvScelta, "msgHeaders", {0, 0, 241, 0, 0});
    Picture1 = new QWidget(this);
    auto* strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(0, 0, 0, 0);
    cmdOk = new QPushButton(QStringLiteral("&Ok"), Picture1);
    SetMsg(cmdOk, 8);
    cmdAnnulla = new QPushButton(QStringLiteral("&Annulla"), Picture1);
    SetMsg(cmdAnnulla, 9);
    strip->addStretch();
    strip->addWidget(cmdOk);
    strip->addWidget(cmdAnnulla);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(lvScelta);
    lay->addWidget(Picture1);
    cmdOk->setDefault(true);
    // OK only with a row chosen: Ok true always comes with a valid Scelta.
    cmdOk->setEnabled(false);
    // The button follows the selection, not the current row, so it goes grey again when the list
    // is cleared or the row is deselected.
    connect(lvScelta, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdOk->setEnabled(!lvScelta->selectedItems().isEmpty()); });
    // A double click takes the same path as the button, so its checks and result fields apply here
    // too.
    connect(lvScelta, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOk_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, &frmScelta::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void frmScelta::Form_Load()
{
    LoadMessStrings(this);
    setWindowTitle(QStringLiteral("Scelta"));
    lvScelta->setHeaderLabels(
        {QStringLiteral("L"), QStringLiteral("H"), Mess(241), QStringLiteral("L1"), QStringLiteral("L2")});
    // Without this a second exec() on the same dialog would append its rows to the old ones, and
    // Scelta would no longer match Selezione.
    lvScelta->clear();
    for (const auto& r : Selezione) {
        auto* item = new QTreeWidgetItem(lvScelta);
        // The size test guards the index: a row of three texts leaves the last two columns empty,
        // and texts beyond the fifth are ignored.
        for (int k = 0; k < 5; ++k)
            item->setText(k, k < static_cast<int>(r.size()) ? r[static_cast<size_t>(k)] : QString());
    }
    sizeToRows();
}

// Loading here lets the caller fill Selezione at any time between construction and exec().
int frmScelta::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmScelta::sizeToRows()
{
    // (rows + 2) row heights: every row and the header shown without scrolling.
    const int n = lvScelta->topLevelItemCount();
    // An empty list has no row to measure, and a row not yet laid out can report too small a
    // height, so the font height plus 4 serves as fallback and as lower limit.
    const int rowH = n > 0 ? std::max(lvScelta->visualItemRect(lvScelta->topLevelItem(0)).height(),
                                      lvScelta->fontMetrics().height() + 4)
                           : lvScelta->fontMetrics().height() + 4;
    // Ten rows of 20 pixels give (10 + 2) * 20 = 240.
    lvScelta->setFixedHeight((n + 2) * rowH);
    adjustSize();
}

void frmScelta::sizeColumns()
{
    const int w = lvScelta->viewport()->width();
    // The shares add up to 0.95, so the columns stay narrower than the viewport: 400 pixels give
    // 60, 60, 140, 60 and 60, with 20 left over.
    const double parts[5] = {0.15, 0.15, 0.35, 0.15, 0.15};
    for (int k = 0; k < 5; ++k)
        lvScelta->setColumnWidth(k, static_cast<int>(w * parts[k]));
}

// Form_Load() measured the rows before the dialog was on screen; once it is shown, row height and
// viewport width are the real ones, so both are worked out again.
void frmScelta::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    sizeToRows();
    sizeColumns();
}

void frmScelta::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    sizeColumns();
}

// Reached from the button and from a double click. A tree can have a current item that is not
// selected, so both are checked before anything is written. The first row gives Scelta 1, which
// keeps 0 free for no choice.
void frmScelta::cmdOk_Click()
{
    QTreeWidgetItem* item = lvScelta->currentItem();
    if (!item || lvScelta->selectedItems().isEmpty())
        return;
    Ok = true;
    Scelta = lvScelta->indexOfTopLevelItem(item) + 1;
    accept();
}

// ---- frmAperturaPorta --------------------------------------------------------

frmAperturaPorta::frmAperturaPorta(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAperturaPorta"));
    SetMsg(this, 93);
    auto* frame = new QGroupBox(this);
    auto* fl = new QVBoxLayout(frame);
    // Both buttons have the group box as parent, which makes them exclusive in Qt: checking one in
    // Form_Load() clears the other.
    optDxSx[0] = new QRadioButton(QStringLiteral("A sinistra"), frame);
    SetMsg(optDxSx[0], 94);
    optDxSx[1] = new QRadioButton(QStringLiteral("A destra"), frame);
    SetMsg(optDxSx[1], 95);
    fl->addWidget(optDxSx[0]);
    fl->addWidget(optDxSx[1]);
    cmdOk = new QPushButton(QStringLiteral("Ok"), this);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdOk->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAnnulla);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(frame);
    lay->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &frmAperturaPorta::cmdOk_Click);
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAperturaPorta::Form_Load()
{
    LoadMessStrings(this);
    DialogoFisso(this);
    // Any side other than 0 is the right one.
    optDxSx[SxDx != 0 ? 1 : 0]->setChecked(true);
}

int frmAperturaPorta::exec()
{
    Form_Load();
    return QDialog::exec();
}

void frmAperturaPorta::cmdOk_Click()
{
    Ok = true;
    // The side comes back as 0 or 1 whatever went in: a dialog opened with SxDx 5 and confirmed
    // unchanged answers 1.
    SxDx = optDxSx[0]->isChecked() ? 0 : 1;
    accept();
}

// Each call uses a fresh dialog, so Ok starts false and closing the dialog in any way but Ok gives
// nothing.
std::optional<int> ChiediLato(QWidget* parent, int proposto)
{
    frmAperturaPorta f(parent);
    f.SxDx = proposto;
    f.exec();
    // Events still pending after the dialog closes, such as repaints, are handled before the
    // caller goes on.
    QCoreApplication::processEvents();
    if (!f.Ok)
        return std::nullopt;
    return f.SxDx;
}

}  // namespace tavix::panel
