#pragma once
// The text form of the program's data files (companion data file, battery
// list): one value per line, every line ended by CR LF; texts between double
// quotes, numbers with "." as decimal separator whatever the locale,
// booleans as #TRUE# / #FALSE#. Line 1 is the header "Tavix-M.m.r".
//
// Characters: the writer uses Windows-1252 when every character of the file
// fits it (and the result cannot be mistaken for UTF-8), else UTF-8; the
// reader takes UTF-8 when the bytes are valid UTF-8, else Windows-1252, so
// it restores whatever the writer wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace tavix::Grafica {

// The title that opens every header.
inline constexpr const char* kTitoloDati = "Tavix";

// The version of this program as the headers carry it: "2.0.0" and
// major * 10000 + minor * 100 + revision.
QString VersioneTesto();
int VersioneNumero();
// "Tavix-" and the version.
QString Intestazione();

// Failure numbers of the readers (carried by tavix::Failure).
namespace errdati {
inline constexpr int Overflow = 6;       // a number beyond its width
inline constexpr int TypeMismatch = 13;  // a line that is not of the asked type
inline constexpr int FineFile = 62;      // the file ends before the asked line
}  // namespace errdati

// Header check: the first "-" stands after the first character and the text
// before it is exactly the title. With calcolaVersione the version number is
// formed from the first three "."-parts after the "-" (the leading digits of
// each; none gives 0); fewer than three parts fail. nullopt on failure;
// without calcolaVersione a valid header gives 0.
std::optional<int> LeggiIntestazione(const QString& riga, bool calcolaVersione);

class ScritturaDati {
public:
    // CR and LF inside a text become blanks, so the file keeps one value per line.
    void testo(const QString& valore);
    void intero(int valore);
    // The shortest fixed notation that reads back to the same value.
    void reale(double valore);
    void booleano(bool valore);

    int righe() const { return righe_; }
    QByteArray bytes() const;

private:
    QString testo_;
    int righe_ = 0;
};

// Formats one real as the writer does.
QString FormattaReale(double valore);

class LetturaDati {
public:
    explicit LetturaDati(const QByteArray& bytes);

    // Lines left to read.
    bool fine() const { return pos_ >= righe_.size(); }
    int rigaCorrente() const { return static_cast<int>(pos_); }  // lines read so far

    // Each reads the next line and throws tavix::Failure when there is none
    // or it does not hold a value of the type.
    QString testo();
    int intero();  // 16-bit
    double reale();
    bool booleano();
    void salta();

private:
    const QString& prossima();

    QStringList righe_;
    qsizetype pos_ = 0;
};

}  // namespace tavix::Grafica
