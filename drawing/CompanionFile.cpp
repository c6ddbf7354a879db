/*
 * Moves panel data between a document in memory and its companion file, and holds the file reading
 * and writing beneath that. On the way out, Di gathers the values, ScriviDatiAssociati turns them
 * into lines and ScriviFile replaces the file. On the way in, LeggiFileDati fetches the bytes and
 * LetturaDati takes them apart, either in full for a document or in part for a battery record.
 * Lines carry no names, so the writer and both readers must agree on the order.
 */
#include "drawing/CompanionFile.h"

#include "core/Errors.h"
#include "core/Messages.h"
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

// A field added here also needs its line in In, in ScriviDatiAssociati and in LeggiFileAssociato,
// or it is lost on the way.
DatiAssociati DatiAssociati::Di(const DocumentoPannello& d, const DatiMittente& mittente)
{
    DatiAssociati a;
    a.Mittente = mittente;
    a.Lavoro = d.Lavoro;
    a.Larmadio = d.Larmadio;
    a.Parmadio = d.Parmadio;
    a.Harmadio = d.Harmadio;
    a.Zona = d.Zona;
    a.iSerie = d.iSerie;
    a.Origine = d.Origine;
    a.Lpann = d.Lpann;
    a.Hpann = d.Hpann;
    a.lut = d.lut;
    a.hut = d.hut;
    a.spazioint = d.spazioint;
    a.DescrPannello = d.DescrPannello;
    a.IDpann = d.IDpann;
    a.LatoApertura = d.LatoApertura;
    a.OrigineX = d.OrigineX;
    a.OrigineY = d.OrigineY;
    a.SpazioSotto = d.SpazioSotto;
    a.SpazioSopra = d.SpazioSopra;
    return a;
}

void DatiAssociati::In(DocumentoPannello& d, DatiMittente& mittente) const
{
    mittente = Mittente;
    d.Lavoro = Lavoro;
    d.Larmadio = Larmadio;
    d.Parmadio = Parmadio;
    d.Harmadio = Harmadio;
    d.Zona = Zona;
    d.iSerie = iSerie;
    d.Origine = Origine;
    d.Lpann = Lpann;
    d.Hpann = Hpann;
    d.lut = lut;
    d.hut = hut;
    d.spazioint = spazioint;
    d.DescrPannello = DescrPannello;
    d.IDpann = IDpann;
    d.LatoApertura = LatoApertura;
    d.OrigineX = OrigineX;
    d.OrigineY = OrigineY;
    d.SpazioSotto = SpazioSotto;
    d.SpazioSopra = SpazioSopra;
}

// Position alone identifies a value. A line inserted in the middle would shift the later ones for
// LeggiFileAssociato and for the fixed line numbers in LeggiDatiPannello.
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
    // Bytes still in Qt's buffer would be missing from the size fstat reports.
    if (!f.flush())
        return false;
    struct stat st {};
    return ::fstat(f.handle(), &st) == 0 && st.st_size == atteso;
}

}  // namespace

void ScriviFile(const QString& path, const QByteArray& bytes)
{
    // The file named, then why: the system's own text as the detail.
    const auto nonScritto = [&path](const QString& motivo) {
        return Failure(EIO, Mess(MsgFileNonScritto) + u'\n' + path + u'\n' + motivo);
    };
    // QSaveFile writes to a temporary file and commit renames it over path, so an error before
    // that leaves the old file untouched.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw nonScritto(f.errorString());
    if (!Completo(f, bytes.size())) {
        f.cancelWriting();
        throw nonScritto(Mess(MsgFileIncompleto));
    }
    if (!f.commit())
        throw nonScritto(f.errorString());
}

Lettura LeggiFileDati(const QString& path, QByteArray& out, QString* motivo)
{
    out.clear();
    // The lambda below records the cause here, and it becomes text only after the descriptor is
    // closed.
    int errore = ENOENT;
    const auto fallito = [&](int e) {
        errore = e;
        return Lettura::NonLeggibile;
    };
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int fd =
        path.isEmpty() ? -1 : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // open is not called for an empty path, so errno would be left over from something else;
        // ENOENT stands in for it.
        if (motivo)
            *motivo = QString::fromLocal8Bit(std::strerror(path.isEmpty() ? ENOENT : errno));
        return Lettura::NonLeggibile;
    }
    // Wrapped in a lambda so that its many returns all pass through the close below.
    const auto esito = [&] {
        struct stat st {};
        if (::fstat(fd, &st) != 0)
            return fallito(errno);
        // Asked of the open descriptor, not of the path, so the file checked is the one read even
        // if the path is replaced meanwhile.
        if (!S_ISREG(st.st_mode))
            return fallito(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
        // Checked before reserve, which keeps the memory asked for within the limit. A file of
        // exactly kMaxFileDati bytes still passes.
        if (st.st_size > kMaxFileDati)
            return Lettura::TroppoGrande;
        out.reserve(static_cast<qsizetype>(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0)
                return Lettura::Letto;
            if (n < 0) {
                // A signal interrupted the call before any byte arrived, so it is simply repeated.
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
    // Drops the part already read, so a caller never sees half a file.
    if (esito != Lettura::Letto)
        out.clear();
    // A file that is too large leaves motivo untouched; the result itself tells the reason.
    if (esito == Lettura::NonLeggibile && motivo)
        *motivo = QString::fromLocal8Bit(std::strerror(errore));
    return esito;
}

int LeggiFileAssociato(const QString& path, DocumentoPannello& documento, DatiMittente& mittente)
{
    QByteArray bytes;
    if (LeggiFileDati(path, bytes) != Lettura::Letto)
        return -1;
    try {
        LetturaDati r(bytes);
        const std::optional<int> versione = LeggiIntestazione(r.testo(), true);
        if (!versione)
            return -1;
        // Guards against a companion that belongs to another drawing, while a moved folder does no
        // harm.
        if (EstraiNomeFile(r.testo()).toUpper() != EstraiNomeFile(documento.NomeFile).toUpper())
            return -1;
        // Values gather in a local, so an exception halfway leaves documento and mittente as they
        // were.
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
        d.In(documento, mittente);
        // Tested after the values are handed over, so -1 here still leaves them in the document.
        // Equal limits pass.
        if (d.Zona.X1 > d.Zona.X2 || d.Zona.Y1 > d.Zona.Y2)
            return -1;
        return *versione;
    } catch (const Failure&) {
        return -1;
    }
}

PannelloLetto LeggiPannello(const QString& path)
{
    PannelloLetto letto;
    letto.esito = LeggiDatiPannello(path, letto.dati);
    return letto;
}

// Letto speaks only of the bytes: a wrong header or a malformed line gives it too, so callers must
// look at IDpann to see how far the record got.
Lettura LeggiDatiPannello(const QString& path, DatiPannello& rec)
{
    // Cleared before anything can fail, so a reused record does not keep the ID of an earlier
    // panel.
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
        // The loop counters are the file's line numbers. Skipped lines are not parsed, so their
        // content does not matter, but they must exist.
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
    // Also reached after a Failure; the fields read before it keep their values.
    return Lettura::Letto;
}

}  // namespace tavix::Grafica
