#include "models/core/ApriModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "host/MessageBoxes.h"
#include "models/core/DisegnoModello.h"
#include "models/core/EditorModelli.h"
#include "models/core/Figure.h"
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
    s.IndModello = f.IndModello;
    s.Marca = f.Marca;
    s.Descr = f.Descr;
    return true;
}

SceltaModelloDialogo& scelta()
{
    static SceltaModelloDialogo s = sceltaPredefinita;
    return s;
}

void cancellaPagina(int pagina)
{
    vlPageActive(0, pagina);
    for (int ent : Grafica::EntitaPagina())
        vlErase(ent);
}

// Whether any figure makes an outline of its own (kinds 1-6).
bool haFigureConProfilo()
{
    const VarGlob& g = Glob();
    for (int i = 1; i <= g.Primitive.size(); ++i)
        if (g.Primitive[i].Tipo >= 1 && g.Primitive[i].Tipo <= 6)
            return true;
    return false;
}

}  // namespace

void SetSceltaModello(SceltaModelloDialogo s)
{
    scelta() = s ? std::move(s) : SceltaModelloDialogo(sceltaPredefinita);
}

void mnuFileOpen_Click(FinestraModelli* finestra, QWidget* parent)
{
    VarGlob& g = Glob();
    StatoEditor& s = Editor();
    bool aperto = false, errore = false;
    try {
        if (!ModificheSalvate(finestra, parent))
            return;

        panel::SceltaModello scelto;
        scelto.IndModello = s.IDCorrente;
        scelto.Marca = s.MarcaCorrente;
        if (!scelta()(parent, scelto))
            return;
        s.MarcaCorrente = scelto.Marca;
        s.IDCorrente = scelto.IndModello;

        const ModelloLetto m = LeggiModello(DbModelli(), s.TabellaModelli, s.IDCorrente);
        if (!m.trovato) {
            s.IDCorrente = 0;
            s.DescrCorrente.clear();
            s.modelloMostrato = false;
            return;
        }
        s.DescrCorrente = m.descrizione;
        if (finestra)
            finestra->impostaTitolo(Mess(46) + QLatin1Char(':') + s.DescrCorrente);
        s.modelloMostrato = false;

        bool generare = false;
        {
            ModificheSospese sospese;
            g.Primitive.clear();
            cancellaPagina(1);
            cancellaPagina(0);
            Grafica::CancellaTuttiIBlocchi();
            // Figures go on the generated layer: on "0" they would take grip
            // drags the figure list does not follow.
            Grafica::SetLayActiveByName(QStringLiteral("ModelliGenerati"));
            for (const Primitiva& p : m.figure) {
                g.Primitive.push_back(p);
                DisegnaPrimitiva(g.Primitive.size());
            }
            cancellaPagina(1);
        }
        {
            ModificheSospese sospese;
            generare = LeggiModelloGrafico(s.IDCorrente);
            if (!generare && !haFigureConProfilo()) {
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
            RigeneraProfilo(nullptr);
        vlExecute(cad::cmd::ZoomAll);
        aperto = true;
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmModello.mnuFileOpen_Click"), e);
        errore = true;
    }
    g.SospendiModifiche = false;
    if (aperto) {
        g.Modificato = false;
        s.modelloMostrato = true;
    }
    if (finestra && (aperto || errore)) {
        finestra->abilitaComandi(true, s.IDCorrente >= PrimoIDPersonale);
        finestra->mostraPaginaAttiva();
    }
}

}  // namespace tavix::modelli
