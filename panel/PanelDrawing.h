#pragma once
// The panel drawing as an engine-neutral list of steps, the usable zone it
// computes, the origin offsets and the zone rebuild from a drawing's lines.
// Pure: the adapter in PanelEngine replays the steps into the engine and
// feeds the rebuild from the engine's entities.

#include "geometry/UsableZone.h"
#include "panel/CatalogueRules.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavix::panel {

// The usable zone in drawing coordinates.
using Georut::Zona;

// Fixed names of the panel drawing.
namespace nomi {
inline const QString LayerPanel = QStringLiteral("Panel");
inline const QString LayerText = QStringLiteral("Text");
inline const QString LayerDimensions = QStringLiteral("Dimensions");
inline const QString LayerProprieta = QStringLiteral("Proprieta");
inline const QString Maniglia = QStringLiteral("Maniglia");
inline const QString ManigliaCasse = QStringLiteral("ManigliaCasse");
inline const QString Tratteggio = QStringLiteral("TratteggioFitto");
inline const QString TratteggioDef = QStringLiteral("45, 0, 0, 0, 2.0");
inline QString BloccoPannello(int idPann)
{
    return QStringLiteral("Pannello_") + QString::number(idPann);
}
}  // namespace nomi

inline constexpr unsigned kColorePanel = 0x80FF0000u;
inline constexpr unsigned kColoreMessaggi = 0x800000FFu;
inline constexpr unsigned kColoreProprieta = 0x80000000u;

// One step of the drawing, replayed in order.
struct Passo {
    enum class Tipo {
        LayerAdd,      // nome, widthFactor × the noted layer width, colore; becomes current
        LayerActive,   // the layer nome becomes current
        LayerRestore,  // the layer noted at the start becomes current
        ZoneStyle,     // the line style whose STline id is 4 becomes current
        StyleRestore,  // the line style noted at the start becomes current
        BlockBegin,
        BlockEnd,     // nome, base point (x1, y1)
        Insert,       // the block just defined, at (x1, y1), angle 0, scale 1
        Line,         // (x1, y1)-(x2, y2)
        HatchedRect,  // centred at (x1, y1), w × h, hatched when the hatch style exists
        DimHor,       // (x1, y1)-(x2, y2), dimension line at pos
        DimVer,
        TextHeight,    // pos = height of the texts that follow
        Text,          // align, testo at (x1, y1) (see posE), colore when hasColore
        PropertyText,  // the property text: align 1, on "Proprieta", colour, height 20
        ZoomAll,       // update, redraw, zoom to the whole drawing
    };
    Tipo tipo;
    QString nome;  // layer, block or text
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, w = 0, h = 0, pos = 0;
    double widthFactor = 1;
    unsigned colore = 0;
    bool hasColore = false;
    int align = 0;
    // Texts placed from the drawn extents E = ((left+right)/2, top+100):
    // 1 at E, 2 at (E.x, y1); 0 at (x1, y1).
    int posE = 0;
};

// Message texts the drawing uses, by number.
using TestoMessaggio = QString (*)(int);

struct PanelDrawingPlan {
    std::vector<Passo> passi;
    Zona zona;
};

// The drawing of a panel at the origin offsets (ox, oy). `zonaPrima` gives
// X3 and X4 for a one-zone panel, which keeps them.
PanelDrawingPlan buildPanelDrawing(const PanelGeometry& g, double ox, double oy, const Zona& zonaPrima,
                                   TestoMessaggio mess);

// The zone alone (the same rules).
Zona zonaPannello(const PanelGeometry& g, double ox, double oy, const Zona& zonaPrima);

// Handle insert points (panel coordinates minus the offsets).
struct PuntoManiglia {
    double x, y;
};
std::vector<PuntoManiglia> puntiManiglia(int idPann, double W, double H, int lato, bool doppia, int tipoManiglia,
                                         double ox, double oy);

// Origin offsets of Table "origins": none for a value outside 0..5.
struct Offset {
    double x = 0, y = 0;
};
std::optional<Offset> originOffsets(int origine, double W, double H);
// The origin choice whose offsets are (ox, oy) on a W × H panel, if any.
std::optional<int> origineDaOffset(double ox, double oy, double W, double H);

// What the zone rebuild needs of one entity of the page.
struct EntitaRiassunto {
    enum class Tipo { Line, Insert, Other } tipo = Tipo::Other;
    QString layer;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line end points; insert point in x1, y1
    QString blocco;                         // insert's block name
    double larghezza = 0, altezza = 0;      // insert's block width and height
};

struct Ricostruzione {
    Zona zona;
    std::optional<bool> doppia;          // set when there were vertical zone lines
    std::optional<double> Lpann, Hpann;  // from the last outline insert
    std::optional<int> IDpann;
    std::optional<Offset> origine;  // the outline insert's point, negated
};

// The zone rebuild. `hpann` is the panel height to use when the drawing has
// no horizontal zone line and no outline insert tells another.
Ricostruzione rebuildZone(const std::vector<EntitaRiassunto>& entita, double hpann);

// The entities a replayed plan leaves on the page (outline insert, zone lines,
// handle inserts, ...), as the rebuild sees them: for tests and previews.
std::vector<EntitaRiassunto> riassunto(const PanelDrawingPlan& piano);

}  // namespace tavix::panel
