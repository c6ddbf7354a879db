#include "drawing/CompanionFile.h"

#include "core/Errors.h"
#include "core/Utilities.h"
#include "core/VarGlob.h"
#include "drawing/DataFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::Grafica {

DatiAssociati DatiAssociati::DaStato(const VarGlob& g)
{
    DatiAssociati d;
    d.Mittente = g.Mittente;
    d.Lavoro = g.Lavoro;
    d.Larmadio = g.Larmadio;
    d.Parmadio = g.Parmadio;
    d.Harmadio = g.Harmadio;
    d.Zona = g.Zona;
    d.iSerie = g.iSerie;
    d.Origine = g.Origine;
    d.Lpann = g.Lpann;
    d.Hpann = g.Hpann;
    d.lut = g.lut;
    d.hut = g.hut;
    d.spazioint = g.spazioint;
    d.DescrPannello = g.DescrPannello;
    d.IDpann = g.IDpann;
    d.LatoApertura = g.LatoApertura;
    d.OrigineX = g.OrigineX;
    d.OrigineY = g.OrigineY;
    d.SpazioSotto = g.SpazioSotto;
    d.SpazioSopra = g.SpazioSopra;
    return d;
}

void DatiAssociati::InStato(VarGlob& g) const
{
    g.Mittente = Mittente;
    g.Lavoro = Lavoro;
    g.Larmadio = Larmadio;
    g.Parmadio = Parmadio;
    g.Harmadio = Harmadio;
    g.Zona = Zona;
    g.iSerie = iSerie;
    g.Origine = Origine;
    g.Lpann = Lpann;
    g.Hpann = Hpann;
    g.lut = lut;
    g.hut = hut;
    g.spazioint = spazioint;
    g.DescrPannello = DescrPannello;
    g.IDpann = IDpann;
    g.LatoApertura = LatoApertura;
    g.OrigineX = OrigineX;
    g.OrigineY = OrigineY;
    g.SpazioSotto = SpazioSotto;
    g.SpazioSopra = SpazioSopra;
}

QByteArray ScriviDatiAssociati(const QString& nomeFile, const DatiAssociati& d)
{
    ScritturaDati w;
    w.testo(Intestazione());
    w.testo(nomeFile);
    for (const QString* t : CampiGenerali(d.Mittente, d.Lavoro))
        w.testo(*t);
    for (double v :
         {d.Larmadio, d.Parmadio, d.Harmadio, d.Zona.X1, d.Zona.X2, d.Zona.X3, d.Zona.X4, d.Zona.Y1, d.Zona.Y2})
        w.reale(v);
    w.intero(d.iSerie);
    w.intero(d.Origine);
    for (double v : {d.Lpann, d.Hpann, d.lut, d.hut, d.spazioint})
        w.reale(v);
    w.booleano(d.Zona.Doppia);
    w.testo(d.DescrPannello);
    w.intero(d.IDpann);
    w.intero(d.LatoApertura);
    for (double v : {d.OrigineX, d.OrigineY, d.SpazioSotto, d.SpazioSopra})
        w.reale(v);
    return w.bytes();
}

namespace {

// Whether everything written reached the file: a write cut short (a full
// disk, a file-size limit) can go unreported until the file is checked.
bool Completo(QSaveFile& f, qint64 atteso)
{
    if (!f.flush())
        return false;
    struct stat st {};
    return ::fstat(f.handle(), &st) == 0 && st.st_size == atteso;
}

}  // namespace

void ScriviFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw Failure(EIO, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
    if (!Completo(f, bytes.size())) {
        f.cancelWriting();
        throw Failure(EIO, QStringLiteral("Cannot write %1: the file could not be written completely").arg(path));
    }
    if (!f.commit())
        throw Failure(EIO, QStringLiteral("Cannot write %1: %2").arg(path, f.errorString()));
}

