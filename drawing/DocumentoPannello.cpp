#include "drawing/DocumentoPannello.h"

namespace tavix::Grafica {

GeometriaPannello GeometriaDi(const DocumentoPannello& d)
{
    GeometriaPannello g;
    g.iSerie = d.iSerie;
    g.Larmadio = d.Larmadio;
    g.Parmadio = d.Parmadio;
    g.Harmadio = d.Harmadio;
    g.IDpann = d.IDpann;
    g.LatoApertura = d.LatoApertura;
    g.TipoManiglia = d.TipoManiglia;
    g.DescrPannello = d.DescrPannello;
    g.SuffissoFile = d.SuffissoFile;
    g.Lpann = d.Lpann;
    g.Hpann = d.Hpann;
    g.lut = d.lut;
    g.hut = d.hut;
    g.Lut1 = d.Lut1;
    g.Lut2 = d.Lut2;
    g.SpazioSotto = d.SpazioSotto;
    g.SpazioSopra = d.SpazioSopra;
    g.Spaziosx = d.Spaziosx;
    g.Spaziodx = d.Spaziodx;
    g.spazioint = d.spazioint;
    g.Doppia = d.Zona.Doppia;
    return g;
}

void ImpostaGeometria(DocumentoPannello& d, const GeometriaPannello& g)
{
    d.iSerie = g.iSerie;
    d.Larmadio = g.Larmadio;
    d.Parmadio = g.Parmadio;
    d.Harmadio = g.Harmadio;
    d.IDpann = g.IDpann;
    d.LatoApertura = g.LatoApertura;
    d.TipoManiglia = g.TipoManiglia;
    d.DescrPannello = g.DescrPannello;
    d.SuffissoFile = g.SuffissoFile;
    d.Lpann = g.Lpann;
    d.Hpann = g.Hpann;
    d.lut = g.lut;
    d.hut = g.hut;
    d.Lut1 = g.Lut1;
    d.Lut2 = g.Lut2;
    d.SpazioSotto = g.SpazioSotto;
    d.SpazioSopra = g.SpazioSopra;
    d.Spaziosx = g.Spaziosx;
    d.Spaziodx = g.Spaziodx;
    d.spazioint = g.spazioint;
    d.Zona.Doppia = g.Doppia;
}

}  // namespace tavix::Grafica
