#include "battery/BatteryList.h"

#include "battery/Batteria.h"
#include "core/Errors.h"
#include "drawing/CompanionFile.h"
#include "drawing/DataFile.h"

#include <vector>

namespace tavix::batteria {

QByteArray ScriviListaBatteria(const Batteria& b, const DatiMittente& mittente)
{
    Grafica::ScritturaDati w;
    w.testo(Grafica::Intestazione());
    w.testo(b.NomeFile);
    for (const QString* t : CampiGenerali(mittente, b.Lavoro))
        w.testo(*t);
    for (int i = 19; i <= 27; ++i)
        w.reale(0);
    w.intero(b.iSerie);
    w.intero(0);
    for (int i = 30; i <= 34; ++i)
        w.reale(0);
    w.intero(0);
    w.testo(QString());
    w.intero(b.IDpann);
    w.intero(0);
    w.reale(0);
    w.reale(0);
    const int n = b.Quadri.size();
    w.intero(n);
    for (int i = 1; i <= n; ++i)
        w.testo(b.Quadri[i].FileDati);
    return w.bytes();
}

bool LeggiListaBatteria(const QByteArray& bytes, const QStringList& disegni, Batteria& b, DatiMittente& mittente,
                        QStringList* troppoGrandi)
{
    Grafica::LetturaDati r(bytes);
    if (!Grafica::LeggiIntestazione(r.testo(), false))
        return false;
    if (!disegni.contains(r.testo()))
        return false;
    QString generali[16];
    for (QString& t : generali)
        t = r.testo();
    for (int i = 19; i <= 27; ++i)
        r.reale();
    const int iSerie = r.intero();
    r.intero();
    for (int i = 30; i <= 34; ++i)
        r.reale();
    r.intero();
    r.testo();
    const int idPann = r.intero();
    r.intero();
    r.reale();
    r.reale();
    const int n = r.intero();
    // Must come before the conversion to size_t, where -1 would become a huge size to reserve.
    if (n < 0)
        throw Failure(Grafica::errdati::Overflow, QStringLiteral("Line 41: negative number of panels"));
    std::vector<QString> percorsi;
    percorsi.reserve(static_cast<size_t>(n));
    for (int i = 1; i <= n; ++i)
        percorsi.push_back(r.testo());

    // Reading of the list ends above, so a list cut short has thrown by now with b and mittente
    // untouched.
    const auto campi = CampiGenerali(mittente, b.Lavoro);
    for (size_t i = 0; i < campi.size(); ++i)
        *campi[i] = generali[i];
    b.iSerie = iSerie;
    b.IDpann = idPann;
    // Cleared first, so that no data of an earlier panel remains in a place whose companion file
    // fails to read.
    b.Quadri.clear();
    b.Quadri.resize(n);
    for (int i = 1; i <= n; ++i) {
        DatiPannello& q = b.Quadri[i];
        const QString& percorso = percorsi[static_cast<size_t>(i - 1)];
        if (Grafica::LeggiDatiPannello(percorso, q) == Grafica::Lettura::TroppoGrande && troppoGrandi
            && !troppoGrandi->contains(percorso))
            troppoGrandi->append(percorso);
        // Set after the read, so the path survives a failed one and the next save writes it again.
        q.FileDati = percorso;
    }
    return true;
}

}  // namespace tavix::batteria
