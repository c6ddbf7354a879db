/*
 * Builds the small pieces that the dispatch dialogs place at their bottom edge. The widgets belong
 * to the parent given, while the caller fits them into its own layout.
 */
#include "battery/dispatch/DialogWidgets.h"

#include "core/Messages.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace tavix::dispatch {

QFrame* Separatore(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QHBoxLayout* RigaOkAnnulla(QWidget* parent, QPushButton*& cmdOk, QPushButton*& cmdAnnulla)
{
    cmdOk = new QPushButton(parent);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    SetMsg(cmdOk, 8);
    cmdOk->setDefault(true);
    cmdAnnulla = new QPushButton(parent);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    SetMsg(cmdAnnulla, 9);
    // The row has no parent yet: the caller must add it to a layout, which then owns it.
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(cmdOk);
    riga->addWidget(cmdAnnulla);
    return riga;
}

}  // namespace tavix::dispatch
