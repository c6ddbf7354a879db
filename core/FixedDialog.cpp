#include "core/FixedDialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QFontMetrics>

namespace tavix {

namespace {

// Room on the frame beside the title: the icon, the close button and the
// window manager's margins.
constexpr int kMarginiTitolo = 120;

}  // namespace

int LarghezzaTitolo(const QDialog* dialog)
{
    // Window managers commonly set titles in bold.
    QFont f = dialog->font();
    f.setBold(true);
    return QFontMetrics(f).horizontalAdvance(dialog->windowTitle()) + kMarginiTitolo;
}

void DialogoFisso(QDialog* dialog)
{
    const bool visibile = dialog->isVisible();
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout())) {
        // The strut widens the layout's own size, which fixes the dialog's.
        if (box->direction() == QBoxLayout::TopToBottom || box->direction() == QBoxLayout::BottomToTop)
            box->addStrut(LarghezzaTitolo(dialog));
        box->setSizeConstraint(QLayout::SetFixedSize);
    } else {
        dialog->setMinimumWidth(LarghezzaTitolo(dialog));
    }
    if (visibile)
        dialog->show();
}

}  // namespace tavix
