/*
 * Turns single values into the lines of the data files and back. ScritturaDati collects the whole
 * text and picks the encoding only when bytes is called; LetturaDati decodes and splits everything
 * at once, then hands out one line per call. Calls on the reader must follow the order of those on
 * the writer, since a line does not say which value it holds.
 */
#include "drawing/DataFile.h"

#include "core/Errors.h"
#include "platform/settings/TextCodec.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tavix::Grafica {

QString VersioneTesto()
{
    return QStringLiteral("%1.%2.%3").arg(TAVIX_VERSION_MAJOR).arg(TAVIX_VERSION_MINOR).arg(TAVIX_VERSION_PATCH);
}

// Version 2.3.4 gives 20304. Minor and revision must stay below 100 for the numbers to sort like
// the versions.
int VersioneNumero()
{
    return TAVIX_VERSION_MAJOR * 10000 + TAVIX_VERSION_MINOR * 100 + TAVIX_VERSION_PATCH;
}

QString Intestazione()
{
    return QLatin1String(kTitoloDati) + u'-' + VersioneTesto();
}

std::optional<int> LeggiIntestazione(const QString& riga, bool calcolaVersione)
{
    const qsizetype p = riga.indexOf(u'-');
    if (p <= 0 || riga.left(p) != QLatin1String(kTitoloDati))
        return std::nullopt;
    if (!calcolaVersione)
        return 0;
    // Tavix-2.1.7 gives 20107; a fourth part is ignored.
    const QStringList parti = riga.mid(p + 1).split(u'.');
    if (parti.size() < 3)
        return std::nullopt;
    long long versione = 0;
    const long long pesi[3] = {10000, 100, 1};
    for (int i = 0; i < 3; ++i) {
        long long n = 0;
        // Stops at the first character that is no digit, so 7b counts as 7.
        for (QChar c : parti[i]) {
            if (c < u'0' || c > u'9')
                break;
            n = n * 10 + (c.unicode() - u'0');
            if (n > 99999)  // no sensible version; keeps the sum in range
                return std::nullopt;
        }
        versione += n * pesi[i];
    }
    if (versione > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(versione);
}

// ---------------------------------------------------------------- writer

QString FormattaReale(double valore)
{
    // The reader refuses infinities and NaN, so writing one would make the file unreadable from
    // that line on.
    if (!std::isfinite(valore))
        valore = 0;
    // Fixed notation can be long: the largest double takes 309 digits, and tiny ones need more
    // than 320 characters.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, valore, std::chars_format::fixed);
    return QString::fromLatin1(buf, r.ptr - buf);
}

void ScritturaDati::testo(const QString& valore)
{
    QString t = valore;
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    testo_ += u'"' + t + u'"' + QLatin1String("\r\n");
    ++righe_;
}

void ScritturaDati::intero(int valore)
{
    testo_ += QString::number(valore) + QLatin1String("\r\n");
    ++righe_;
}

void ScritturaDati::reale(double valore)
{
    testo_ += FormattaReale(valore) + QLatin1String("\r\n");
    ++righe_;
}

void ScritturaDati::booleano(bool valore)
{
    testo_ += (valore ? QLatin1String("#TRUE#") : QLatin1String("#FALSE#")) + QLatin1String("\r\n");
    ++righe_;
}

QByteArray ScritturaDati::bytes() const
{
    // Text made of Ã and © shows why both checks are needed: its Windows-1252 bytes C3 A9 are also
    // valid UTF-8 for é, so the file goes out as UTF-8 instead.
    const QByteArray cp1252 = settings::EncodeWindows1252(testo_);
    // Windows-1252 only when it holds every character and the reader, which
    // tries UTF-8 first, will not take it for UTF-8.
    if (settings::DecodeWindows1252(cp1252) == testo_ && settings::DecodeText(cp1252) == testo_)
        return cp1252;
    return testo_.toUtf8();
}

// ---------------------------------------------------------------- reader

LetturaDati::LetturaDati(const QByteArray& bytes)
{
    righe_ = settings::DecodeText(bytes).split(u'\n');
    // The line end after the last value leaves one empty piece.
    if (!righe_.isEmpty() && righe_.constLast().isEmpty())
        righe_.removeLast();
    // Splitting at LF leaves the CR on each line; trailing blanks and tabs go with it.
    for (QString& r : righe_) {
        qsizetype n = r.size();
        while (n > 0 && (r[n - 1] == u'\r' || r[n - 1] == u' ' || r[n - 1] == u'\t'))
            --n;
        r.truncate(n);
    }
}

// Moves pos_ past the line it returns, so afterwards pos_ is that line's number counted from 1, as
// the error messages use it.
const QString& LetturaDati::prossima()
{
    if (fine())
        throw Failure(errdati::FineFile, QStringLiteral("The file ends at line %1").arg(righe_.size()));
    return righe_[pos_++];
}

namespace {

Failure nonValido(qsizetype riga, const char* tipo)
{
    return Failure(errdati::TypeMismatch,
                   QStringLiteral("Line %1 does not hold %2").arg(riga).arg(QLatin1String(tipo)));
}

}  // namespace

QString LetturaDati::testo()
{
    const QString& r = prossima();
    // Quotes inside a text are written unescaped, so the outermost pair counts: "a "b" c" gives a
    // "b" c. A line without a pair is taken whole, trimmed.
    const qsizetype primo = r.indexOf(u'"');
    const qsizetype ultimo = r.lastIndexOf(u'"');
    if (primo >= 0 && ultimo > primo)
        return r.mid(primo + 1, ultimo - primo - 1);
    return r.trimmed();
}

int LetturaDati::intero()
{
    const QString r = prossima().trimmed();
    qsizetype i = r.startsWith(u'-') ? 1 : 0;
    if (i >= r.size())
        throw nonValido(pos_, "a whole number");
    long long n = 0;
    for (; i < r.size(); ++i) {
        const QChar c = r[i];
        if (c < u'0' || c > u'9')
            throw nonValido(pos_, "a whole number");
        n = n * 10 + (c.unicode() - u'0');
        // Stops long digit runs before n can overflow; the exact 16-bit check follows once the
        // sign is known, since -32768 is valid and 32768 is not.
        if (n > 100000)
            throw Failure(errdati::Overflow, QStringLiteral("Line %1: number out of range").arg(pos_));
    }
    if (r.startsWith(u'-'))
        n = -n;
    if (n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        throw Failure(errdati::Overflow, QStringLiteral("Line %1: number out of range").arg(pos_));
    return static_cast<int>(n);
}

double LetturaDati::reale()
{
    const QByteArray r = prossima().trimmed().toLatin1();
    double v = 0;
    const auto res = std::from_chars(r.constData(), r.constData() + r.size(), v, std::chars_format::general);
    // The whole line must be used up: 12,5 stops at the comma and is refused. from_chars also
    // accepts inf and nan, hence the last test.
    if (r.isEmpty() || res.ec != std::errc() || res.ptr != r.constData() + r.size() || !std::isfinite(v))
        throw nonValido(pos_, "a number");
    return v;
}

bool LetturaDati::booleano()
{
    const QString r = prossima().trimmed();
    if (r == QLatin1String("#TRUE#"))
        return true;
    if (r == QLatin1String("#FALSE#"))
        return false;
    throw nonValido(pos_, "#TRUE# or #FALSE#");
}

// Still throws at the end of the file, like the typed readers.
void LetturaDati::salta()
{
    prossima();
}

}  // namespace tavix::Grafica
