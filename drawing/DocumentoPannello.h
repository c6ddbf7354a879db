#pragma once
// The panel window's document: the engine drawing with its file and unsaved
// changes, the cabinet and panel it shows, its usable zone and origin, the
// cut-out templates placed in it, the line styles of its engine document
// and the job data. The panel window owns one and hands it to what works on
// it: its handler, the zone checks, the move driver, the template command
// and the drawing and companion files.

#include "core/GeometriaPannello.h"
#include "core/VarGlob.h"
#include "drawing/Documento.h"
#include "geometry/UsableZone.h"

namespace tavix::Grafica {

struct DocumentoPannello : Documento, ArmadioPannello {
    // The cabinet and the panel come from ArmadioPannello; whether the panel
    // has two zones is the zone's Doppia.

    // The usable zone in drawing coordinates, and the origin: its choice
    // (0..5) and the offsets by which the drawing is shifted.
    Georut::Zona Zona;
    int Origine = 0;
    double OrigineX = 0, OrigineY = 0;

    // The cut-out templates of the drawing (1..size()), and the line styles
    // of its engine document.
    Lista1<Maschera> Maschere;
    Lista1<StileLinea> StiliLinee;

    // The job data saved with the panel.
    DatiLavoro Lavoro;
};

// The cabinet and panel the document shows, Doppia from its zone.
GeometriaPannello GeometriaDi(const DocumentoPannello& documento);

// Gives the document another cabinet and panel, Doppia into its zone; the
// zone's limits, the origin and everything else stay.
void ImpostaGeometria(DocumentoPannello& documento, const GeometriaPannello& geometria);

}  // namespace tavix::Grafica
