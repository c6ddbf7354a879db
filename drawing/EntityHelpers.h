#pragma once
// Questions about one entity of the active engine document, and changes to
// every entity of its active page. Entities are engine handles (from 1); a
// handle that names no entity answers type 0, layer "" and block "".

#include "core/VarGlob.h"

#include <QString>

#include <vector>

namespace tavix::Grafica {

// Entity kinds (cad::prop::EntKind) the program names.
namespace tipo {
inline constexpr int Linea = 22, Polilinea = 23, Cerchio = 24, Arco = 25, Arco2 = 26, Testo = 28, Blocco = 30,
                     Rettangolo = 34, QuotaLineare = 35, QuotaAngolare = 36, QuotaRadiale = 37, QuotaDiametrale = 38,
                     QuotaOrdinata = 39;
inline bool EQuota(int t)
{
    return t >= QuotaLineare && t <= QuotaOrdinata;
}
}  // namespace tipo

// Every entity of the active page, in walk order, taken before anything is changed.
std::vector<int> EntitaPagina();

int TipoEnt(int ent);
QString LayerOfEnt(int ent);
// The block a block insert shows; "" when the entity has no block.
QString NomeBloccoEnt(int ent);
// A block insert of a panel outline block: its name starts with "Pannello_" (case counts).
bool EBloccoPannello(int ent);

// Name, insertion point and box of a block insert. For a cut-out template
// (the first element of maschere with that block name) the box is the
// template's box turned by the insert's angle, relative to the insertion
// point; for any other block it is the insert's drawn box in drawing
// coordinates. The scale is not read: templates are placed at scale 1.
struct CaratteristicheBlocco {
    QString nome;
    double X = 0, Y = 0;
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
    int maschera = 0;  // the template's element of maschere, 0 for another block
};
CaratteristicheBlocco CarattBlocco(int ent, const Lista1<Maschera>& maschere);

// Page-wide operations on the active page; each works on the entities
// present when it is called.
void SpostaEntitaSuPag(int pagina);
void CambiaLayerEntita(const QString& layer);
void EsplodeTuttiIBlocchi();
void SelezionaPerLayer(const QString& layer);

void SetLayActiveByName(const QString& layer);
// Deletes every block definition of the active document.
void CancellaTuttiIBlocchi();

}  // namespace tavix::Grafica
