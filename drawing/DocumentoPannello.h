#pragma once
// The panel window's document: the engine drawing with its file and unsaved
// changes, the cabinet and panel it shows, its usable zone and origin, the
// cut-out templates placed in it and the line styles of its engine
// document. The panel window owns one and hands it to what works on it:
// its handler, the zone checks, the move driver, the template command and
// the drawing and companion files.

#include "core/GeometriaPannello.h"
#include "core/VarGlob.h"
#include "drawing/Documento.h"
#include "geometry/UsableZone.h"

namespace tavix::Grafica {

struct DocumentoPannello : Documento {
    // The cabinet (see GeometriaPannello).
    int iSerie = 0;
    double Larmadio = 0, Parmadio = 0, Harmadio = 0;

    // The panel (see GeometriaPannello); whether it has two zones is the
    // zone's Doppia.
    int IDpann = 0, LatoApertura = 0, TipoManiglia = 0;
    QString DescrPannello, SuffissoFile;
    double Lpann = 0, Hpann = 0, lut = 0, hut = 0, Lut1 = 0, Lut2 = 0;
    double SpazioSotto = 0, SpazioSopra = 0, Spaziosx = 0, Spaziodx = 0, spazioint = 0;

    // The usable zone in drawing coordinates, and the origin: its choice
    // (0..5) and the offsets by which the drawing is shifted.
    Georut::Zona Zona;
    int Origine = 0;
    double OrigineX = 0, OrigineY = 0;

    // The cut-out templates of the drawing (1..size()), and the line styles
    // of its engine document.
    Lista1<Maschera> Maschere;
    Lista1<StileLinea> StiliLinee;
};

// The cabinet and panel the document shows, Doppia from its zone.
GeometriaPannello GeometriaDi(const DocumentoPannello& documento);

// Gives the document another cabinet and panel, Doppia into its zone; the
// zone's limits, the origin and everything else stay.
void ImpostaGeometria(DocumentoPannello& documento, const GeometriaPannello& geometria);

}  // namespace tavix::Grafica
