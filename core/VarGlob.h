#pragma once
// The state shared by every window of Tavix for the whole run, and the
// records kept in its lists. Record lists are used from element 1 to their
// count; element 0 stays empty, so indexes handed around keep meaning "the
// n-th record" and 0 means "none".

#include "geometry/Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <set>
#include <utility>
#include <vector>

class QWidget;

namespace tavix {

namespace db {
class Database;
}

// One panel as the battery keeps it.
struct DatiPannello {
    QString FileDati, FileDisegno;
    int IDpann = 0;
    QString Commessa, RifZebo;
    double Larmadio = 0, Parmadio = 0, Harmadio = 0;
    int iSerie = 0, Origine = 0;
    double Lpann = 0, Hpann = 0;
    QString DescrPannello;
    double OrigineX = 0, OrigineY = 0;
};

// A line style of the open engine document.
struct StileLinea {
    int IndStile = 0;
    int IDstile = 0;
    QString NomeStile;
};

// The sender: the user's own data, kept in the per-user settings store.
struct DatiMittente {
    QString Nome, Cognome, Societa, Indirizzo, CAP, Citta, Prov, Stato, Tel, Fax, Mail;
};

// The job data of the open panel or battery.
struct DatiLavoro {
    QString Data, Rif, Commessa, RifZebo, Note;
};

// The sixteen general-data strings in the order the companion data file and
// the battery list file store them: the sender's, then the job's.
inline std::array<QString*, 16> CampiGenerali(DatiMittente& m, DatiLavoro& l)
{
    return {&m.Nome, &m.Cognome, &m.Societa, &m.Indirizzo, &m.CAP, &m.Citta,    &m.Prov,    &m.Stato,
            &m.Tel,  &m.Fax,     &m.Mail,    &l.Data,      &l.Rif, &l.Commessa, &l.RifZebo, &l.Note};
}
inline std::array<const QString*, 16> CampiGenerali(const DatiMittente& m, const DatiLavoro& l)
{
    return {&m.Nome, &m.Cognome, &m.Societa, &m.Indirizzo, &m.CAP, &m.Citta,    &m.Prov,    &m.Stato,
            &m.Tel,  &m.Fax,     &m.Mail,    &l.Data,      &l.Rif, &l.Commessa, &l.RifZebo, &l.Note};
}

// A 1-based list: element 0 is a placeholder, size() records in use; the
// count is the list's own, never kept beside it.
template <typename T>
class Lista1 {
public:
    Lista1() : items_(1) {}
    T& operator[](int i) { return items_[static_cast<size_t>(i)]; }
    const T& operator[](int i) const { return items_[static_cast<size_t>(i)]; }
    // Grows or shrinks to n records (1..n), keeping those already there.
    void resize(int n) { items_.resize(static_cast<size_t>(n < 0 ? 0 : n) + 1); }
    int size() const { return static_cast<int>(items_.size()) - 1; }
    void clear() { items_.assign(1, T{}); }
    // Appends a record and gives its index (the new size()).
    int push_back(T item)
    {
        items_.push_back(std::move(item));
        return size();
    }
    // Drops the last record, if any.
    void pop_back()
    {
        if (size() > 0)
            items_.pop_back();
    }

private:
    std::vector<T> items_;
};

struct VarGlob {
    // Windows and databases.
    QWidget* FormPrincipale = nullptr;
    std::shared_ptr<db::Database> DbPrincipale;
    std::shared_ptr<db::Database> DbPersonale;
    bool FusioneModelliFallita = false;  // the start-up merge of the personal models failed: no write-back at exit
    // The user's models (table, id) whose change the personal database
    // holds although the main database refused it: the write-back at exit
    // leaves their rows there, so the next start brings the change in.
    std::set<std::pair<QString, int>> ModelliSoloPersonali;

    // Paths and settings.
    QString FileIni, PathDb, PathDbPersonale, PathProgetti, MailDitta, FileHelp;
    int CodiceLingua = 0;  // 1 Italian, 2 English, 0 none given (behaves as Italian)

    // The catalogue's memory of the last type chosen.
    int UltimoTipo = 0;
    // The series of the last cabinet chosen in the catalogue or read with a
    // panel or a battery: a new battery is of that series.
    int UltimaSerie = 0;

    // The sender's data.
    DatiMittente Mittente;

    // The job data last read or entered in a panel or battery window. The
    // job carries from one document to the next: a window that opens starts
    // from them, and a window whose job data change hands them back here.
    DatiLavoro UltimoLavoro;

    // Message texts by number (element 0 always empty).
    QStringList Messaggi;
};

// The one shared state of the process. Tests reset it with `Glob() = VarGlob{}`.
VarGlob& Glob();

}  // namespace tavix
