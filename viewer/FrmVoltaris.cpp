/*
 * Shows the table's entries in a grid, follows the mouse over its rows and opens the clicked row's
 * document. Mouse events of the grid and its header pass through eventFilter, which turns them
 * into a row for hoverOver; that calls the leave and enter handlers, and the delegate paints the
 * row they leave in highlighted_. Clicks from grid and header meet in cellClick, which looks for a
 * reader, checks the document and starts it. The entries, messages and settings are read from the
 * shared Lintor state, which must outlive the window and keep its entries in step with the grid.
 */
#include "viewer/FrmVoltaris.h"

#include "viewer/ErrorBox.h"
#include "viewer/FrmAcro.h"
#include "viewer/PdfReader.h"
#include "viewer/Profiles.h"
#include "viewer/Startup.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <climits>

namespace lintor {

namespace {

// Pointer outside all rows. It must differ from -1, which stands for the header.
constexpr int kNoRow = INT_MIN;
constexpr int kRowHeight = 30;
// "Resource with identifier '<name>' not found"
constexpr int kResourceNotFound = 326;
const QColor kGreen(0, 128, 0);

// Paints the highlighted row in the palette's highlight colours.
class HighlightDelegate : public QStyledItemDelegate {
public:
    HighlightDelegate(const FrmVoltaris* window, QObject* parent) : QStyledItemDelegate(parent), window_(window) {}

protected:
    // Called for each cell as it is painted, so a change of highlightedRow() shows only after the
    // viewport is repainted.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() != window_->highlightedRow())
            return;
        option->backgroundBrush = option->palette.brush(QPalette::Highlight);
        // The green foreground of the items has already been put into the palette by the base
        // call, so the highlight's text colour must be set after it.
        option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::HighlightedText));
    }

private:
    const FrmVoltaris* window_;
};

QTableWidgetItem* textItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setForeground(kGreen);
    // Enabled alone: the cell can be clicked but neither selected nor edited.
    item->setFlags(Qt::ItemIsEnabled);
    return item;
}

}  // namespace

FrmVoltaris::FrmVoltaris(const Lintor& state, QWidget* parent) : QWidget(parent), state_(state), hovered_(kNoRow)
{
    setObjectName(QStringLiteral("frmVoltaris"));
    setWindowTitle(QStringLiteral("Sistema Voltaris"));
    SetMsg(this, 1);
    setBackgroundRole(QPalette::Window);

    auto* picture1 = new QFrame(this);
    picture1->setObjectName(QStringLiteral("Picture1"));
    picture1->setFrameShape(QFrame::StyledPanel);
    picture1->setFrameShadow(QFrame::Sunken);
    tabulo1_ = new QTableWidget(picture1);
    tabulo1_->setObjectName(QStringLiteral("Tabulo1"));
    tabulo1_->setFrameShape(QFrame::NoFrame);
    auto* frameLayout = new QVBoxLayout(picture1);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(tabulo1_);

    auto* instruction = new QLabel(QStringLiteral("Selezionare il documento da visualizzare"), this);
    instruction->setObjectName(QStringLiteral("Label1_0"));
    SetMsg(instruction, 5);
    auto* ordering = new QLabel(QStringLiteral("Per ordinare il codice ZEBO andare in Catalogo/Distinta Materiale ed "
                                               "anteporre il prefisso VR al codice numerico"),
                                this);
    ordering->setObjectName(QStringLiteral("Label1_1"));
    ordering->setWordWrap(true);
    QPalette green = ordering->palette();
    green.setColor(QPalette::WindowText, kGreen);
    ordering->setPalette(green);
    SetMsg(ordering, 10);
    cmdChiudi_ = new QPushButton(QStringLiteral("&Chiudi"), this);
    cmdChiudi_->setObjectName(QStringLiteral("cmdChiudi"));
    SetMsg(cmdChiudi_, 6);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 2, 8, 6);
    layout->setSpacing(8);
    layout->addWidget(picture1, 1);
    auto* bottom = new QGridLayout;
    bottom->setContentsMargins(4, 0, 0, 0);
    bottom->setVerticalSpacing(4);
    bottom->addWidget(instruction, 0, 0);
    bottom->addWidget(cmdChiudi_, 0, 1, Qt::AlignRight);
    bottom->addWidget(ordering, 1, 0, 1, 2);
    bottom->setColumnStretch(0, 1);
    layout->addLayout(bottom);

    // The grid: three columns in 50 : 20 : 30, fixed rows tall enough for the
    // pictures, no editing, sorting or selection.
    tabulo1_->setColumnCount(3);
    tabulo1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabulo1_->setSelectionMode(QAbstractItemView::NoSelection);
    tabulo1_->setFocusPolicy(Qt::NoFocus);
    tabulo1_->setSortingEnabled(false);
    tabulo1_->setWordWrap(false);
    // The grid does not take ownership of its delegate; the parent given here deletes it.
    tabulo1_->setItemDelegate(new HighlightDelegate(this, tabulo1_));
    tabulo1_->verticalHeader()->hide();
    tabulo1_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabulo1_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    // Fixed sections keep the user from dragging the columns, so their widths come from fitColumns
    // alone.
    tabulo1_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Without this the header sends no sectionClicked, and the connection below would never fire.
    tabulo1_->horizontalHeader()->setSectionsClickable(true);
    tabulo1_->horizontalHeader()->setHighlightSections(false);
    tabulo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    tabulo1_->setMouseTracking(true);
    // Without tracking, moves arrive only while a button is held and the highlight would not
    // follow the pointer.
    tabulo1_->viewport()->setMouseTracking(true);
    // The viewport, not the table itself, receives the mouse and resize events, so the filter has
    // to sit there; the same goes for the header.
    tabulo1_->viewport()->installEventFilter(this);
    tabulo1_->horizontalHeader()->viewport()->setMouseTracking(true);
    tabulo1_->horizontalHeader()->viewport()->installEventFilter(this);

    connect(tabulo1_, &QTableWidget::cellClicked, this, [this](int row, int) { cellClick(row); });
    // The header counts as row -1: such a click opens no document but still shows frmAcro when no
    // reader is found.
    connect(tabulo1_->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int) { cellClick(-1); });
    connect(cmdChiudi_, &QPushButton::clicked, this, &QWidget::close);

    // Runs once all controls exist and are tagged. The grid's column titles are items, not
    // widgets, so riempiLista fetches their texts itself.
    LoadMessStrings(this, state_.messaggi);
    riempiLista();

    resize(563, 541);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Makes one row per entry, in the same order, which lets cellClick use the row as an index into
