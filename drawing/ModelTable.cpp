/*
 * Turns the entities of a model's page into rows of table GraficaModelli and reads such rows back.
 * Saving makes the page active, explodes its inserts, collects the rows of the entities through
 * RigheEntita and then replaces the model's old rows in one transaction. Reading goes through
 * rigaCorrente, which takes from a row just the columns its kind needs. Both directions give the
 * generic columns (X1, dparam1, iparam1 and so on) a meaning that depends on TipoEnt, so the two
 * switches must be changed together.
 */
#include "drawing/ModelTable.h"

#include "core/Errors.h"
#include "drawing/EntityHelpers.h"
#include "drawing/LineStyles.h"
#include "drawing/Report.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <limits>

namespace tavix::Grafica {

namespace {

double D(int id, int ent)
{
    return vlPropGetDbl(id, ent);
}
int I(int id, int ent)
{
    return vlPropGetInt(id, ent);
}

QString Testo(int id, int ent)
{
    QString t;
    vlPropGet(id, ent, t);
    return t;
}

int Intero16(int v, const char* cosa)
{
    // Outside -32768 to 32767 the value is refused, not cut: a polyline of 40000 vertices makes
    // the whole save fail.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        throw Failure(errgrafica::FuoriMisura,
                      QStringLiteral("%1 %2 does not fit the table").arg(QLatin1String(cosa)).arg(v));
    return v;
}

// Columns shared by every dimension kind.
void Quota(RigaGrafica& r, int ent)
{
    r.iparam1 = I(cad::prop::DimKind, ent);
    r.iparam2 = I(cad::prop::DimOwnText, ent);
    // The engine's text is read only when the dimension has its own; otherwise the stored text is
    // empty.
    r.testo = r.iparam2 != 0 ? Testo(cad::prop::DimText, ent) : QString();
}

void Punti(RigaGrafica& r, int ent, int x1, int x3)
{
    // Relies on consecutive property ids: x1 to x1 + 3 are the first two points, x3 and x3 + 1 the
    // third. A kind whose ids are not laid out so cannot use this function.
    r.X1 = D(x1, ent);
    r.Y1 = D(x1 + 1, ent);
    r.X2 = D(x1 + 2, ent);
    r.Y2 = D(x1 + 3, ent);
    r.X3 = D(x3, ent);
    r.Y3 = D(x3 + 1, ent);
}

// Inserts left on the page (nested blocks bring new ones).
bool EsplodiInserti()
{
    bool esploso = false;
    // EntitaPagina is called once per pass. Inserts set free by an explosion are left to the next
    // pass, which the answer true asks for.
    for (int e : EntitaPagina()) {
        if (TipoEnt(e) == tipo::Blocco) {
            vlExplode(e);
            esploso = true;
        }
    }
    if (esploso) {
        vlUpdate();
        vlRedraw();
    }
    return esploso;
}

// Explodes until no insert is left; a block nested deeper than any real
// drawing would need stops the loop.
void EsplodiTutto()
{
    // For an insert nested three deep, passes one to three explode a level each and the fourth
    // finds none, which ends the loop.
    for (int giro = 0; giro < 64 && EsplodiInserti(); ++giro) {}
}

// Makes the page active; restores the previous one when it goes out of scope.
class PaginaAttiva {
public:
    explicit PaginaAttiva(int pagina) : prima_(vlPageIndex(QString(), 0)), ok_(vlPageActive(0, pagina) >= 0) {}
    ~PaginaAttiva()
    {
        // Runs on an exception too. If the page could not be made active, there is nothing to
        // restore.
        if (ok_ && prima_ >= 0)
            vlPageActive(0, prima_);
    }
    // A copy would switch the page back a second time, perhaps after someone else had changed it.
    PaginaAttiva(const PaginaAttiva&) = delete;
    PaginaAttiva& operator=(const PaginaAttiva&) = delete;
    bool ok() const { return ok_; }

private:
    // Must stay declared before ok_: members are initialised in this order, and the previous page
    // has to be read before the constructor switches to the new one.
    int prima_;
    bool ok_;
};

}  // namespace

