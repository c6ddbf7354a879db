/*
 * Creates widgets for dialogs, owned by the window passed in and given object names by which they
 * can be found. The caller connects the buttons and must add the returned row to a layout, since
 * the row has no parent until then.
 */
#include "drawing/move/ParteDialogo.h"

#include "core/Messages.h"
#include "numeric_entry/MyText.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace tavix::Grafica {

QHBoxLayout* BottoniOkAnnulla(QWidget* dialogo, QPushButton*& ok, QPushButton*& annulla)
{
    ok = new QPushButton(dialogo);
    ok->setObjectName(QStringLiteral("cmdOk"));
    SetMsg(ok, 8);
    ok->setDefault(true);
    annulla = new QPushButton(dialogo);
    annulla->setObjectName(QStringLiteral("cmdAnnulla"));
    SetMsg(annulla, 9);
    auto* riga = new QHBoxLayout;
    riga->addStretch();
    riga->addWidget(ok);
    riga->addWidget(annulla);
    return riga;
}

kelvo::MyText* CasellaNumero(QWidget* parent, const char* nome, int larghezzaMinima)
{
    auto* t = new kelvo::MyText(parent);
    t->setObjectName(QLatin1String(nome));
    t->setMinimumWidth(larghezzaMinima);
    return t;
}

}  // namespace tavix::Grafica
