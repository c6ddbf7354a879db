#pragma once
// The cut-out template block of a model: the model's rows of GraficaModelli
// turned into the entities of one engine block named "Mask_" + the model id,
// with the box that the usable-zone tests use.
//
// The box is in the model's own coordinates (the block's base point is the
// model's 0,0), starts at 0,0 so that it always holds the insertion point,
// and covers lines, polylines (their vertices), circles, arcs (the whole
// circle) and rectangles (their turned corners). Texts and dimensions do not
// count. Polyline corners rounded with a radius (kinds 7 and 8) stay inside
// the corner they round, so the vertices bound them too.

#include "drawing/ModelTable.h"

#include <QString>

#include <memory>
#include <vector>

namespace tavix::db {
class Database;
}

namespace tavix::panel {

using Grafica::RigaGrafica;

// One entity of the template, with its engine arguments in the order the
// engine takes them.
struct EntitaMaschera {
    enum class Tipo {
        Linea,
        Polilinea,
        Cerchio,
        Arco,
        Testo,
        Rettangolo,
        QuotaOriz,
        QuotaVer,
        QuotaPar,
        QuotaAng,
        QuotaRad,
        QuotaDiam,
        QuotaOrd
    };
    Tipo tipo = Tipo::Linea;
    std::vector<double> arg;  // Linea: x1 y1 x2 y2; Cerchio: xc yc r; Arco: xc yc r a1 a2 (degrees);
                              // Testo: x y; Rettangolo: xc yc w h angle(degrees) radius;
                              // quotas: as the engine call takes them (QuotaOrd: x y xText yText)
    // Polyline.
    struct Vertice {
        double x = 0, y = 0, r = 0;
    };
    std::vector<Vertice> vertici;
    int tipoPolilinea = 0;  // engine polyline kind (Iparam3); 7 and 8 take vertex radii
    bool chiusa = false;
    double raggio = 0;  // kind 7: the polyline's radius (cad::prop::PolyRadius)
    // Text: engine text parameters 1 (alignment), 2 (height), 4, 3, set in that order.
    double allineamento = 0, altezza = 0, param4 = 0, param3 = 0;
    QString testo;
    bool ordinataY = false;  // ordinate dimension flag
    // Header of every entity.
    bool haColore = false;
    int colore = 0;
    int idStileLinea = 0;
};

struct FormaMaschera {
    std::vector<EntitaMaschera> entita;  // in row order
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;
};

// The start and end angles, in degrees, that the engine receives for an arc
// stored with start angle a and signed sweep d (radians): each angle beyond
// pi is brought back once by 2 pi, and a clockwise sweep swaps them.
void AngoliArco(double a, double d, double& primo, double& secondo);

// The template of a model's rows, in the order given. Vertex rows of a
// polyline (iparam4 >= 0) are taken by their header, ascending iparam4; a
// linear dimension of an unknown sub-kind and rows of other kinds give no
// entity.
FormaMaschera buildTemplate(const std::vector<RigaGrafica>& righe);

using Grafica::LeggiRigheModello;

}  // namespace tavix::panel
