/*
 * Opens a database of models from a path and accepts it only if its columns match those of the
 * main database. avvia refuses unsuitable paths, opens a file of the program's own kind directly
 * and has a separate process turn a Jet file into a temporary copy. Both ways meet in completa and
 * end in fine, which records the outcome and queues finita. An object serves one opening;
 * ApriDbVecchio runs the same steps while blocking.
 */
#include "models/recovery/DbVecchio.h"

#include "core/Inizializzazioni.h"
#include "core/ModelliPersonali.h"
#include "core/ProgramPaths.h"
#include "core/Utilities.h"
#include "core/VarGlob.h"
#include "platform/db/Database.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>

#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above, Clang answers through __has_feature; the test is nested
// because other compilers cannot parse that call.
#define TAVIX_LETTORE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVIX_LETTORE_ASAN 1
#endif
#endif

namespace tavix::modelli {

namespace {

// Four bytes are skipped and the next 15 compared, 19 in all. A shorter or unreadable file counts
// as not Jet and goes to the direct opening.
bool eJet(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(19);
    return head.size() == 19 && head.mid(4) == QByteArrayLiteral("Standard Jet DB");
}

QString canonico(const QString& path)
{
    return QFileInfo(path).canonicalFilePath();
}

bool diQuestaInstallazione(const QString& path)
{
    // Canonical paths, so a link to one of the program's own databases is recognised too.
    const QString c = canonico(path);
    for (const QString& mio : DatabasesInstallazione()) {
        if (!mio.isEmpty() && canonico(mio) == c)
            return true;
    }
    return false;
}

QString programmaLettore()
{
    const QString p = LettoreJetCorrente().programma;
    return p.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/tavix-jet-export") : p;
}

}  // namespace

QStringList DatabasesInstallazione()
{
    const VarGlob& g = Glob();
    return {g.PathDb, g.PathDbPersonale, CurrentPaths().PathDb, CurrentPaths().PathDbPersonale,
            CurrentPaths().PathModelli};
}

qint64 LimiteMemoriaLettore()
{
#ifdef TAVIX_LETTORE_ASAN
    // 0 sets no limit: AddressSanitizer reserves far more address space than any useful limit
    // would allow.
    return 0;
#else
    return qint64{512} << 20;
#endif
}

LettoreJet& LettoreJetCorrente()
{
    static LettoreJet l;
    return l;
}

DbVecchio::~DbVecchio()
{
    // Closed here explicitly, before the temporary directory that may hold its file is removed.
    if (db_)
        db_->close();
}

AperturaDbVecchio::AperturaDbVecchio(const QString& path, QObject* parent) : QObject(parent), path_(path) {}

AperturaDbVecchio::~AperturaDbVecchio()
{
    ferma();
}

void AperturaDbVecchio::avvia()
{
    if (inCorso_ || v_ || rifiutato_ || fermata_)
        return;
    inCorso_ = true;
    const QFileInfo info(path_);
    if (path_.isEmpty() || !info.exists())
        return fine(rifiuto::FileMancante);
    if (!info.isFile())
        return fine(rifiuto::NonFileRegolare);
    if (!ExistFile(path_))
        return fine(rifiuto::FileMancante);
    if (diQuestaInstallazione(path_))
        return fine(rifiuto::DiQuestaInstallazione);
    v_.reset(new DbVecchio);
    if (!eJet(path_)) {
        try {
            v_->db_ = db::Database::open(path_, QStringLiteral(";PWD=") + DbPassword(Glob().FileIni), true);
        } catch (const db::DbError&) {
            return fine(rifiuto::NonDiQuestoProgramma);
        }
        return completa();
    }

    v_->copia_ = std::make_unique<QTemporaryDir>();  // made readable by its owner only
    if (!v_->copia_->isValid())
        return fine(rifiuto::JetIllegibile);
    const LettoreJet lettore = LettoreJetCorrente();
    lettore_ = new QProcess(this);
    lettore_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    lettore_->setStandardInputFile(QProcess::nullDevice());
    lettore_->setStandardOutputFile(QProcess::nullDevice());
    if (lettore.byteMemoria > 0) {
        const rlim_t limite = static_cast<rlim_t>(lettore.byteMemoria);
        // Runs in the child between fork and exec, so the limit binds the reader and not this
        // program.
        lettore_->setChildProcessModifier([limite] {
            const rlimit r{limite, limite};
            setrlimit(RLIMIT_AS, &r);
        });
    }
    connect(lettore_, &QProcess::finished, this, &AperturaDbVecchio::fineLettore);
    connect(lettore_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError e) {
        // A process that never started emits no finished signal, so this error has to end the wait
        // itself.
        if (e == QProcess::FailedToStart)
            fineLettore();
    });
    limite_ = new QTimer(this);
    limite_->setSingleShot(true);
    connect(limite_, &QTimer::timeout, this, &AperturaDbVecchio::fineLettore);
    // The timer needs an event loop; attendi blocks without one and measures the same limit with
    // this deadline.
    scadenza_ = QDeadlineTimer(lettore.msLimite);
    limite_->start(lettore.msLimite);
    lettore_->start(programmaLettore(), {path_, v_->copia_->filePath(QStringLiteral("modelli.db"))});
}