std::vector<RigaGrafica> RigheEntita(const Lista1<StileLinea>& stili, int ent, int idModello)
{
    // Most kinds give one row. A polyline gives a head row and one per vertex, and a kind without
    // a case gives none and so is not saved.
    std::vector<RigaGrafica> righe;
    const int t = TipoEnt(ent);
    RigaGrafica r;
    r.IDmodello = idModello;
    r.TipoEnt = t;
    r.Lay = LayerOfEnt(ent);
    r.idStileLinea = IDFromIndStile(stili, I(cad::prop::EntLineStyle, ent));
    r.HaColore = I(cad::prop::EntOwnColour, ent) != 0;
    // The colour counts only with HaColore; without an own colour 0 is stored.
    r.Colore = r.HaColore ? I(cad::prop::EntColour, ent) : 0;
    switch (t) {
    case tipo::Linea:
        r.X1 = D(cad::prop::LineX1, ent);
        r.Y1 = D(cad::prop::LineY1, ent);
        r.X2 = D(cad::prop::LineX2, ent);
        r.Y2 = D(cad::prop::LineY2, ent);
        break;
    case tipo::Polilinea: {
        const int n = Intero16(I(cad::prop::PolyVertexCount, ent), "Vertex count");
        // The engine's entity number ties the vertex rows to their head row. It serves only as a
        // link within the model's saved rows.
        r.IndEnt = ent;
        r.dparam1 = D(cad::prop::PolyRadius, ent);
        r.iparam1 = n;
        r.iparam2 = I(cad::prop::PolyClosed, ent);
        r.Iparam3 = I(cad::prop::PolySmooth, ent);
        // -1 marks the head row and vertices count from 0, so a triangle gives four rows with
        // iparam4 -1, 0, 1 and 2.
        r.iparam4 = -1;
        righe.push_back(r);
        for (int i = 0; i < n; ++i) {
            // The vertex properties read below refer to the current vertex, so it must be chosen
            // first.
            vlPropPutInt(cad::prop::PolyCurrentVertex, ent, i);
            // A fresh row, not a copy of the head: colour, closing and smoothing are stored once,
            // in the head row.
            RigaGrafica v;
            v.IDmodello = idModello;
            v.IndEnt = ent;
            v.TipoEnt = t;
            v.Lay = r.Lay;
            v.idStileLinea = r.idStileLinea;
            v.X1 = D(cad::prop::VertexX, ent);
            v.Y1 = D(cad::prop::VertexY, ent);
            v.dparam1 = D(cad::prop::VertexRadius, ent);
            v.iparam4 = i;
            righe.push_back(v);
        }
        // Returns here because the head row is already in the list; the common end would add it
        // again.
        return righe;
    }
    case tipo::Cerchio:
        r.X1 = D(cad::prop::CircleX, ent);
        r.Y1 = D(cad::prop::CircleY, ent);
        r.dparam1 = D(cad::prop::CircleRadius, ent);
        break;
    case tipo::Arco:
    case tipo::Arco2:
        r.X1 = D(cad::prop::ArcX, ent);
        r.Y1 = D(cad::prop::ArcY, ent);
        r.dparam1 = D(cad::prop::ArcRadius, ent);
        r.dparam2 = D(cad::prop::ArcStart, ent);
        r.dparam3 = D(cad::prop::ArcSweep, ent);
        break;
    case tipo::Testo:
        r.X1 = D(cad::prop::TextX, ent);
        r.Y1 = D(cad::prop::TextY, ent);
        r.testo = Testo(cad::prop::TextString, ent);
        r.dparam1 = D(cad::prop::TextHeight, ent);
        r.dparam2 = D(cad::prop::TextWidthScale, ent);
        r.iparam1 = I(cad::prop::TextAlign, ent);
        r.dparam3 = D(cad::prop::TextAngle, ent);
        break;
    case tipo::Rettangolo:
        r.X1 = D(cad::prop::RectX, ent);
        r.Y1 = D(cad::prop::RectY, ent);
        r.dparam1 = D(cad::prop::RectWidth, ent);
        r.dparam2 = D(cad::prop::RectHeight, ent);
        r.dparam3 = D(cad::prop::RectAngle, ent);
        r.dparam4 = D(cad::prop::RectRadius, ent);
        break;
    case tipo::QuotaLineare:
        Punti(r, ent, cad::prop::DimLinX1, cad::prop::DimTextX);
        r.dparam1 = D(cad::prop::DimLinPos, ent);
        Quota(r, ent);
        break;
    case tipo::QuotaAngolare:
        // The third point comes from DimAngCx here, while the other kinds that use Punti take the
        // text position.
        Punti(r, ent, cad::prop::DimAngX1, cad::prop::DimAngCx);
        r.dparam1 = D(cad::prop::DimAngPos, ent);
        Quota(r, ent);
        break;
    case tipo::QuotaRadiale:
        Punti(r, ent, cad::prop::DimRadCx, cad::prop::DimTextX);
        r.dparam1 = D(cad::prop::DimRadPos, ent);
        Quota(r, ent);
        break;
    case tipo::QuotaDiametrale:
        Punti(r, ent, cad::prop::DimDiaCx, cad::prop::DimTextX);
        Quota(r, ent);
        break;
    case tipo::QuotaOrdinata:
        // An ordinate dimension has no second point, so its columns are filled one by one instead
        // of through Punti.
        r.X1 = D(cad::prop::DimOrdX, ent);
        r.Y1 = D(cad::prop::DimOrdY, ent);
        r.X3 = D(cad::prop::DimTextX, ent);
        r.Y3 = D(cad::prop::DimTextY, ent);
        r.Iparam3 = I(cad::prop::DimOrdShowY, ent);
        Quota(r, ent);
        break;
    default: return righe;
    }
    righe.push_back(r);
    return righe;
}

