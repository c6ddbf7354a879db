#include "core/FileDialogs.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace tavix {

namespace {

// The columns of Qt's file list.
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 3;

// Qt writes a file's size and date in the system's locale, which need not
// be the program's language: here both are written in the default locale.
// The dates spell the month, so that they read the same in every language.
class LocaleColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != kSizeColumn && index.column() != kDateColumn))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QLocale locale;
        if (index.column() == kDateColumn) {
            const QDateTime when = files->lastModified(source);
            return when.isValid() ? locale.toString(when, QStringLiteral("d MMM yyyy HH:mm")) : QString();
        }
        // Folders have no size: Qt's own (empty) text stays.
        if (files->isDir(source))
            return QIdentityProxyModel::data(index, role);
        return locale.formattedDataSize(files->size(source));
    }
};

// Makes the size, type and date columns as wide as their texts and gives
// the name column the rest of the list's width.
void fitColumns(QTreeView* list)
{
    if (!list->isVisible())
        return;
    QHeaderView* header = list->header();
    int others = 0;
    for (int c = 1; c < header->count(); ++c) {
        if (header->isSectionHidden(c))
            continue;
        list->resizeColumnToContents(c);
        others += header->sectionSize(c);
    }
    header->resizeSection(0, std::max(list->viewport()->width() - others, header->sectionSizeHint(0)));
}

// Fits the columns once the events of the moment have run, whenever the
// dialog shows, another folder is shown or the list's texts change (a
// folder's list and its files' kinds arrive from another thread, a folder
// already read comes back from the cache without a new read).
class ColumnFitter : public QObject {
public:
    ColumnFitter(QFileDialog& dialog, QTreeView* list) : QObject(&dialog)
    {
        later_.setSingleShot(true);
        later_.setInterval(0);
        connect(&later_, &QTimer::timeout, list, [list] { fitColumns(list); });
        dialog.installEventFilter(this);
        connect(&dialog, &QFileDialog::directoryEntered, this, &ColumnFitter::fitLater);
        const QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::dataChanged, this, &ColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ColumnFitter::fitLater);
        connect(model, &QAbstractItemModel::modelReset, this, &ColumnFitter::fitLater);
    }

    void fitLater() { later_.start(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            fitLater();
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer later_;
};

}  // namespace

void PrepareFileDialog(QFileDialog& dialog)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setProxyModel(new LocaleColumns(&dialog));

    const QWidget* parent = dialog.parentWidget();
    if (const QScreen* screen = parent ? parent->screen() : dialog.screen()) {
        const QSize room = screen->availableSize() * 9 / 10;
        dialog.resize(QSize(kFileDialogWidth, kFileDialogHeight).boundedTo(room));
    } else {
        dialog.resize(kFileDialogWidth, kFileDialogHeight);
    }

    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView")); list && list->model())
        new ColumnFitter(dialog, list);
}

}  // namespace tavix