// sbarre.
void FrmVoltaris::riempiLista()
{
    const MessageTable& m = state_.messaggi;
    tabulo1_->setHorizontalHeaderItem(0, new QTableWidgetItem(m.mess(3)));
    tabulo1_->setHorizontalHeaderItem(1, new QTableWidgetItem(m.mess(4)));
    tabulo1_->setHorizontalHeaderItem(2, new QTableWidgetItem(QString()));
    tabulo1_->setRowCount(static_cast<int>(state_.sbarre.size()));
    for (int r = 0; r < tabulo1_->rowCount(); ++r) {
        const BusbarEntry& e = state_.sbarre.at(r);
        tabulo1_->setItem(r, 0, textItem(e.testo1));
        tabulo1_->setItem(r, 1, textItem(e.testo2));
        if (e.profilo.isEmpty())
            continue;
        const std::optional<QPixmap> picture = ProfilePicture(e.profilo);
        // An unknown picture name ends the filling after one message: this row keeps its two
        // texts, and the rows after it exist but stay blank.
        if (!picture) {
            ShowMessage(ErrorTextB(kResourceNotFound,
                                   QStringLiteral("Resource with identifier '%1' not found").arg(e.profilo),
                                   QStringLiteral("RiempiLista"), ModuleKind::Form, QStringLiteral("frmVoltaris")));
            return;
        }
        auto* item = new QTableWidgetItem;
        item->setData(Qt::DecorationRole, *picture);
        item->setFlags(Qt::ItemIsEnabled);
        tabulo1_->setItem(r, 2, item);
    }
}

// Rounds the column edges instead of the widths, so the three always add up to the viewport. At
// 333 the edges are 167 and 233, giving 167, 66 and 100; rounding 50, 20 and 30 percent separately
// would give 167, 67 and 100, one pixel too wide.
void FrmVoltaris::fitColumns()
{
    const int width = tabulo1_->viewport()->width();
    const int first = qRound(width * 0.5);
    const int firstTwo = qRound(width * 0.7);
    tabulo1_->setColumnWidth(0, first);
    tabulo1_->setColumnWidth(1, firstTwo - first);
    tabulo1_->setColumnWidth(2, width - firstTwo);
}

