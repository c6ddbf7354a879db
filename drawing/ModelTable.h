#pragma once
// The drawing of a cut-out model in table GraficaModelli: one or more rows
// per entity of the model's outline page, keyed by the model's id.

#include "drawing/LineStyles.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tavix::db {
class Database;
}

namespace tavix::Grafica {

// One row of GraficaModelli. Columns a kind does not use keep their defaults
// (0, false, testo Null).
struct RigaGrafica {
    int IDmodello = 0, IndEnt = 0, TipoEnt = 0;
    QString Lay;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0, X3 = 0, Y3 = 0;
    bool HaColore = false;
    int Colore = 0, idStileLinea = 0;
    double dparam1 = 0, dparam2 = 0, dparam3 = 0, dparam4 = 0;
    int iparam1 = 0, iparam2 = 0, Iparam3 = 0, iparam4 = 0;
    std::optional<QString> testo;
};

// The rows of one entity of the active document, its line style named by
// the STline id stili gives its engine style (none for block inserts and
// the kinds the table does not keep). A polyline gives its header row
// (iparam4 -1) and then one row per vertex (iparam4 0..n-1), all with
// IndEnt = the entity. Throws tavix::Failure for a polyline of more vertices
// than the 16-bit columns hold.
std::vector<RigaGrafica> RigheEntita(const Lista1<StileLinea>& stili, int ent, int idModello);

// Replaces the rows of model idModello by the entities of the page (block
// inserts exploded, nested ones too, their parts stored), in one
// transaction of db: a failure leaves the old rows and shows the error box.
// The active page is restored. False when nothing was stored (also,
// silently, when the page does not exist).
bool RegistraDisegnoModello(db::Database& db, const Lista1<StileLinea>& stili, int pagina, int idModello);

// Explodes every block insert of the page.
void ScandisceDisegno(int pagina);

// The rows of one model in the table's order, each row's columns read as its
// kind needs them (Lay for every row; a dimension's own text when it has
// one). A Null in a column the kind reads throws tavix::Failure.
std::vector<RigaGrafica> LeggiRigheModello(db::Database& db, int idModello);

// The same rows handed to riga one at a time as each is read: a row with a
// Null in a column its kind reads throws tavix::Failure after every row
// before it was handed over, and ends the walk.
void PercorriRigheModello(db::Database& db, int idModello, const std::function<void(const RigaGrafica&)>& riga);

// The vertex rows (iparam4 0 or more) of the polyline whose header has
// IndEnt indEnt, in iparam4 order, read as the walk reads them.
std::vector<RigaGrafica> VerticiPolilinea(db::Database& db, int idModello, int indEnt);

}  // namespace tavix::Grafica
