/*
 * Fills and edits the two lists of the battery window, both counted from 1. A new listing empties
 * them and fills ElencoFiles from the data files of a folder; insertion then copies records from
 * ElencoFiles to Quadri, and removal and moves work on Quadri alone. The edits find a panel by the
 * text of its row, compared with its drawing's name looked up on disk again at that moment, so a
 * panel whose drawing has gone answers to an empty name.
 */
#include "battery/Batteria.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "drawing/CompanionFile.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavix::batteria {

namespace {

constexpr int kPercorsoNonTrovato = 76;  // the number a folder that cannot be searched reports
constexpr int kDatoMancante = 94;        // a value that is required is missing

void Svuota(Batteria& b)
{
    b.ElencoFiles.clear();
    b.Quadri.clear();
}

// Closes the gap by shifting, which keeps the order of the others: with four panels and i = 2, the
// third goes to 2, the fourth to 3, and the emptied last place is dropped. i must lie in
// 1..size().
void Rimuovi(Lista1<DatiPannello>& l, int i)
{
    for (int k = i; k < l.size(); ++k)
        l[k] = std::move(l[k + 1]);
    l.pop_back();
}

}  // namespace

std::vector<TipoPannello> TipiBatteria(db::Database& db)
{
    std::vector<TipoPannello> tipi;
    auto rs = db.openRecordset(QStringLiteral("SELECT IDpann, imess, Batteria FROM MappaPannelli ORDER BY rowid"),
                               db::Kind::Snapshot, db::ForwardOnly, {});
    for (; !rs->eof(); rs->moveNext()) {
        if (!rs->field("Batteria").boolOr(false))
            continue;
        const db::Value& imess = rs->field("imess");
        // Tested after the filter, so a null imess matters only in a row that is allowed.
        if (imess.isNull())
            throw Failure(kDatoMancante, QStringLiteral("Uso non valido di Null: MappaPannelli.imess"));
        tipi.push_back({static_cast<int>(rs->field("IDpann").toInt32()), Mess(imess.toInt32())});
    }
    if (tipi.empty())
        throw Failure(kDatoMancante, QStringLiteral("Nessun tipo di pannello ammesso in una batteria"));
    return tipi;
}

QString NomeSuDisco(const QString& path)
{
    const QFileInfo fi(path);
    return !path.isEmpty() && fi.exists() ? fi.fileName() : QString();
}

void ElencaPannelli(Batteria& b, const QString& folder, int tipo, const std::function<void(const Voce&)>& aggiungi)
{
    // Emptied before the folder is checked, so a failure leaves both lists empty.
    Svuota(b);
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists() || !QFileInfo(folder).isReadable())
        throw Failure(kPercorsoNonTrovato, QStringLiteral("Impossibile trovare il percorso: %1").arg(folder));
    // The pattern without case, and an order that does not depend on the file system.
    const QStringList nomi = dir.entryList(QDir::Files, QDir::NoSort);
    QStringList dati;
    for (const QString& n : std::as_const(nomi))
        if (n.endsWith(QStringLiteral(".tvd"), Qt::CaseInsensitive))
            dati << n;
    // Names equal but for case need the second comparison, since std::sort does not keep the order
    // of equals: "A.tvd" goes before "a.tvd".
    std::sort(dati.begin(), dati.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    for (const QString& n : std::as_const(dati)) {
        DatiPannello r;
        // The result of the read is not tested; the conditions on type and extension decide what
        // is kept.
        Grafica::LeggiDatiPannello(folder + u'/' + n, r);
        if (r.IDpann != tipo || r.FileDisegno.right(4).toUpper() != QStringLiteral(".TVX"))
            continue;
        b.ElencoFiles.push_back(r);
        // Cutting three characters keeps the dot: "Q1.tvd" gives "Q1." and then "Q1.tvx".
        // Inserisci looks for this text among the names of FileDisegno.
        aggiungi({n.left(n.size() - 3) + QStringLiteral("tvx"), r.RifZebo, r.DescrPannello});
    }
}

std::vector<Voce> VociBatteria(const Batteria& b)
{
    std::vector<Voce> voci;
    for (int i = 1; i <= b.Quadri.size(); ++i)
        voci.push_back({NomeSuDisco(b.Quadri[i].FileDisegno), b.Quadri[i].RifZebo, b.Quadri[i].DescrPannello});
    return voci;
}

Inserimento Inserisci(Batteria& b, const QString& testo)
{
    Inserimento esito;
    const QString cercato = testo.trimmed().toUpper();
    for (int i = 1; i <= b.ElencoFiles.size(); ++i) {
        const DatiPannello& p = b.ElencoFiles[i];
        if (NomeSuDisco(p.FileDisegno).trimmed().toUpper() != cercato)
            continue;
        // The reference is the first panel of the battery, which may have been added by this same
        // loop; an empty battery takes any height. With a first panel of 2000, 2010 is accepted
        // and 2010.5 refused. Panels added before a refusal stay and are counted.
        if (b.Quadri.size() > 0 && std::abs(p.Hpann - b.Quadri[1].Hpann) > kToleranzaAltezza) {
            esito.rifiutato = true;
            return esito;
        }
        b.Quadri.push_back(p);
        ++esito.inseriti;
    }
    return esito;
}

void Togli(Batteria& b, const QString& testo)
{
    // i stays put after a removal because the next panel has moved into that place.
    for (int i = 1; i <= b.Quadri.size();) {
        if (NomeSuDisco(b.Quadri[i].FileDisegno) == testo)
            Rimuovi(b.Quadri, i);
        else
            ++i;
    }
}

void Su(Batteria& b, const QString& testo)
{
    for (int i = 2; i <= b.Quadri.size(); ++i)
        if (NomeSuDisco(b.Quadri[i].FileDisegno) == testo) {
            std::swap(b.Quadri[i - 1], b.Quadri[i]);
            return;
        }
}

void Giu(Batteria& b, const QString& testo)
{
    for (int i = 1; i < b.Quadri.size(); ++i)
        if (NomeSuDisco(b.Quadri[i].FileDisegno) == testo) {
            std::swap(b.Quadri[i], b.Quadri[i + 1]);
            // Without this return the panel, now at i + 1, would match again and be carried down
            // to the end.
            return;
        }
}

}  // namespace tavix::batteria
