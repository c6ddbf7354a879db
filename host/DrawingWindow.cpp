#include "host/DrawingWindow.h"

#include <QCloseEvent>
#include <QMenu>

namespace tavix {

DrawingWindow::DrawingWindow(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

QMenu* DrawingWindow::addMenu(const QString& title)
{
    auto* menu = new QMenu(title, this);
    menus_.append(menu);
    return menu;
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    if (!queryUnload()) {
        event->ignore();
        return;
    }
    event->accept();
    emit unloaded();
}

} // namespace tavix
