/*
 * Turns the graphic rows of one model into a list of entities and a bounding box. buildTemplate
 * walks the rows once and switches on their kind; Testata gives each entity the colour and line
 * style of its row, and shapes that count as cut-outs also widen a Box. A polyline is the one kind
 * spread over several rows, so its header searches the whole list again for its vertices. Rows
 * hold the angles of arcs and rectangles in radians and the entities carry them in degrees.
 * Nothing is drawn or stored here: the result is plain data for the caller.
 */
#include "panel/templates/TemplateBlock.h"

#include "geometry/Georut.h"
#include "geometry/Rotation.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace tavix::panel {

namespace {

using E = EntitaMaschera;

// Values of TipoEnt that buildTemplate handles. A new kind needs a case in its switch as well, or
// its rows are dropped by the default branch.
constexpr int kLinea = 22, kPolilinea = 23, kCerchio = 24, kArco = 25, kTesto = 28, kRettangolo = 34,
              kQuotaLineare = 35, kQuotaAngolare = 36, kQuotaRadiale = 37, kQuotaDiametrale = 38, kQuotaOrdinata = 39;

double Gradi(double radianti)
{
    return radianti * 180.0 / Georut::Pi;
}

// Because all four limits start at 0, a single line from 10,10 to 20,20 gives a box of 0..20 both
// ways, not 10..20.
struct Box {
    double Xmax = 0, Ymax = 0, Xmin = 0, Ymin = 0;  // starts at the base point
    void add(double x, double y) { Georut::MaxMin(x, y, Xmax, Ymax, Xmin, Ymin); }
    // The four points on the axes bound the whole circle: centre 0,0 with radius 11.25 gives
    // -11.25..11.25 in X and in Y.
    void cerchio(double xc, double yc, double r)
    {
        add(xc + r, yc);
        add(xc - r, yc);
        add(xc, yc + r);
        add(xc, yc - r);
    }
};

// Without a colour of its own the row gives colore = 0, so haColore must be tested before colore
// is used.
E Testata(const RigaGrafica& r, E::Tipo tipo, std::vector<double> arg)
{
    E e;
    e.tipo = tipo;
    e.arg = std::move(arg);
    e.haColore = r.HaColore;
    e.colore = r.HaColore ? r.Colore : 0;
    e.idStileLinea = r.idStileLinea;
    return e;
}

}  // namespace

// With a = 3/2 pi and d = pi/2 the sum is 2 pi; both are brought back, giving -90 and 0. With a =
// pi/2 and d = -pi/2 the sweep is clockwise, so the end angle comes first: 0 and 90. A zero sweep
// gives two equal angles.
void AngoliArco(double a, double d, double& primo, double& secondo)
{
    // The end is taken from a before a is brought back. For a = 3/2 pi and d = -pi this gives 90
    // degrees; from the reduced a it would be -270.
    double b = a + d;
    if (a > Georut::Pi)
        a -= 2 * Georut::Pi;
    if (b > Georut::Pi)
        b -= 2 * Georut::Pi;
    if (d > 0) {
        primo = Gradi(a);
        secondo = Gradi(b);
    } else {
        primo = Gradi(b);
        secondo = Gradi(a);
    }
}

