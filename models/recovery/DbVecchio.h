#pragma once
// The models database of an older installation, opened for reading only:
// either one of this program (the same tables, this installation's key) or
// the Windows version's Jet file. A Jet file is read by the separate
// reader tavix-jet-export into a plain copy in a private temporary folder,
// and the copy is what is read; it is deleted with this object.

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;
class QTimer;

namespace tavix::db {
class Database;
}  // namespace tavix::db

namespace tavix::modelli {

// Why an older database is refused (message numbers).
namespace rifiuto {
inline constexpr int FileMancante = 9901;
inline constexpr int JetIllegibile = 21401;
inline constexpr int NonDiQuestoProgramma = 21402;
inline constexpr int TabelleDiverse = 21403;
inline constexpr int DiQuestaInstallazione = 21404;
inline constexpr int NonFileRegolare = 21406;  // a folder, a pipe, a device
}  // namespace rifiuto

// The address space the reader may take, in bytes: 512 MB. A models
// database is a few hundred kilobytes and the reader copies it in under
// 16 MB; the limit leaves room for any real file (a long memo, a wide
// table) while a crafted one cannot take the machine's memory. None in an
// address-sanitized build, whose reader reserves terabytes up front.
qint64 LimiteMemoriaLettore();

// The separate Jet reader, its time limit and its address-space limit
// (0 for none). Tests put stand-ins here.
struct LettoreJet {
    QString programma;  // "" for tavix-jet-export beside the running program
    int msLimite = 10000;
    qint64 byteMemoria = LimiteMemoriaLettore();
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
    friend class AperturaDbVecchio;
    DbVecchio() = default;
    std::unique_ptr<QTemporaryDir> copia_;
    std::shared_ptr<db::Database> db_;
};

// The opening of the older database at a path, for reading. It checks, in
// order: the file exists; it is a regular file (a folder, a pipe or a
// device is refused before anything opens it, so that nothing waits on a
// pipe); it is none of the running installation's
// databases (by canonical path); a Jet file is read through the separate
// reader, within its time limit; any other file opens with this
// installation's key; its model tables have the columns of the main
// database's, in the same order. On refusal the reason is a rifiuto:: number.
//
// The reader runs as a process whose end is signalled, so the event loop
// goes on while it reads: avvia() returns at once and finita() is emitted
// from the event loop when the opening has ended, refused or not. ferma()
// and the destructor end a running reader (killed and waited for) and
// remove its copy; finita() is then never emitted.
class AperturaDbVecchio : public QObject {
    Q_OBJECT
public:
    explicit AperturaDbVecchio(const QString& path, QObject* parent = nullptr);
    ~AperturaDbVecchio() override;

    void avvia();
    void ferma();
    // Waits without the event loop for the end of a running reader, within
    // its time limit.
    void attendi();

    // True from avvia() until the opening has ended or is stopped.
    bool inCorso() const { return inCorso_; }
    // Once ended: the database (taken, once), or nullptr and the reason in
    // *rifiutato (0 after ferma()).
    std::unique_ptr<DbVecchio> risultato(int* rifiutato);

signals:
    void finita();

private:
    void fineLettore();
    void fine(int rifiutato);
    void completa();

    QString path_;
    std::unique_ptr<DbVecchio> v_;
    QProcess* lettore_ = nullptr;
    QTimer* limite_ = nullptr;
    QDeadlineTimer scadenza_;
    int rifiutato_ = 0;
    bool inCorso_ = false;
    bool fermata_ = false;
};

// The same opening, waiting for the reader (for callers without an event
// loop to keep going). Gives nullptr and the reason in *rifiutato on refusal.
std::unique_ptr<DbVecchio> ApriDbVecchio(const QString& path, int* rifiutato);

}  // namespace tavix::modelli