void FrmVoltaris::cellClick(int row)
{
    // Looked up at each click and before the row is checked, so a missing reader is reported for
    // the header too.
    const QString reader = findPdfReader(state_.config.pdfReader);
    if (reader.isEmpty()) {
        mostraLettoreMancante();
        return;
    }
    // Drops the header's -1 and any row without an entry before sbarre is indexed.
    if (row < 0 || row >= state_.sbarre.size())
        return;
    const QString document = DocumentPath(state_.documents.pathPdf, state_.sbarre.at(row).filePdf);
    // Checked here so that a missing document gets a message with its path and no reader is
    // started for it.
    if (!IsExistingDocument(document)) {
        ShowMessage(state_.messaggi.mess(11) + u'\n' + document);
        return;
    }
    // The desktop's opener says only when it ends whether an application
    // took the document; without one, the window says what a missing reader says.
    const StartResult started = state_.config.pdfReader.isEmpty() ? StartOpener(reader, document, this,
                                                                                [this](bool foundNoApplication) {
                                                                                    // False needs no action here; only an opener that
                                                                                    // found no application leads to frmAcro.
                                                                                    if (foundNoApplication)
                                                                                        mostraLettoreMancante();
                                                                                })
                                                                  : StartReader(reader, document);
    // Covers a failed start of either kind; a started program is not waited for.
    if (!started.started)
        ShowMessage(ErrorTextB(started.number, started.description, QStringLiteral("Tabulo1_CellClick"),
                               ModuleKind::Form, QStringLiteral("frmVoltaris")));
}

void FrmVoltaris::mostraLettoreMancante()
{
    // exec returns only when the dialog is closed, so the local object lives long enough and is
    // gone before the window, its parent.
    FrmAcro dialog(state_, this);
    dialog.exec();
}

// The header's -1 is ignored, so it gets neither the hand nor a highlight.
void FrmVoltaris::mouseEnterRow(int row)
{
    if (row < 0)
        return;
    tabulo1_->viewport()->setCursor(Qt::PointingHandCursor);
    highlighted_ = row;
    // The highlight is not part of the grid's data, so nothing repaints by itself when it changes.
    tabulo1_->viewport()->update();
}

void FrmVoltaris::mouseLeaveRow(int row)
{
    tabulo1_->viewport()->unsetCursor();
    // Leaving a row that is not the highlighted one resets the pointer but keeps the highlight.
    if (highlighted_ == row) {
        highlighted_ = -1;
        tabulo1_->viewport()->update();
    }
}

// Turns a stream of positions into single leave and enter calls. Going from row 2 to row 3 calls
// mouseLeaveRow(2), then mouseEnterRow(3); further moves inside row 3 return at once, without
// repainting.
void FrmVoltaris::hoverOver(int row)
{
    if (row == hovered_)
        return;
    if (hovered_ != kNoRow)
        mouseLeaveRow(hovered_);
    hovered_ = row;
    if (row != kNoRow)
        mouseEnterRow(row);
}

bool FrmVoltaris::eventFilter(QObject* watched, QEvent* event)
{
    const bool header = watched == tabulo1_->horizontalHeader()->viewport();
    if (watched == tabulo1_->viewport() || header) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter: {
            if (header) {
                hoverOver(-1);
                break;
            }
            // Only a move is read for its position; for an Enter the pointer's global position is
            // mapped into the viewport.
            const QPoint pos = event->type() == QEvent::MouseMove
                                   ? static_cast<QMouseEvent*>(event)->position().toPoint()
                                   : tabulo1_->viewport()->mapFromGlobal(QCursor::pos());
            const int row = tabulo1_->rowAt(pos.y());
            // rowAt gives -1 below the last row, which would be mistaken for the header, so it
            // becomes kNoRow.
            hoverOver(row >= 0 ? row : kNoRow);
            break;
        }
        case QEvent::Leave: hoverOver(kNoRow); break;
        // Only the grid's own viewport counts, since fitColumns measures that one.
        case QEvent::Resize:
            if (!header)
                fitColumns();
            break;
        default: break;
        }
    }
    // The base returns false, so watched events still reach the grid and header; swallowing them
    // here would stop clicks and layout.
    return QWidget::eventFilter(watched, event);
}

}  // namespace lintor