FormaMaschera buildTemplate(const std::vector<RigaGrafica>& righe)
{
    FormaMaschera forma;
    Box box;
    for (const RigaGrafica& r : righe) {
        switch (r.TipoEnt) {
        case kLinea:
            forma.entita.push_back(Testata(r, E::Tipo::Linea, {r.X1, r.Y1, r.X2, r.Y2}));
            box.add(r.X1, r.Y1);
            box.add(r.X2, r.Y2);
            break;
        case kPolilinea: {
            if (r.iparam4 != -1)
                break;  // a vertex row: its header takes it
            E e = Testata(r, E::Tipo::Polilinea, {});
            e.tipoPolilinea = r.Iparam3;
            e.chiusa = r.iparam2 != 0;
            e.raggio = r.dparam1;
            std::vector<const RigaGrafica*> vertici;
            // The scan covers all rows, so vertices may stand before or after their header; IndEnt
            // ties them to it. The pointers stay valid because righe is not changed here.
            for (const RigaGrafica& v : righe)
                if (v.TipoEnt == kPolilinea && v.IndEnt == r.IndEnt && v.iparam4 >= 0)
                    vertici.push_back(&v);
            // Vertices with the same iparam4 keep their row order, so the result is the same on
            // each run.
            std::stable_sort(vertici.begin(), vertici.end(),
                             [](const RigaGrafica* a, const RigaGrafica* b) { return a->iparam4 < b->iparam4; });
            const bool conRaggio = e.tipoPolilinea == 7 || e.tipoPolilinea == 8;
            for (const RigaGrafica* v : vertici) {
                e.vertici.push_back({v->X1, v->Y1, conRaggio ? v->dparam1 : 0.0});
                box.add(v->X1, v->Y1);
            }
            forma.entita.push_back(std::move(e));
            break;
        }
        case kCerchio:
            forma.entita.push_back(Testata(r, E::Tipo::Cerchio, {r.X1, r.Y1, r.dparam1}));
            box.cerchio(r.X1, r.Y1, r.dparam1);
            break;
        case kArco: {
            double a1 = 0, a2 = 0;
            AngoliArco(r.dparam2, r.dparam3, a1, a2);
            forma.entita.push_back(Testata(r, E::Tipo::Arco, {r.X1, r.Y1, r.dparam1, a1, a2}));
            box.cerchio(r.X1, r.Y1, r.dparam1);
            break;
        }
        case kTesto: {
            E e = Testata(r, E::Tipo::Testo, {r.X1, r.Y1});
            e.allineamento = r.iparam1;
            e.altezza = r.dparam1;
            e.param4 = r.dparam2;
            e.param3 = r.dparam3;
            // A row without a text still gives a Testo entity, with an empty string.
            e.testo = r.testo.value_or(QString());
            forma.entita.push_back(std::move(e));
            break;
        }
        case kRettangolo: {
            const double angolo = Gradi(r.dparam3);
            forma.entita.push_back(
                Testata(r, E::Tipo::Rettangolo, {r.X1, r.Y1, r.dparam1, r.dparam2, angolo, r.dparam4}));
            const double w2 = r.dparam1 / 2, h2 = r.dparam2 / 2;
            // X1,Y1 is the centre: the corners are turned about 0,0 and then moved there. A 72 x
            // 46 rectangle turned by 90 degrees reaches 23 to each side in X and 36 in Y.
            for (const auto& p : Georut::TurnedCorners(Georut::Rotation::degrees(angolo), -w2, -h2, w2, h2))
                box.add(r.X1 + p.x, r.Y1 + p.y);
            break;
        }
        case kQuotaLineare: {
            // Tipo::Linea serves here only as the mark of an unknown sub-kind; the test below
            // keeps it from becoming an entity.
            const E::Tipo t = r.iparam1 == 0   ? E::Tipo::QuotaOriz
                              : r.iparam1 == 1 ? E::Tipo::QuotaVer
                              : r.iparam1 == 2 ? E::Tipo::QuotaPar
                                               : E::Tipo::Linea;
            if (t != E::Tipo::Linea)
                forma.entita.push_back(Testata(r, t, {r.X1, r.Y1, r.X2, r.Y2, r.dparam1}));
            break;
        }
        case kQuotaAngolare:
            // The third point goes first, ahead of the two others, because the argument order
            // differs from the order of the columns.
            forma.entita.push_back(Testata(r, E::Tipo::QuotaAng, {r.X3, r.Y3, r.X1, r.Y1, r.X2, r.Y2, r.dparam1}));
            break;
        case kQuotaRadiale:
            forma.entita.push_back(Testata(r, E::Tipo::QuotaRad, {r.X1, r.Y1, r.X2, r.Y2, r.dparam1}));
            break;
        case kQuotaDiametrale: forma.entita.push_back(Testata(r, E::Tipo::QuotaDiam, {r.X1, r.Y1, r.X2, r.Y2})); break;
        case kQuotaOrdinata: {
            E e = Testata(r, E::Tipo::QuotaOrd, {r.X1, r.Y1, r.X3, r.Y3});
            e.ordinataY = r.Iparam3 != 0;
            forma.entita.push_back(std::move(e));
            break;
        }
        default: break;  // kind 26 and unknown kinds make nothing
        }
    }
    forma.Xmin = box.Xmin;
    forma.Ymin = box.Ymin;
    forma.Xmax = box.Xmax;
    forma.Ymax = box.Ymax;
    return forma;
}

}  // namespace tavix::panel
