/*
 * Keeps a list that links the database ids of line styles to their engine indexes.
 * PreparaStiliLinee must come first, because it resets the list to its default element, after
 * which CaricaStiliLinee appends the table's styles. CancellaStliliNonDaDB and SetStlineaDefault
 * then bring the engine's styles and the page's entities in line with the list, and the last two
 * functions translate between id and index.
 */
#include "drawing/LineStyles.h"

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "drawing/Report.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace tavix::Grafica {

namespace {

QString NomeStileMotore(int i)
{
    QString nome;
    vlPropGet(cad::prop::LineStyleName, i, nome);
    return nome;
}

bool StessoNome(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first element of the list named like that, or 0.
int ElementoDiNome(const Lista1<StileLinea>& stili, const QString& nome)
{
    // Lista1 counts from 1, which leaves 0 free to mean "not found".
    for (int k = 1; k <= stili.size(); ++k)
        if (StessoNome(stili[k].NomeStile, nome))
            return k;
    return 0;
}

}  // namespace

void PreparaStiliLinee(Lista1<StileLinea>& stili)
{
    const int i0 = vlStLineIndex(QString(), 0);
    vlPropPut(cad::prop::LineStyleName, i0, Mess(264));
    stili.resize(1);
    stili[1] = StileLinea{i0, 0, QString()};
}

void CaricaStiliLinee(Lista1<StileLinea>& stili)
{
    try {
        const VarGlob& g = Glob();
        // Kept to make the same style active again once the rows have been added.
        const int k0 = vlStLineIndex(QString(), 0);
        if (!g.DbPrincipale)
            throw db::DbError(db::code::Closed, QStringLiteral("The main database is not open"));
        auto rs = g.DbPrincipale->openRecordset(QStringLiteral("STline"), db::Kind::Snapshot, db::ForwardOnly);
        for (; !rs->eof(); rs->moveNext()) {
            StileLinea s;
            s.IDstile = static_cast<int>(rs->field("ID").toInt32());
            s.NomeStile = rs->field("nome").textOrEmpty();
            const db::Value& imess = rs->field("imess");
            // A positive imess takes the name from the message file instead of the nome column;
            // Null, 0 or less keeps nome.
            if (!imess.isNull() && imess.toInt16() > 0)
                s.NomeStile = Mess(imess.toInt16());
            s.IndStile = vlStLineAdd(s.NomeStile, rs->field("Descrizione").textOrEmpty());
            // When the engine refuses the style, one it already has under that name is used.
            // Without a match the index stays negative, and the readers of the list replace it.
            if (s.IndStile < 0) {
                for (int i = 0; i < vlStLineCount(); ++i) {
                    if (StessoNome(NomeStileMotore(i), s.NomeStile)) {
                        s.IndStile = i;
                        break;
                    }
                }
            }
            stili.push_back(s);
        }
        vlStLineActive(k0);
    } catch (...) {
        SegnalaEccezione("CaricaStiliLinee");
    }
}

void SetStlineaDefault(const Lista1<StileLinea>& stili)
{
    for (int e : EntitaPagina()) {
        const int k = ElementoDiNome(stili, NomeStileMotore(vlPropGetInt(cad::prop::EntLineStyle, e)));
        const int indice = k > 0 ? stili[k].IndStile : 0;
        vlPropPutInt(cad::prop::EntLineStyle, e, indice >= 0 ? indice : 0);
    }
    vlUpdate();
}

void CancellaStliliNonDaDB(Lista1<StileLinea>& stili)
{
    // Downwards, so that renumbering after a deletion cannot make the loop pass over a style.
    for (int i = vlStLineCount() - 1; i >= 1; --i)
        if (ElementoDiNome(stili, NomeStileMotore(i)) == 0)
            vlStLineDelete(i);
    vlUpdate();
    // Deletions may have shifted the indexes, so they are looked up again by name.
    for (int i = 1; i < vlStLineCount(); ++i)
        if (const int k = ElementoDiNome(stili, NomeStileMotore(i)); k > 0)
            stili[k].IndStile = i;
}

int indFromIDstile(const Lista1<StileLinea>& stili, int id)
{
    if (stili.size() < 1)
        return 0;
    int r = stili[1].IndStile;
    for (int k = 1; k <= stili.size(); ++k) {
        if (stili[k].IDstile == id) {
            r = stili[k].IndStile;
            break;
        }
    }
    // With element 1 at index 0 and the wanted style at -1, the answer is 0.
    if (r < 0)
        r = std::max(stili[1].IndStile, 0);
    return r;
}

int IDFromIndStile(const Lista1<StileLinea>& stili, int indice)
{
    for (int k = 1; k <= stili.size(); ++k)
        if (stili[k].IndStile == indice)
            return stili[k].IDstile;
    // 0 is also the id that PreparaStiliLinee gives the default style.
    return 0;
}

}  // namespace tavix::Grafica
