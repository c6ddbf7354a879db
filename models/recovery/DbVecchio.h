#pragma once
// The models database of an older installation, opened for reading only:
// either one of this program (the same tables, this installation's key) or
// the Windows version's Jet file. A Jet file is read by the separate
// reader tavix-jet-export into a plain copy in a private temporary folder,
// and the copy is what is read; it is deleted with this object.

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace tavix::db {
class Database;
} // namespace tavix::db

namespace tavix::modelli {

// Why an older database is refused (message numbers).
namespace rifiuto {
inline constexpr int FileMancante = 9901;
inline constexpr int JetIllegibile = 21401;
inline constexpr int NonDiQuestoProgramma = 21402;
inline constexpr int TabelleDiverse = 21403;
inline constexpr int DiQuestaInstallazione = 21404;
} // namespace rifiuto

// The separate Jet reader and its time limit. Tests put stand-ins here.
struct LettoreJet {
    QString programma;  // "" for tavix-jet-export beside the running program
    int msLimite = 10000;
};
LettoreJet& LettoreJetCorrente();

// The running installation's own databases, which are never an older one.
QStringList DatabasesInstallazione();

class DbVecchio {
public:
    ~DbVecchio();
    DbVecchio(const DbVecchio&) = delete;
    DbVecchio& operator=(const DbVecchio&) = delete;

    db::Database& db() { return *db_; }
    bool daJet() const { return copia_ != nullptr; }

private:
    friend std::unique_ptr<DbVecchio> ApriDbVecchio(const QString&, int*);
    DbVecchio() = default;
    std::unique_ptr<QTemporaryDir> copia_;
    std::shared_ptr<db::Database> db_;
};

// Opens the older database at path for reading. On refusal gives nullptr
// and the reason in *rifiutato (a rifiuto:: number). Checks, in order: the
// file exists; it is none of the running installation's databases (by
// canonical path); a Jet file is read through the separate reader; any
// other file opens with this installation's key; its model tables have the
// columns of the main database's, in the same order.
std::unique_ptr<DbVecchio> ApriDbVecchio(const QString& path, int* rifiutato);

} // namespace tavix::modelli
