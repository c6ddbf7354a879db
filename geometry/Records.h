#pragma once
// The records the outline and zone routines work on: a placed cut-out
// template with its box, a base figure of a model, and a figure's outline.

#include <QString>

#include <vector>

namespace tavix {

// A cut-out template placed in the open panel.
struct Maschera {
    QString NomeBlocco;                             // "Mask_" + model id
    int IndBlocco = 0;                              // engine block index
    int IndModello = 0;                             // model id
    double Xmin = 0, Ymin = 0, Xmax = 0, Ymax = 0;  // box relative to the insertion point
};

// One base figure of the model being edited.
struct Primitiva {
    int Tipo =
        0;  // 1 circle, 2 rectangle, 3 rounded rectangle, 4 chamfered rectangle, 5 trapezoid, 6 rounded trapezoid
    double Xc = 0, Yc = 0, Diam = 0, B = 0, B1 = 0, H = 0, Rsm = 0;
    int EntIns = 0;  // engine entity of the insert that shows the figure
};

// The outline of one base figure as a list of sides (1-based like the lists).
struct Poligono {
    int NLati = 0;
    std::vector<double> X1, Y1, X2, Y2;  // element 0 unused
    std::vector<int> TipoLato;           // 1 straight, 3 chord of an arc, -1 deleted
    int IPrimitiva = 0;
};

}  // namespace tavix
