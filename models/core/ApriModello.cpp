/*
 * Replaces what the editor's document holds with a stored model chosen by the user. The open
 * settles unsaved changes, runs the installed or default chooser and reads the model before it
 * clears anything, so a cancel or a missing model leaves the drawing in place. It then draws the
 * figures on page 0 and the stored drawing on page 1, or generates the outline when none is
 * stored. The document's flags and the window's commands are set last.
 */
#include "models/core/ApriModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Seams.h"
#include "drawing/EntityHelpers.h"
#include "host/MessageBoxes.h"
#include "models/core/DisegnoModello.h"
#include "models/core/DocumentoModello.h"
#include "models/core/Figure.h"
#include "models/core/FinestraModelli.h"
#include "models/core/Profilo.h"
#include "models/core/SalvaModello.h"
#include "models/core/TabelleModelli.h"
#include "panel/templates/ComandoMaschera.h"
#include "panel/templates/frmCaricaModello.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

namespace tavix::modelli {

namespace {

bool sceltaPredefinita(QWidget* parent, panel::SceltaModello& s)
{
    panel::frmCaricaModello f(parent);
    f.IndModello = s.IndModello;
    f.Marca = s.Marca;
    f.exec();
    if (!f.Ok)
        return false;
    // Copied back after an OK only, so a cancelled dialog leaves s as the caller filled it.
    s.IndModello = f.IndModello;
    s.Marca = f.Marca;
    s.Descr = f.Descr;
    return true;
}

Seam<SceltaModelloDialogo>& sceltaInstallata()
{
    // A local static is built at first use, so it does not depend on the initialization order of
    // other files.
    static Seam<SceltaModelloDialogo> s;
    return s;
}

bool scelta(QWidget* parent, panel::SceltaModello& s)
{
    const SceltaModelloDialogo& f = sceltaInstallata().get();
    // An empty function means no chooser is installed, and the default dialog runs.
    return f ? f(parent, s) : sceltaPredefinita(parent, s);
}

void cancellaPagina(int pagina)
{
    // EntitaPagina() takes no page number, so the page is made active first. It stays active
    // afterwards, and callers rely on that.
    vlPageActive(0, pagina);
    for (int ent : Grafica::EntitaPagina())
        vlErase(ent);
}

// Whether any figure makes an outline of its own (kinds 1-6).
bool haFigureConProfilo(const DocumentoModello& documento)
{
    for (int i = 1; i <= documento.Primitive.size(); ++i)
        if (documento.Primitive[i].Tipo >= 1 && documento.Primitive[i].Tipo <= 6)
            return true;
    return false;
}

}  // namespace

void SetSceltaModello(SceltaModelloDialogo s)
{
    sceltaInstallata().install(std::move(s));
}

void mnuFileOpen_Click(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent)
{
    // Declared outside the try, so it also covers the failure handler and the closing steps.
    const Grafica::SulDocumento attivo(documento);
    // Past the try one of these is set: aperto after a complete open, errore after a Failure. The
    // early returns skip the closing steps altogether.
    bool aperto = false, errore = false;
    try {
        if (!ModificheSalvate(documento, finestra, parent))
            return;

        panel::SceltaModello scelto;
        scelto.IndModello = documento.IDCorrente;
        scelto.Marca = documento.MarcaCorrente;
        if (!scelta(parent, scelto))
            return;
        documento.MarcaCorrente = scelto.Marca;
        documento.IDCorrente = scelto.IndModello;

        const ModelloLetto m = LeggiModello(DbModelli(), documento.TabellaModelli, documento.IDCorrente);
        if (!m.trovato) {
            documento.IDCorrente = 0;
            documento.DescrCorrente.clear();
            documento.modelloMostrato = false;
            return;
        }
        documento.DescrCorrente = m.descrizione;
        if (finestra)
            finestra->impostaTitolo(Mess(46) + QLatin1Char(':') + documento.DescrCorrente);
        // Cleared before the pages are touched, so a failure halfway leaves it false.
        documento.modelloMostrato = false;

        bool generare = false;
        {
            Grafica::Disegnando sospese(documento);
            documento.Primitive.clear();
            // Page 0 is cleared last because the figures are drawn on the page left active. The
            // blocks go after both pages are empty, when no figure's insert uses them any more.
            cancellaPagina(1);
            cancellaPagina(0);
            Grafica::CancellaTuttiIBlocchi();
            // Figures go on the generated layer: on "0" they would take grip
            // drags the figure list does not follow.
            Grafica::SetLayActiveByName(QStringLiteral("ModelliGenerati"));
            for (const Primitiva& p : m.figure) {
                documento.Primitive.push_back(p);
                // The list counts from 1, so after the push its size is the new figure's index.
                DisegnaPrimitiva(documento, documento.Primitive.size());
            }
            // Clears page 1 again and makes it active for the stored drawing.
            cancellaPagina(1);
        }
        {
            Grafica::Disegnando sospese(documento);
            generare = LeggiModelloGrafico(documento.StiliLinee, documento.IDCorrente);
            // With stored rows and only a figure of kind 7, the entities move to layer "0". One
            // figure of kind 3 is enough to leave them, since regeneration makes the outline anew.
            if (!generare && !haFigureConProfilo(documento)) {
                // Nothing would regenerate this outline: keep it off the
                // layer every regeneration erases.
                const int zero = vlLayerIndex(QStringLiteral("0"), 0);
                for (int ent : Grafica::EntitaPagina())
                    if (Grafica::LayerOfEnt(ent) == QLatin1String("ModelliGenerati"))
                        vlPropPutInt(cad::prop::EntLayer, ent, zero);
                vlUpdate();
            }
        }
        if (generare)
            RigeneraProfilo(documento, nullptr);
        vlExecute(cad::cmd::ZoomAll);
        aperto = true;
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmModello.mnuFileOpen_Click"), e);
        errore = true;
    }
    documento.SospendiModifiche = false;
    if (aperto) {
        documento.Modificato = false;
        documento.modelloMostrato = true;
    }
    if (finestra && (aperto || errore)) {
        // Deleting is enabled only for ids from PrimoIDPersonale up; copying is enabled in either
        // case, even after a failure.
        finestra->abilitaComandi(true, documento.IDCorrente >= PrimoIDPersonale);
        finestra->mostraPaginaAttiva();
    }
}

}  // namespace tavix::modelli
