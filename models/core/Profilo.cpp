/*
 * Rebuilds a model's outline from its figures. GenModello makes one polygon per figure in
 * documento.Poligoni, has the inner sides cut, lets CostruisciProfilo turn the remaining sides
 * into a plain list of entities, and passes that list to DisegnaProfilo. GenModello does not erase
 * an earlier outline; RigeneraProfilo does, and chooses the page and layer around the call. Small
 * guard objects hold the wait pointer, the suspension and the progress indicator, so that an
 * exception undoes them too.
 */
#include "models/core/Profilo.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/SharedGeometry.h"
#include "drawing/EntityHelpers.h"
#include "drawing/ModelTable.h"
#include "geometry/Georut.h"
#include "geometry/Polygons.h"
#include "models/core/DocumentoModello.h"
#include "models/core/FinestraModelli.h"
#include "platform/cad/vl.h"

#include <QApplication>
#include <QGuiApplication>

#include <cmath>

namespace tavix::modelli {

namespace {

// Cuts leave sides of no length behind; they are not drawn.
constexpr double LatoMinimo = 1e-9;
// A run whose ends meet this closely is a whole circle (circle figures only).
constexpr double ChiusuraCerchio = 0.01;

EntitaProfilo linea(double x1, double y1, double x2, double y2)
{
    return {EntitaProfilo::Tipo::Linea, {x1, y1, x2, y2, 0, 0}};
}

// Walks the sides from 1 to NLati, with j as the last side consumed. Straight sides are copied one
// by one, while neighbouring chords are gathered into one arc or circle.
void profiloPoligono(const Poligono& p, Georut::FigureList figs, std::vector<EntitaProfilo>& out)
{
    const int n = p.NLati;
    // Slot 0 of figs is no figure, so valid indices run from 1 to size - 1.
    const bool figuraCerchio =
        p.IPrimitiva >= 1 && p.IPrimitiva < static_cast<int>(figs.size()) && figs[p.IPrimitiva].Tipo == 1;
    int j = 0;
    while (j < n) {
        j += 1;
        const int t = p.TipoLato[j];
        if (t == Georut::SideDeleted)
            continue;
        if (t <= Georut::SideStraight) {
            if (Georut::Dist(p.X1[j], p.Y1[j], p.X2[j], p.Y2[j]) >= LatoMinimo)
                out.push_back(linea(p.X1[j], p.Y1[j], p.X2[j], p.Y2[j]));
            continue;
        }
        // A run of touching chords of the same kind.
        int run = 1;
        // A gap, another kind or a deleted side ends the run. The search does not wrap from the
        // last side to the first, so an arc crossing that point comes out as two entities.
        for (int k = j + 1; k <= n; ++k) {
            if (p.TipoLato[k] != t || Georut::Dist(p.X1[k], p.Y1[k], p.X2[k - 1], p.Y2[k - 1]) >= LatoMinimo)
                break;
            run += 1;
        }
        // A lone chord has no third point to define an arc, so it is drawn as a line.
        if (run == 1) {
            if (Georut::Dist(p.X1[j], p.Y1[j], p.X2[j], p.Y2[j]) >= LatoMinimo)
                out.push_back(linea(p.X1[j], p.Y1[j], p.X2[j], p.Y2[j]));
            continue;
        }
        // m is the chord whose end serves as the arc's middle point, and e is the last chord. For
        // j 3 and run 4, m is 4 and e is 6. From run 2 upwards m stays below e, so the three
        // points come from different chords.
        const int m = j + (run - 1) / 2, e = j + run - 1;
        // When start and end meet, three points no longer describe the arc, so the figure's own
        // data is used.
        if (figuraCerchio && Georut::Dist(p.X1[j], p.Y1[j], p.X2[e], p.Y2[e]) < ChiusuraCerchio) {
            // Only a whole circle figure closes: drawn with its own centre and radius.
            const Primitiva& c = figs[p.IPrimitiva];
            out.push_back({EntitaProfilo::Tipo::Cerchio, {c.Xc, c.Yc, c.Diam / 2, 0, 0, 0}});
        } else {
            out.push_back({EntitaProfilo::Tipo::Arco3P, {p.X1[j], p.Y1[j], p.X2[m], p.Y2[m], p.X2[e], p.Y2[e]}});
        }
        // The loop adds 1 before reading, so the next side looked at is e + 1.
        j = e;
    }
}

// Restores the pointer and the suspension flag however the generation ends.
struct Sospensione {
    explicit Sospensione(Grafica::Documento& documento) : sospese_(documento)
    {
        // The pointer can be changed only under a full QApplication; without one the cast gives
        // null. cursore_ records the change so that the destructor undoes exactly one override.
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            cursore_ = true;
        }
    }
    ~Sospensione()
    {
        if (cursore_)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would restore the pointer a second time.
    Sospensione(const Sospensione&) = delete;
    Sospensione& operator=(const Sospensione&) = delete;

private:
    Grafica::Disegnando sospese_;
    bool cursore_ = false;
};

// The engine's progress indicator on the editor's engine window (silent
// without one). Removed at the latest when the generation ends.
class IndicatoreMotore : public Georut::ProgressIndicator {
public:
    explicit IndicatoreMotore(cad::EngineWindow* finestra) : finestra_(finestra) {}
    IndicatoreMotore(const IndicatoreMotore&) = delete;
    IndicatoreMotore& operator=(const IndicatoreMotore&) = delete;
    ~IndicatoreMotore() override
    {
        // Covers an exception between create and destroy; after a normal destroy the flag is false
        // and nothing is removed twice.
        if (mostrato_)
            vlIndicDestroy();
    }
    void create(const QString& text) override
    {
        vlIndicCreate(finestra_, text);
        mostrato_ = true;
    }
    void setRange(int low, int high) override { vlIndicSetRange(low, high); }
    void step() override { vlIndicStep(); }
    void destroy() override
    {
        vlIndicDestroy();
        mostrato_ = false;
    }

private:
    cad::EngineWindow* finestra_;
    bool mostrato_ = false;
};

// The second command is enabled from IDCorrente 100000 upwards: 99999 leaves it off. Without a
// window there is nothing to set.
void impostaComandi(const DocumentoModello& documento, FinestraModelli* f)
{
    if (f)
        f->abilitaComandi(true, documento.IDCorrente >= 100000);
}

}  // namespace

std::vector<EntitaProfilo> CostruisciProfilo(Georut::PolygonList polys, Georut::FigureList figs)
{
    std::vector<EntitaProfilo> out;
    const int n = Georut::Count(polys);
    for (int i = 1; i <= n; ++i) {
        // A polygon that is not well formed adds nothing to the outline, and the others are still
        // handled.
        if (Georut::IsWellFormed(polys[i]))
            profiloPoligono(polys[i], figs, out);
    }
    return out;
}

void DisegnaProfilo(const std::vector<EntitaProfilo>& entita)
{
    for (const EntitaProfilo& e : entita) {
        const double* a = e.a;
        switch (e.tipo) {
        case EntitaProfilo::Tipo::Linea: vlAddLine(a[0], a[1], a[2], a[3]); break;
        case EntitaProfilo::Tipo::Cerchio: vlAddCircle(a[0], a[1], a[2]); break;
        case EntitaProfilo::Tipo::Arco3P: vlAddArc3P(a[0], a[1], a[2], a[3], a[4], a[5]); break;
        }
        vlUpdate();
    }
    vlRedraw();
}

void GenModello(DocumentoModello& documento, FinestraModelli* finestra, Georut::ProgressIndicator* progresso)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        // Declared inside the try block, so the pointer and the suspension are already restored
        // when the catch below shows its box.
        Sospensione s(documento);
        documento.Poligoni.clear();
        const Georut::FigureModello figure{documento.Primitive, documento.Poligoni};
        // Every figure's polygon must exist before the cutting starts, because inner sides are
        // found by comparing figures with each other.
        for (int i = 1; i <= documento.Primitive.size(); ++i)
            Georut::GeneraPoligono(figure, i);
        // Shows nothing unless create is called, so it can exist even when progresso is used
        // instead. Being declared after s, it is destroyed first.
        IndicatoreMotore motore(documento.FinestraMotore);
        Georut::EliminaLatiInterni(figure, progresso ? progresso : &motore, [](int n) { return Mess(n); });
        // A negative index means the document has no such block.
        const int modello = vlBlockIndex(QStringLiteral("Modello"), 0);
        if (modello >= 0)
            vlBlockDelete(modello);
        DisegnaProfilo(CostruisciProfilo(Georut::Polygons(documento.Poligoni), Georut::Figures(documento.Primitive)));
        vlUpdate();
        vlRedraw();
        Grafica::ScandisceDisegno(1);
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmModello.GenModello"), e);
    }
    // Placed after the try block so that the commands are also set when a Failure was reported.
    impostaComandi(documento, finestra);
}

void RigeneraProfilo(DocumentoModello& documento, FinestraModelli* finestra, Georut::ProgressIndicator* progresso)
{
    const Grafica::SulDocumento attivo(documento);
    // Must come first: the entities listed for erasing and those drawn afterwards belong to the
    // active page.
    vlPageActive(0, 1);
    {
        Grafica::Disegnando sospese(documento);
        for (int ent : Grafica::EntitaPagina()) {
            // The layer name is what marks generated entities; whatever lies on other layers of
            // the page is kept.
            if (Grafica::LayerOfEnt(ent) == QLatin1String("ModelliGenerati"))
                vlErase(ent);
        }
    }
    // The outline is drawn on the active layer, and the next regeneration finds it there to erase
    // it.
    Grafica::SetLayActiveByName(QStringLiteral("ModelliGenerati"));
    GenModello(documento, finestra, progresso);
    // Without this return to "0", later drawing on the active layer would land among the generated
    // entities and be erased with them.
    Grafica::SetLayActiveByName(QStringLiteral("0"));
}

}  // namespace tavix::modelli