Lettura LeggiFileDati(const QString& path, QByteArray& out, QString* motivo)
{
    out.clear();
    int errore = ENOENT;
    const auto fallito = [&](int e) {
        errore = e;
        return Lettura::NonLeggibile;
    };
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd =
        path.isEmpty() ? -1 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (motivo)
            *motivo = QString::fromLocal8Bit(std::strerror(path.isEmpty() ? ENOENT : errno));
        return Lettura::NonLeggibile;
    }
    const auto esito = [&] {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return fallito(errno);
        if (!S_ISREG(st.st_mode))
            return fallito(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        if (st.st_size > kMaxFileDati)
            return Lettura::TroppoGrande;
        out.reserve(static_cast<qsizetype>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                return Lettura::Letto;
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fallito(errno);
            }
            // A file that grows while it is read stops at the limit too.
            if (out.size() + n > kMaxFileDati)
                return Lettura::TroppoGrande;
            out.append(buffer, n);
        }
    }();
    ::close(fd);
    if (esito != Lettura::Letto)
        out.clear();
    if (esito == Lettura::NonLeggibile && motivo)
        *motivo = QString::fromLocal8Bit(std::strerror(errore));
    return esito;
}

int LeggiFileAssociato(const QString& path)
{
    QByteArray bytes;
    if (LeggiFileDati(path, bytes) != Lettura::Letto)
        return -1;
    try {
        LetturaDati r(bytes);
        const std::optional<int> versione = LeggiIntestazione(r.testo(), true);
        if (!versione)
            return -1;
        if (EstraiNomeFile(r.testo()).toUpper() != EstraiNomeFile(Glob().NomeFile).toUpper())
            return -1;
        DatiAssociati d;
        for (QString* t : CampiGenerali(d.Mittente, d.Lavoro))
            *t = r.testo();
        for (double* v : {&d.Larmadio, &d.Parmadio, &d.Harmadio, &d.Zona.X1, &d.Zona.X2, &d.Zona.X3, &d.Zona.X4,
                          &d.Zona.Y1, &d.Zona.Y2})
            *v = r.reale();
        d.iSerie = r.intero();
        d.Origine = r.intero();
        for (double* v : {&d.Lpann, &d.Hpann, &d.lut, &d.hut, &d.spazioint})
            *v = r.reale();
        d.Zona.Doppia = r.booleano();
        d.DescrPannello = r.testo();
        d.IDpann = r.intero();
        d.LatoApertura = r.intero();
        d.OrigineX = r.reale();
        d.OrigineY = r.reale();
        if (r.fine()) {
            d.SpazioSotto = d.SpazioSopra = (d.Hpann - d.hut) / 2;
        } else {
            d.SpazioSotto = r.reale();
            d.SpazioSopra = r.reale();
        }
        d.InStato(Glob());
        if (d.Zona.X1 > d.Zona.X2 || d.Zona.Y1 > d.Zona.Y2)
            return -1;
        return *versione;
    } catch (const Failure&) {
        return -1;
    }
}

Lettura LeggiDatiPannello(const QString& path, DatiPannello& rec)
{
    rec.IDpann = 0;
    QByteArray bytes;
    if (const Lettura esito = LeggiFileDati(path, bytes); esito != Lettura::Letto)
        return esito;
    try {
        LetturaDati r(bytes);
        if (!LeggiIntestazione(r.testo(), false))
            return Lettura::Letto;
        rec.FileDati = path;
        rec.FileDisegno = r.testo();
        for (int i = 3; i <= 15; ++i)
            r.salta();
        rec.Commessa = r.testo();
        rec.RifZebo = r.testo();
        r.salta();
        rec.Larmadio = r.reale();
        rec.Parmadio = r.reale();
        rec.Harmadio = r.reale();
        for (int i = 22; i <= 27; ++i)
            r.salta();
        rec.iSerie = r.intero();
        rec.Origine = r.intero();
        rec.Lpann = r.reale();
        rec.Hpann = r.reale();
        for (int i = 32; i <= 34; ++i)
            r.reale();
        r.booleano();
        rec.DescrPannello = r.testo();
        rec.IDpann = r.intero();
        r.intero();
        rec.OrigineX = r.reale();
        rec.OrigineY = r.reale();
    } catch (const Failure&) {}
    return Lettura::Letto;
}

}  // namespace tavix::Grafica
