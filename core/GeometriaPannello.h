#pragma once
// The cabinet and the panel chosen in the catalogue: what a new panel window
// is drawn from. The catalogue gives it as a value, the main window hands it
// to the new panel window, and the panel window's own New takes a new one.

#include <QString>

namespace tavix {

// The cabinet and the panel, as a panel document keeps them too.
struct ArmadioPannello {
    // The cabinet: its series and its width, depth and height.
    int iSerie = 0;
    double Larmadio = 0, Parmadio = 0, Harmadio = 0;

    // The panel: its kind, door side and handle layout, description and
    // file-name suffix, size, usable width and height (lut, hut; Lut1 and
    // Lut2 for the two zones of kind 1), margins and the gap between zones.
    int IDpann = 0, LatoApertura = 0, TipoManiglia = 0;
    QString DescrPannello, SuffissoFile;
    double Lpann = 0, Hpann = 0, lut = 0, hut = 0, Lut1 = 0, Lut2 = 0;
    double SpazioSotto = 0, SpazioSopra = 0, Spaziosx = 0, Spaziodx = 0, spazioint = 0;
};

// With whether the panel has two usable zones, which a panel document keeps
// in its zone.
struct GeometriaPannello : ArmadioPannello {
    bool Doppia = false;
};

}  // namespace tavix
