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

namespace tavix::modelli {

namespace {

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

// Runs the reader on path into a new copy in dir; true when it ended by
// itself, in time, with success, and left the copy.
bool esportaJet(const QString& path, const QString& copia)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programmaLettore(), {path, copia});
    if (!p.waitForStarted(LettoreJetCorrente().msLimite))
        return false;
    if (!p.waitForFinished(LettoreJetCorrente().msLimite)) {
        p.kill();
        p.waitForFinished(-1);
        return false;
    }
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && QFileInfo(copia).isFile();
}

} // namespace

QStringList DatabasesInstallazione()
{
    const VarGlob& g = Glob();
    return {g.PathDb, g.PathDbPersonale, CurrentPaths().PathDb, CurrentPaths().PathDbPersonale, CurrentPaths().PathModelli};
}

LettoreJet& LettoreJetCorrente()
{
    static LettoreJet l;
    return l;
}

DbVecchio::~DbVecchio()
{
    if (db_)
        db_->close();
}

std::unique_ptr<DbVecchio> ApriDbVecchio(const QString& path, int* rifiutato)
{
    *rifiutato = 0;
    if (path.isEmpty() || !ExistFile(path)) {
        *rifiutato = rifiuto::FileMancante;
        return nullptr;
    }
    if (diQuestaInstallazione(path)) {
        *rifiutato = rifiuto::DiQuestaInstallazione;
        return nullptr;
    }
    std::unique_ptr<DbVecchio> v(new DbVecchio);
    if (eJet(path)) {
        v->copia_ = std::make_unique<QTemporaryDir>();  // made readable by its owner only
        const QString copia = v->copia_->filePath(QStringLiteral("modelli.db"));
        if (!v->copia_->isValid() || !esportaJet(path, copia)) {
            *rifiutato = rifiuto::JetIllegibile;
            return nullptr;
        }
        try {
            v->db_ = db::Database::open(copia, QString(), true);
        } catch (const db::DbError&) {
            *rifiutato = rifiuto::JetIllegibile;
            return nullptr;
        }
    } else {
        try {
            v->db_ = db::Database::open(path, QStringLiteral(";PWD=") + DbPassword(Glob().FileIni), true);
        } catch (const db::DbError&) {
            *rifiutato = rifiuto::NonDiQuestoProgramma;
            return nullptr;
        }
    }
    try {
        if (!Glob().DbPrincipale)
            throw db::DbError(db::code::Closed, QStringLiteral("The main database is not open"));
        ControllaStesseColonne(*v->db_, *Glob().DbPrincipale);
    } catch (const db::DbError&) {
        *rifiutato = rifiuto::TabelleDiverse;
        return nullptr;
    }
    return v;
}

} // namespace tavix::modelli
