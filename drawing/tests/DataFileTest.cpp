/*
 * Checks the line format under the data files: ScritturaDati writes one value per line, and
 * LetturaDati reads them back in the same order, the caller asking for the type it expects. Values
 * carry no names, so a reader that asks in another order gets a wrong value or a Failure with a
 * type, overflow or end-of-file number. The header on the first line gives the program's title and
 * the version as one number that can be compared.
 */
#include "drawing/DataFile.h"

#include "core/Errors.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace tavix;
using namespace tavix::Grafica;

namespace {

LetturaDati Lettore(const char* testo)
{
    return LetturaDati(QByteArray(testo));
}

}  // namespace

TEST(GraficaDataFile, ProgramVersionIsTwoZeroZero)
{
    EXPECT_EQ(Intestazione(), QStringLiteral("Tavix-2.0.0"));
    EXPECT_EQ(VersioneNumero(), 20000);
    EXPECT_GE(VersioneNumero(), 10110);  // not "old" for the panel window
}

TEST(GraficaDataFile, HeaderRules)
{
    struct Caso {
        const char* riga;
        std::optional<int> versione;  // with the version computed
        bool titolo;                  // the title check alone
    };
    // Each part has its own weight: 1.2.10 gives 1 * 10000 + 2 * 100 + 10 = 10210. In the last
    // case 99999999 * 10000 does not fit an int, so there is no version, though the title alone is
    // still accepted.
    const Caso casi[] = {
        {"Tavix-1.1.9", 10109, true},
        {"Tavix-1.1.10", 10110, true},
        {"Tavix-2.0.0", 20000, true},
        {"Tavix-1.2.10", 10210, true},
        {"Tavix-1.2.3beta", 10203, true},   // leading digits of each part
        {"Tavix-a.b.c", 0, true},           // no digits give 0
        {"Tavix-1.2", std::nullopt, true},  // two parts
        {"Tavix-1", std::nullopt, true},
        {"Other-1.1.10", std::nullopt, false},
        {"tavix-1.1.10", std::nullopt, false},   // case counts
        {"Tavix", std::nullopt, false},          // no "-"
        {"-Tavix-1.1.10", std::nullopt, false},  // "-" first
        {"", std::nullopt, false},
        {"Tavix-99999999.0.0", std::nullopt, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        EXPECT_EQ(LeggiIntestazione(QString::fromUtf8(c.riga), true), c.versione);
        // With false only the title is checked, so a header with too few parts passes. The test
        // looks at whether there is a value, not at the value itself.
        EXPECT_EQ(LeggiIntestazione(QString::fromUtf8(c.riga), false).has_value(), c.titolo);
    }
}

TEST(GraficaDataFile, WritesOneValuePerLineWithCrLf)
{
    ScritturaDati w;
    w.testo(QStringLiteral("a, b"));
    // Each CR and each LF becomes one blank, so "\r\n" leaves two and the lone "\n" one. The line
    // count below depends on this.
    w.testo(QStringLiteral("two\r\nlines\nhere"));
    w.intero(-12);
    w.reale(0.5);
    w.reale(600);
    w.reale(-0.25);
    w.booleano(true);
    w.booleano(false);
    EXPECT_EQ(w.righe(), 8);
    EXPECT_EQ(w.bytes(),
              QByteArray("\"a, b\"\r\n\"two  lines here\"\r\n-12\r\n0.5\r\n600\r\n-0.25\r\n#TRUE#\r\n#FALSE#\r\n"));
}

TEST(GraficaDataFile, RealsReadBackExactly)
{
    // The extremes matter most: 5e-324 is the smallest double above zero and max() has 309 digits
    // before the point. Both must be written without an exponent and still read back to the same
    // bits.
    const double valori[] = {
        0.0, 1.0 / 3, 0.1, -123.456, 600, 1e-7, 1e21, 5e-324, std::numeric_limits<double>::max(), 2.0 / 3 * 1000};
    for (double v : valori) {
        ScritturaDati w;
        w.reale(v);
        LetturaDati r(w.bytes());
        EXPECT_EQ(r.reale(), v) << FormattaReale(v).toStdString();
        EXPECT_FALSE(FormattaReale(v).contains(u'e'));
    }
}

TEST(GraficaDataFile, ReaderAcceptsOlderNumberFormsAndLineEnds)
{
    // LF and CR LF are mixed, blanks stand around the numbers and the last line has no line end.
    // An exponent is accepted when reading, although the writer never produces one for the values
    // tested above.
    auto r = Lettore(".5\n-.5\r\n1E-05  \n  42 \n\"x\"");
    EXPECT_EQ(r.reale(), 0.5);
    EXPECT_EQ(r.reale(), -0.5);
    EXPECT_EQ(r.reale(), 1e-05);
    EXPECT_EQ(r.intero(), 42);
    EXPECT_EQ(r.testo(), QStringLiteral("x"));
    EXPECT_TRUE(r.fine());
}

TEST(GraficaDataFile, TextIsBetweenFirstAndLastQuote)
{
    // Inner quotes are not doubled or escaped. The last quote of the line ends the text, and a
    // comma inside it separates nothing.
    auto r = Lettore("\"say \"hi\" now\"\r\n\"\"\r\n\"a, b\"\r\n");
    EXPECT_EQ(r.testo(), QStringLiteral("say \"hi\" now"));
    EXPECT_EQ(r.testo(), QString());
    EXPECT_EQ(r.testo(), QStringLiteral("a, b"));
}

TEST(GraficaDataFile, MalformedValuesFail)
{
    struct Caso {
        const char* riga;
        int tipo;  // 0 integer, 1 real, 2 boolean
        int numero;
    };
    // Integers are limited to 16 bits: 40000 is well formed and fails with Overflow, while "1.5"
    // is not rounded and fails with TypeMismatch. Reals take only a decimal point, and booleans
    // only the #TRUE# and #FALSE# forms.
    const Caso casi[] = {
        {"1.5", 0, errdati::TypeMismatch}, {"abc", 0, errdati::TypeMismatch}, {"-", 0, errdati::TypeMismatch},
        {"40000", 0, errdati::Overflow},   {"-32769", 0, errdati::Overflow},  {"1,5", 1, errdati::TypeMismatch},
        {"", 1, errdati::TypeMismatch},    {"inf", 1, errdati::TypeMismatch}, {"True", 2, errdati::TypeMismatch},
        {"-1", 2, errdati::TypeMismatch},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.riga);
        LetturaDati r(QByteArray(c.riga) + "\r\n");
        try {
            if (c.tipo == 0)
                r.intero();
            else if (c.tipo == 1)
                r.reale();
            else
                r.booleano();
            ADD_FAILURE() << "no failure";
        } catch (const Failure& f) {
            EXPECT_EQ(f.number(), c.numero);
        }
    }
    // Both ends of the 16-bit range are still accepted.
    auto r = Lettore("-32768\r\n32767\r\n");
    EXPECT_EQ(r.intero(), -32768);
    EXPECT_EQ(r.intero(), 32767);
    try {
        // Asking for more values than there are lines is a failure with its own number, not an
        // empty text.
        r.testo();
        ADD_FAILURE() << "read past the end";
    } catch (const Failure& f) {
        EXPECT_EQ(f.number(), errdati::FineFile);
    }
}

TEST(GraficaDataFile, CharactersUseWindows1252WhenTheyFitElseUtf8)
{
    struct Caso {
        QString testo;
        QByteArray atteso;  // the quoted line as written
    };
    // In Windows-1252 the euro sign is the single byte 0x80, which is not valid UTF-8 after a
    // blank, so the reader can tell the first file from a UTF-8 one.
    const Caso casi[] = {
        {QStringLiteral("Città è €"), QByteArray("\"Citt\xe0 \xe8 \x80\"\r\n")},
        {QStringLiteral("Ω / 東京"), QStringLiteral("\"Ω / 東京\"\r\n").toUtf8()},
        // Windows-1252 bytes that happen to be valid UTF-8 would read back
        // as "é": such a file is written in UTF-8.
        {QStringLiteral("Ã©"), QStringLiteral("\"Ã©\"\r\n").toUtf8()},
    };
    for (const Caso& c : casi) {
        ScritturaDati w;
        w.testo(c.testo);
        EXPECT_EQ(w.bytes(), c.atteso);
        LetturaDati r(w.bytes());
        EXPECT_EQ(r.testo(), c.testo);
    }
}
