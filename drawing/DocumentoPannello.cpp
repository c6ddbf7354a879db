/*
 * Copies cabinet and panel values between a document and a separate geometry; Doppia needs its own
 * assignment, as the base-class copy misses it.
 */
#include "drawing/DocumentoPannello.h"

namespace tavix::Grafica {

GeometriaPannello GeometriaDi(const DocumentoPannello& d)
{
    GeometriaPannello g;
    static_cast<ArmadioPannello&>(g) = d;
    g.Doppia = d.Zona.Doppia;
    return g;
}

void ImpostaGeometria(DocumentoPannello& d, const GeometriaPannello& g)
{
    static_cast<ArmadioPannello&>(d) = g;
    d.Zona.Doppia = g.Doppia;
}

}  // namespace tavix::Grafica
