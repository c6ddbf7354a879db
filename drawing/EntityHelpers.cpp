/*
 * Answers questions about entities of the engine's active document and changes those of its active
 * page, through the engine's numbered properties. The page-wide operations loop over the finished
 * list from EntitaPagina, so their changes cannot disturb the engine's walk. Layer names go
 * through IndiceLayer first, and an unknown one is reported and changes nothing. The questions
 * about one entity rely on TipoEnt to stop invalid handles before other properties are read.
 */
#include "drawing/EntityHelpers.h"

#include "drawing/Report.h"
#include "geometry/Rotation.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <algorithm>

namespace tavix::Grafica {

namespace {

// The layer's index, or -1 after reporting an unknown name.
int IndiceLayer(const QString& layer, const char* procedura)
{
    // An empty name is not passed to the engine: it counts as unknown and is reported.
    const int i = layer.isEmpty() ? -1 : vlLayerIndex(layer, 0);
    if (i < 0)
        Segnala(procedura, errgrafica::NonTrovato, QStringLiteral("The drawing has no layer \"%1\"").arg(layer));
    return i;
}

}  // namespace

std::vector<int> EntitaPagina()
{
    std::vector<int> out;
    // 6 starts the walk and 7 continues it until a negative handle. The engine keeps the position,
    // so the loop does nothing but collect.
    for (int e = vlGetEntity(6, 0, 0); e >= 0; e = vlGetEntity(7, 0, 0))
        out.push_back(e);
    return out;
}

int TipoEnt(int ent)
{
    if (!vlEntValid(ent))
        return 0;
    const int t = vlPropGetInt(cad::prop::EntKind, ent);
    // A negative answer becomes 0, so callers have a single value for "no entity".
    return t < 0 ? 0 : t;
}

QString LayerOfEnt(int ent)
{
    if (TipoEnt(ent) == 0)
        return QString();
    const int layer = vlPropGetInt(cad::prop::EntLayer, ent);
    QString nome;
    if (layer >= 0)
        vlPropGet(cad::prop::LayerName, layer, nome);
    return nome;
}

QString NomeBloccoEnt(int ent)
{
    if (TipoEnt(ent) != tipo::Blocco)
        return QString();
    const int blocco = vlPropGetInt(cad::prop::InsertBlock, ent);
    QString nome;
    if (blocco >= 0)
        vlPropGet(cad::prop::BlockName, blocco, nome);
    return nome;
}

bool EBloccoPannello(int ent)
{
    return TipoEnt(ent) == tipo::Blocco && NomeBloccoEnt(ent).startsWith(QLatin1String("Pannello_"), Qt::CaseSensitive);
}

CaratteristicheBlocco CarattBlocco(int ent, const Lista1<Maschera>& maschere)
{
    CaratteristicheBlocco c;
    c.nome = NomeBloccoEnt(ent);
    if (TipoEnt(ent) != tipo::Blocco)
        return c;
    c.X = vlPropGetDbl(cad::prop::InsertX, ent);
    c.Y = vlPropGetDbl(cad::prop::InsertY, ent);
    for (int i = 1; i <= maschere.size(); ++i) {
        // The comparison minds case, and the first match wins. Elements count from 1, which leaves
        // 0 free to mean no template.
        if (maschere[i].NomeBlocco == c.nome) {
            c.maschera = i;
            break;
        }
    }
    if (c.maschera == 0) {
        c.Xmin = vlPropGetDbl(cad::prop::EntBoxMinX, ent);
        c.Ymin = vlPropGetDbl(cad::prop::EntBoxMinY, ent);
        c.Xmax = vlPropGetDbl(cad::prop::EntBoxMaxX, ent);
        c.Ymax = vlPropGetDbl(cad::prop::EntBoxMaxY, ent);
        return c;
    }
    const Maschera& m = maschere[c.maschera];
    // Turning all four corners keeps the box right at any angle: a template 10 wide and 4 high,
    // turned by 90 degrees, gives a box 4 wide and 10 high.
    const auto corners = Georut::TurnedCorners(Georut::Rotation::degrees(vlPropGetDbl(cad::prop::InsertAngle, ent)),
                                               m.Xmin, m.Ymin, m.Xmax, m.Ymax);
    // Starts from a real corner, not from 0, because the box need not contain the insertion point.
    c.Xmin = c.Xmax = corners[0].x;
    c.Ymin = c.Ymax = corners[0].y;
    for (const auto& p : corners) {
        c.Xmin = std::min(c.Xmin, p.x);
        c.Xmax = std::max(c.Xmax, p.x);
        c.Ymin = std::min(c.Ymin, p.y);
        c.Ymax = std::max(c.Ymax, p.y);
    }
    return c;
}

void SpostaEntitaSuPag(int pagina)
{
    for (int e : EntitaPagina())
        vlPropPutInt(cad::prop::EntPage, e, pagina);
    vlUpdate();
}

void CambiaLayerEntita(const QString& layer)
{
    const int i = IndiceLayer(layer, "CambiaLayerEntita");
    if (i < 0)
        return;
    for (int e : EntitaPagina())
        vlPropPutInt(cad::prop::EntLayer, e, i);
    vlUpdate();
}

// Inserts that come out of an exploded block are not in the list taken beforehand, so this loop
// does not explode them in turn.
void EsplodeTuttiIBlocchi()
{
    for (int e : EntitaPagina())
        if (TipoEnt(e) == tipo::Blocco)
            vlExplode(e);
}

// Does not clear an earlier selection itself.
void SelezionaPerLayer(const QString& layer)
{
    const int i = IndiceLayer(layer, "SelezionaPerLayer");
    if (i < 0)
        return;
    for (int e : EntitaPagina())
        if (vlPropGetInt(cad::prop::EntLayer, e) == i)
            vlSelect(-1, e);
}

void SetLayActiveByName(const QString& layer)
{
    const int i = IndiceLayer(layer, "SetLayActiveByName");
    if (i >= 0)
        vlLayerActive(i);
}

// The count taken at the start limits the loop. It stops at the first refusal, since block 0 would
// stay first and be tried again; the blocks after it then remain.
void CancellaTuttiIBlocchi()
{
    // Deleting closes up the numbering: always delete the first block.
    for (int n = vlBlockCount(); n > 0; --n)
        if (!vlBlockDelete(0))
            break;
}

}  // namespace tavix::Grafica