void AperturaDbVecchio::fineLettore()
{
    if (!inCorso_ || !lettore_)
        return;
    limite_->stop();
    // Ended by itself, in time, with success, and left the copy; else (out
    // of time, crashed, refused, not started) it is ended here and waited for.
    const bool finito = lettore_->state() == QProcess::NotRunning;
    if (!finito) {
        // Disconnected first, or the end caused by kill would call this method again.
        lettore_->disconnect(this);
        lettore_->kill();
        lettore_->waitForFinished();
    }
    const QString copia = v_->copia_->filePath(QStringLiteral("modelli.db"));
    // A reader that failed to start is also "not running", so its error is tested separately. The
    // exit code means something only after a normal exit.
    if (!finito || lettore_->error() == QProcess::FailedToStart || lettore_->exitStatus() != QProcess::NormalExit
        || lettore_->exitCode() != 0 || !QFileInfo(copia).isFile())
        return fine(rifiuto::JetIllegibile);
    try {
        v_->db_ = db::Database::open(copia, QString(), true);
    } catch (const db::DbError&) {
        return fine(rifiuto::JetIllegibile);
    }
    completa();
}

void AperturaDbVecchio::completa()
{
    try {
        // Thrown to the catch below, so a closed main database is reported as different tables.
        if (!Glob().DbPrincipale)
            throw db::DbError(db::code::Closed, QStringLiteral("The main database is not open"));
        ControllaStesseColonne(*v_->db_, *Glob().DbPrincipale);
    } catch (const db::DbError&) {
        return fine(rifiuto::TabelleDiverse);
    }
    fine(0);
}

void AperturaDbVecchio::fine(int rifiutato)
{
    rifiutato_ = rifiutato;
    if (rifiutato)
        v_.reset();  // closes and removes a copy
    inCorso_ = false;
    // Queued, so finita never arrives inside avvia, and a ferma called in between still silences
    // it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!fermata_)
                emit finita();
        },
        Qt::QueuedConnection);
}

void AperturaDbVecchio::attendi()
{
    if (!inCorso_ || !lettore_)
        return;
    // Never negative, which waitForFinished would take as no limit. A reader still running
    // afterwards is killed by fineLettore.
    lettore_->waitForFinished(std::max(0, static_cast<int>(scadenza_.remainingTime())));
    fineLettore();  // nothing when the reader's end was already taken
}

void AperturaDbVecchio::ferma()
{
    fermata_ = true;
    if (lettore_) {
        lettore_->disconnect(this);
        if (lettore_->state() != QProcess::NotRunning) {
            lettore_->kill();
            lettore_->waitForFinished();
        }
    }
    if (limite_)
        limite_->stop();
    // Only an unfinished opening is dropped; a finished one keeps its result.
    if (inCorso_) {
        inCorso_ = false;
        rifiutato_ = 0;
        v_.reset();
    }
}

// Hands over ownership, so a second call gives null with 0, the same as while the opening is still
// running.
std::unique_ptr<DbVecchio> AperturaDbVecchio::risultato(int* rifiutato)
{
    *rifiutato = inCorso_ ? 0 : rifiutato_;
    return inCorso_ ? nullptr : std::move(v_);
}

std::unique_ptr<DbVecchio> ApriDbVecchio(const QString& path, int* rifiutato)
{
    AperturaDbVecchio a(path);
    a.avvia();
    a.attendi();
    return a.risultato(rifiutato);
}

}  // namespace tavix::modelli
