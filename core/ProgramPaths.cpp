/*
 * Decides where a run keeps its files and fills a separate data folder from the install folder.
 * ResolveRoots picks three root folders, PrepareDataRoot copies into the data root the files it
 * lacks or whose catalogue is out of date, and BuildPaths turns roots into full paths by joining
 * strings alone. SetCurrentPaths stores the result in one process-wide value, whose paths are
 * empty until then.
 */
#include "core/ProgramPaths.h"

#include "core/FileCopy.h"
#include "core/ImprontaCatalogo.h"
#include "core/Inizializzazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavix {

namespace {

// Adds a slash only where one is needed: "/a" and "/a/" both give "/a/zebo.INI". An empty dir
// gives the bare name, a relative path.
QString join(const QString& dir, const QString& name)
{
    if (dir.isEmpty() || dir.endsWith(u'/'))
        return dir + name;
    return dir + u'/' + name;
}

ProgramPaths& current()
{
    static ProgramPaths paths;
    return paths;
}

}  // namespace

QString ProgramPaths::messageFile(int codiceLingua) const
{
    return join(installDir, codiceLingua == 2 ? QStringLiteral("TavixEng.msg") : QStringLiteral("TavixIta.msg"));
}

QString ProgramPaths::helpFile(int codiceLingua) const
{
    if (codiceLingua == 1)
        return join(installDir, QStringLiteral("TavixIta.hlp"));
    if (codiceLingua == 2)
        return join(installDir, QStringLiteral("TavixEng.hlp"));
    return QString();
}

QString ProgramPaths::asset(const QString& name) const
{
    return join(installDir, name);
}

ProgramPaths BuildPaths(const ProgramRoots& roots)
{
    ProgramPaths p;
    p.installDir = roots.install;
    p.dataDir = roots.data;
    p.FileIni = join(roots.data, QStringLiteral("zebo.INI"));
    p.PathDb = join(roots.data, QStringLiteral("Db/Tavix.mdb"));
    p.PathDbPersonale = join(roots.data, QStringLiteral("Db/ModelliPersonali.mdb"));
    p.PathModelli = join(roots.data, QStringLiteral("Db/Modelli.mdb"));
    p.PathProgetti = roots.projects;
    return p;
}

ProgramRoots ResolveRoots(const QString& exeDir, const QString& userDataDir, const QString& homeDir)
{
    const QFileInfo ini(join(exeDir, QStringLiteral("zebo.INI")));
    const QFileInfo dir(exeDir);
    // An installed copy is never portable, not even for an administrator
    // who could write into it: its folder belongs to the package manager.
    const bool installed = QFileInfo::exists(join(exeDir, QStringLiteral("installed")));
    // Install and data become the same folder here, which is how PrepareDataRoot knows it has
    // nothing to copy.
    if (!installed && ini.isFile() && ini.isWritable() && dir.isWritable())
        return {exeDir, exeDir, join(exeDir, QStringLiteral("Progetti"))};
    return {exeDir, userDataDir, join(homeDir, QStringLiteral("Tavix/Progetti"))};
}

QString UserDataDir()
{
    return join(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QStringLiteral("Tavix"));
}

bool PrepareDataRoot(const ProgramRoots& roots, QString* error)
{
    if (QFileInfo(roots.data).absoluteFilePath() == QFileInfo(roots.install).absoluteFilePath())
        return true;
    bool ok = true;
    // Keeps the first reason only; later failures just leave ok false, and the copying goes on
    // with the next file.
    auto fail = [&](const QString& why) {
        if (ok && error)
            *error = why;
        ok = false;
    };
    if (!QDir().mkpath(join(roots.data, QStringLiteral("Db")))) {
        fail(QStringLiteral("Cannot create %1").arg(join(roots.data, QStringLiteral("Db"))));
        return false;
    }
    QString why;
    const QString ini = join(roots.data, QStringLiteral("zebo.INI"));
    const QString installedIni = join(roots.install, QStringLiteral("zebo.INI"));
    // Done before the databases, since DbPassword reads the key from this copy. An install folder
    // without the file is not a failure.
    if (!QFileInfo::exists(ini) && QFileInfo(installedIni).isFile()
        && CopyFileAtomically(installedIni, ini, WhenTargetExists::Keep, &why) != 0)
        fail(why);

    const QDir installedDb(join(roots.install, QStringLiteral("Db")));
    // A missing Db folder in the install root gives an empty list, so the loop does nothing.
    const auto files = installedDb.entryInfoList(QDir::Files);
    for (const QFileInfo& src : files) {
        const QFileInfo dst(join(join(roots.data, QStringLiteral("Db")), src.fileName()));
        // The catalogue is the program's own data: another installed one
        // replaces it. The user's models live in the personal database,
        // merged back into the catalogue at every start.
        const bool catalogue = src.fileName().compare(QStringLiteral("Tavix.mdb"), Qt::CaseInsensitive) == 0;
        const bool stale = catalogue && dst.exists()
                           && CatalogoDaSostituire(src.absoluteFilePath(), dst.absoluteFilePath(), DbPassword(ini));
        // An existing ModelliPersonali.mdb is never stale, so the user's models stay untouched; an
        // existing Tavix.mdb is replaced only when CatalogoDaSostituire says so.
        if (!dst.exists() || stale) {
            const WhenTargetExists existing = stale ? WhenTargetExists::Replace : WhenTargetExists::Keep;
            if (CopyFileAtomically(src.absoluteFilePath(), dst.absoluteFilePath(), existing, &why) != 0)
                fail(why);
        }
    }
    return ok;
}

const ProgramPaths& CurrentPaths()
{
    return current();
}

// Assigns in place, so references already taken from CurrentPaths see the new paths. No lock is
// held: call it while no other thread reads them.
void SetCurrentPaths(const ProgramPaths& paths)
{
    current() = paths;
}

}  // namespace tavix