bool RegistraDisegnoModello(db::Database& db, const Lista1<StileLinea>& stili, int pagina, int idModello)
{
    try {
        PaginaAttiva attiva(pagina);
        // Leaves before the drawing or the table has been touched.
        if (!attiva.ok())
            return false;
        // Needed before the scan, because RigheEntita has no case for an insert and its content
        // would be lost. The drawing itself stays exploded after the save.
        EsplodiTutto();
        // The rows are complete before the transaction begins, so a failure while reading the
        // drawing leaves the stored model as it was.
        std::vector<RigaGrafica> righe;
        for (int e : EntitaPagina()) {
            auto r = RigheEntita(stili, e, idModello);
            righe.insert(righe.end(), r.begin(), r.end());
        }
        // Delete and inserts share one transaction, and the commit comes after the last row; an
        // exception on the way skips it.
        db::Transaction t(db);
        db.execute(QStringLiteral("DELETE FROM GraficaModelli WHERE IDmodello = ?"), {idModello});
        auto rs = db.openRecordset(QStringLiteral("GraficaModelli"), db::Kind::Dynaset, db::AppendOnly);
        // The order of writing matters: the rows are read back by rowid, which keeps the entities
        // in page order and a polyline's head before its vertices.
        for (const RigaGrafica& r : righe) {
            rs->addNew();
            rs->setField("IDmodello", r.IDmodello);
            rs->setField("IndEnt", r.IndEnt);
            rs->setField("TipoEnt", r.TipoEnt);
            rs->setField("Lay", r.Lay);
            rs->setField("X1", r.X1);
            rs->setField("Y1", r.Y1);
            rs->setField("X2", r.X2);
            rs->setField("Y2", r.Y2);
            rs->setField("X3", r.X3);
            rs->setField("Y3", r.Y3);
            rs->setField("HaColore", r.HaColore);
            rs->setField("Colore", r.Colore);
            rs->setField("idStileLinea", r.idStileLinea);
            rs->setField("dparam1", r.dparam1);
            rs->setField("dparam2", r.dparam2);
            rs->setField("dparam3", r.dparam3);
            rs->setField("dparam4", r.dparam4);
            rs->setField("iparam1", r.iparam1);
            rs->setField("iparam2", r.iparam2);
            rs->setField("Iparam3", r.Iparam3);
            rs->setField("iparam4", r.iparam4);
            // Kinds without a text leave the column unset.
            if (r.testo)
                rs->setField("testo", *r.testo);
            rs->update();
        }
        rs->close();
        t.commit();
        return true;
    } catch (...) {
        SegnalaEccezione("RegistraDisegnoModello");
        return false;
    }
}

void ScandisceDisegno(int pagina)
{
    try {
        // Explodes the page's inserts as a save does, but writes nothing; a page that cannot be
        // made active is left alone.
        PaginaAttiva attiva(pagina);
        if (attiva.ok())
            EsplodiTutto();
    } catch (...) {
        SegnalaEccezione("ScandisceDisegno");
    }
}

