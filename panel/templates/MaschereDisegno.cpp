/*
 * Turns stored model rows into named drawing blocks and keeps a record with a box for each in a
 * document's list. CreaBlocco reads the rows, computes the shape, appends the record, draws the
 * entities between vlBlockBegin and vlBlockAdd, and then stores the block index in the record. For
 * blocks that already exist, the records are made from the block's name and extents instead. The
 * name, prefix plus model id, is the link between the two, and NomeMaschera and IdDaNomeMaschera
 * convert it in either direction. Lists count from 1 with 0 for not found, block indices from 0
 * with -1.
 */
#include "panel/templates/MaschereDisegno.h"

#include "core/Errors.h"
#include "drawing/LineStyles.h"
#include "drawing/move/ErroreCorrente.h"
#include "panel/templates/TemplateBlock.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <algorithm>

namespace tavix::panel {

namespace {

const QLatin1String kPrefisso("Mask_");

using E = EntitaMaschera;

// Draws one entity and answers its handle, negative when none was made. The array arg must hold as
// many numbers as its case reads, up to seven for QuotaAng, because the indexing is unchecked.
int Aggiungi(const E& e)
{
    const std::vector<double>& a = e.arg;
    switch (e.tipo) {
    case E::Tipo::Linea: return vlAddLine(a[0], a[1], a[2], a[3]);
    case E::Tipo::Polilinea: {
        vlPolylineBegin();
        // Types 7 and 8 pass a radius with each vertex; type 7 also gets one radius for the whole
        // polyline, set once the entity exists.
        const bool conRaggio = e.tipoPolilinea == 7 || e.tipoPolilinea == 8;
        for (const E::Vertice& v : e.vertici)
            conRaggio ? vlVertexR(v.x, v.y, v.r) : vlVertex(v.x, v.y);
        const int h = vlAddPolyline(e.tipoPolilinea, e.chiusa ? 1 : 0);
        if (h >= 0 && e.tipoPolilinea == 7)
            vlPropPutDbl(cad::prop::PolyRadius, h, e.raggio);
        return h;
    }
    case E::Tipo::Cerchio: return vlAddCircle(a[0], a[1], a[2]);
    case E::Tipo::Arco: return vlAddArc(a[0], a[1], a[2], a[3], a[4]);
    case E::Tipo::Testo:
        // The text parameters belong to the engine, not to the text being added, so they must be
        // set before vlAddText. They stay changed afterwards until CreaBlocco puts the old ones
        // back.
        vlSetTextParam(1, e.allineamento);
        vlSetTextParam(2, e.altezza);
        vlSetTextParam(4, e.param4);
        vlSetTextParam(3, e.param3);
        return vlAddText(a[0], a[1], e.testo);
    case E::Tipo::Rettangolo: return vlAddRect(a[0], a[1], a[2], a[3], a[4], a[5]);
    case E::Tipo::QuotaOriz: return vlAddDimHor(a[0], a[1], a[2], a[3], a[4]);
    case E::Tipo::QuotaVer: return vlAddDimVer(a[0], a[1], a[2], a[3], a[4]);
    case E::Tipo::QuotaPar: return vlAddDimPar(a[0], a[1], a[2], a[3], a[4]);
    case E::Tipo::QuotaAng: return vlAddDimAng(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case E::Tipo::QuotaRad: return vlAddDimRad(a[0], a[1], a[2], a[3], a[4]);
    case E::Tipo::QuotaDiam: return vlAddDimDiam(a[0], a[1], a[2], a[3]);
    case E::Tipo::QuotaOrd: return vlAddDimOrd(a[0], a[1], a[2], a[3], e.ordinataY ? 1 : 0);
    }
    return -1;
}

}  // namespace

QString NomeMaschera(int idModello)
{
    return kPrefisso + QString::number(idModello);
}

// Progress is kept in flags (testoLetto, accodata, bloccoAperto) so that the code after an error
// undoes just the steps that were reached.
void CreaBlocco(Grafica::DocumentoPannello& doc, const QString& NomeBlocco, int IndModello, int& IndBlocco)
{
    const Grafica::SulDocumento attivo(doc);
    const VarGlob& g = Glob();
    doc.SospendiModifiche = true;
    IndBlocco = -1;
    // Stays -1 if reading the style fails, and then no style is restored at the end.
    int stileQuote = -1;
    cad::TextParams testo;
    const bool testoLetto = vlGetTextParams(testo) != 0;
    bool accodata = false, bloccoAperto = false;
    try {
        stileQuote = vlStDimIndex(QString(), 0);
        if (!g.DbPrincipale)
            throw Failure(91, QStringLiteral("The main database is not open"));
        const std::vector<RigaGrafica> righe = LeggiRigheModello(*g.DbPrincipale, IndModello);
        if (!righe.empty()) {
            const FormaMaschera forma = buildTemplate(righe);
            Maschera m;
            m.NomeBlocco = NomeBlocco;
            m.IndModello = IndModello;
            m.Xmin = forma.Xmin;
            m.Ymin = forma.Ymin;
            m.Xmax = forma.Xmax;
            m.Ymax = forma.Ymax;
            // The list answers the 1-based index of the new record, used below to fill in
            // IndBlocco once the block exists.
            const int i = doc.Maschere.push_back(m);
            accodata = true;
            // Dimensions are drawn in style 0; when that is already the active one there is
            // nothing to switch or restore.
            if (stileQuote > 0)
                vlStDimActive(0);
            vlBlockBegin();
            bloccoAperto = true;
            for (const E& e : forma.entita) {
                const int h = Aggiungi(e);
                // An entity the engine refuses is left out, and the block goes on with the others.
                if (h >= 0) {
                    if (e.haColore) {
                        vlPropPutInt(cad::prop::EntOwnColour, h, 1);
                        vlPropPutInt(cad::prop::EntColour, h, e.colore);
                    }
                    vlPropPutInt(cad::prop::EntLineStyle, h, Grafica::indFromIDstile(doc.StiliLinee, e.idStileLinea));
                }
                vlUpdate();
            }
            // Cleared before the call that closes the definition: if an error comes from there or
            // later, the catch block must not close it a second time.
            bloccoAperto = false;
            const int indice = vlBlockAdd(NomeBlocco, 0, 0);
            IndBlocco = indice;
            if (indice < 0) {
                // No block: a record without one would only mislead the zone tests.
                doc.Maschere.pop_back();
                accodata = false;
            } else {
                doc.Maschere[i].IndBlocco = indice;
            }
            vlUpdate();
        }
    } catch (...) {
        Grafica::SegnalaErroreCorrente(QStringLiteral("frmMain.CreaBlocco"));
        if (bloccoAperto)
            vlBlockAdd(QString(), 0, 0);  // a nameless block is refused and its entities dropped
        if (accodata)
            doc.Maschere.pop_back();
        IndBlocco = -1;
    }
    // Reached after a normal build and after a caught error alike, since the catch block does not
    // rethrow.
    if (testoLetto)
        vlSetTextParams(testo);  // texts the user adds later keep the parameters they had
    if (stileQuote > 0)
        vlStDimActive(stileQuote);
    doc.SospendiModifiche = false;
}

int CercaBlocco(const QString& NomeBlocco)
{
    const int n = vlBlockCount();
    for (int i = 0; i < n; ++i) {
        QString nome;
        vlPropGet(cad::prop::BlockName, vlBlockIndex(QString(), i), nome);
        if (nome.compare(NomeBlocco, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Index 0 can mean none because the list counts from 1; with several records for a model the
// lowest index wins.
int PrimaMaschera(const Lista1<Maschera>& maschere, int idModello)
{
    for (int i = 1; i <= maschere.size(); ++i)
        if (maschere[i].IndModello == idModello)
            return i;
    return 0;
}

Maschera MascheraDi(const Lista1<Maschera>& maschere, int iMask)
{
    return iMask >= 1 && iMask <= maschere.size() ? maschere[iMask] : Maschera{};
}

int AccodaMascheraDaBlocco(Lista1<Maschera>& maschere, int indBlocco, int idModello)
{
    Maschera m;
    m.IndBlocco = indBlocco;
    m.IndModello = idModello;
    vlPropGet(cad::prop::BlockName, indBlocco, m.NomeBlocco);
    // When the engine gives no extents the box stays at zero, which is the base point alone.
    if (double x1 = 0, y1 = 0, x2 = 0, y2 = 0; vlBlockExtents(indBlocco, x1, y1, x2, y2)) {
        // Relative to the base point, which the box always holds.
        m.Xmin = std::min(0.0, x1);
        // Geometry from x 20 to 80 gives Xmin 0 and Xmax 80; from -30 to -10 it gives -30 and 0.
        m.Ymin = std::min(0.0, y1);
        m.Xmax = std::max(0.0, x2);
        m.Ymax = std::max(0.0, y2);
    }
    return maschere.push_back(m);
}

// "mask_12" gives 12; "Mask_", "Mask_12a" and a number too large for int give 0.
int IdDaNomeMaschera(const QString& nome)
{
    if (!nome.startsWith(kPrefisso, Qt::CaseInsensitive))
        return 0;
    const QString cifre = nome.mid(kPrefisso.size());
    // The digits are checked one by one because toInt alone would also accept a sign or
    // surrounding spaces.
    if (cifre.isEmpty() || !std::all_of(cifre.begin(), cifre.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return 0;
    bool ok = false;
    const int id = cifre.toInt(&ok);
    return ok ? id : 0;
}

// Starts from an empty list, so repeated calls do not double the records. Blocks with other names
// are passed over, and so is id 0, which stands for no template.
void RicostruisciMaschere(Lista1<Maschera>& maschere)
{
    maschere.clear();
    const int n = vlBlockCount();
    for (int i = 0; i < n; ++i) {
        QString nome;
        vlPropGet(cad::prop::BlockName, i, nome);
        if (const int id = IdDaNomeMaschera(nome); id > 0)
            AccodaMascheraDaBlocco(maschere, i, id);
    }
}

}  // namespace tavix::panel