namespace {

// One row of the recordset as its kind reads it; a Null in a column the kind
// reads throws.
RigaGrafica rigaCorrente(db::Recordset& rs, int idModello)
{
    const auto D = [&](const char* c) { return rs.field(c).toDouble(); };
    const auto I = [&](const char* c) { return static_cast<int>(rs.field(c).toInt32()); };
    RigaGrafica r;
    r.IDmodello = idModello;
    r.TipoEnt = rs.field("TipoEnt").toInt16();
    r.Lay = rs.field("Lay").textOrEmpty();
    r.HaColore = rs.field("HaColore").toBool();
    // Read only when needed, so a Null colour does no harm in a row without its own colour.
    if (r.HaColore)
        r.Colore = I("Colore");
    r.idStileLinea = static_cast<int>(rs.field("idStileLinea").intOr(0));
    switch (r.TipoEnt) {
    case tipo::Linea:
    // The third point, though saved, is not read back for a diameter dimension.
    case tipo::QuotaDiametrale:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.X2 = D("X2");
        r.Y2 = D("Y2");
        break;
    case tipo::Polilinea:
        r.iparam4 = I("iparam4");
        // The vertex count in iparam1 is not read: the vertices are those rows that are found, not
        // a number promised by the head.
        if (r.iparam4 == -1) {
            r.IndEnt = I("IndEnt");
            r.dparam1 = D("dparam1");
            r.iparam2 = I("iparam2");
            r.Iparam3 = I("Iparam3");
        } else {
            // A vertex row without an entity number belongs to no polyline.
            r.IndEnt = static_cast<int>(rs.field("IndEnt").intOr(std::numeric_limits<int>::min()));
            // A negative number other than -1 is neither head nor vertex; such a row comes back
            // without coordinates.
            if (r.iparam4 >= 0) {
                r.X1 = D("X1");
                r.Y1 = D("Y1");
                r.dparam1 = D("dparam1");
            }
        }
        break;
    case tipo::Cerchio:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.dparam1 = D("dparam1");
        break;
    case tipo::Arco:
    case tipo::Arco2:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.dparam1 = D("dparam1");
        r.dparam2 = D("dparam2");
        r.dparam3 = D("dparam3");
        break;
    case tipo::Testo:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.dparam1 = D("dparam1");
        r.dparam2 = D("dparam2");
        r.dparam3 = D("dparam3");
        r.iparam1 = I("iparam1");
        // A text entity must have its text: Null throws here, while for a dimension below it
        // becomes an empty text.
        r.testo = rs.field("testo").toText();
        break;
    case tipo::Rettangolo:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.dparam1 = D("dparam1");
        r.dparam2 = D("dparam2");
        r.dparam3 = D("dparam3");
        r.dparam4 = D("dparam4");
        break;
    case tipo::QuotaLineare:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.X2 = D("X2");
        r.Y2 = D("Y2");
        r.dparam1 = D("dparam1");
        // Of the dimension kinds, the linear one alone gets iparam1 back.
        r.iparam1 = I("iparam1");
        break;
    case tipo::QuotaAngolare:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.X2 = D("X2");
        r.Y2 = D("Y2");
        r.X3 = D("X3");
        r.Y3 = D("Y3");
        r.dparam1 = D("dparam1");
        break;
    case tipo::QuotaRadiale:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.X2 = D("X2");
        r.Y2 = D("Y2");
        r.dparam1 = D("dparam1");
        break;
    case tipo::QuotaOrdinata:
        r.X1 = D("X1");
        r.Y1 = D("Y1");
        r.X3 = D("X3");
        r.Y3 = D("Y3");
        r.Iparam3 = I("Iparam3");
        break;
    // An unknown kind is no error: it is returned with the common columns alone, and the caller
    // has to pass over it.
    default: break;
    }
    if (tipo::EQuota(r.TipoEnt)) {
        // A dimension with its own text keeps it.
        r.iparam2 = static_cast<int>(rs.field("iparam2").intOr(0));
        if (r.iparam2 != 0)
            r.testo = rs.field("testo").textOrEmpty();
    }
    return r;
}

}  // namespace

void PercorriRigheModello(db::Database& db, int idModello, const std::function<void(const RigaGrafica&)>& riga)
{
    // Rowid order gives the rows back as they were written. They are handed on one at a time, so
    // if a row throws, the caller has already received those before it.
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM GraficaModelli WHERE IDmodello = ? ORDER BY rowid"),
                               db::Kind::Snapshot, db::ForwardOnly, {idModello});
    for (; !rs->eof(); rs->moveNext())
        riga(rigaCorrente(*rs, idModello));
}

std::vector<RigaGrafica> LeggiRigheModello(db::Database& db, int idModello)
{
    std::vector<RigaGrafica> righe;
    // Here a row that throws loses the whole list, as the exception leaves before the return.
    PercorriRigheModello(db, idModello, [&righe](const RigaGrafica& r) { righe.push_back(r); });
    return righe;
}

std::vector<RigaGrafica> VerticiPolilinea(db::Database& db, int idModello, int indEnt)
{
    std::vector<RigaGrafica> vertici;
    // The condition on iparam4 leaves out the head row (-1). Sorting by vertex number makes the
    // result independent of the order of writing, and rowid settles the order of repeated numbers.
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM GraficaModelli WHERE IDmodello = ? AND TipoEnt = ?"
                                              " AND IndEnt = ? AND iparam4 >= 0 ORDER BY iparam4, rowid"),
                               db::Kind::Snapshot, db::ForwardOnly, {idModello, tipo::Polilinea, indEnt});
    for (; !rs->eof(); rs->moveNext())
        vertici.push_back(rigaCorrente(*rs, idModello));
    return vertici;
}

}  // namespace tavix::Grafica
