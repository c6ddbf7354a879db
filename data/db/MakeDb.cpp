// Builds one of the shipped databases from SQL files, keyed with the
// password of the program's configuration file:
//   tavix_makedb --ini zebo.INI --out Db/Tavix.mdb schema.sql data.sql ...
// The file is made beside the target and moved over it only when complete.

#include "platform/db/Database.h"
#include "platform/settings/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "tavix_makedb: %s\n", qPrintable(text));
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    QString ini, out;
    QStringList scripts;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--ini") && i + 1 < argc)
            ini = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--out") && i + 1 < argc)
            out = QString::fromLocal8Bit(argv[++i]);
        else
            scripts << a;
    }
    if (ini.isEmpty() || out.isEmpty() || scripts.isEmpty())
        return fail(QStringLiteral("usage: tavix_makedb --ini <file> --out <database> <sql file>..."));
    if (!QFileInfo::exists(ini))
        return fail(QStringLiteral("configuration file not found: %1").arg(ini));

    const QString password = tavix::settings::IniFile(ini)
                                 .readString(QStringLiteral("DATABASE"), QStringLiteral("Password"), QString())
                                 .value;
    const QString partial = out + QStringLiteral(".partial");
    QFile::remove(partial);
    QDir().mkpath(QFileInfo(out).absolutePath());
    try {
        auto db = tavix::db::Database::create(partial, password);
        tavix::db::Transaction t(*db);
        for (const QString& script : scripts) {
            QFile f(script);
            if (!f.open(QIODevice::ReadOnly))
                throw tavix::db::DbError(tavix::db::code::FileNotFound, QStringLiteral("cannot read %1").arg(script));
            try {
                db->executeScript(QString::fromUtf8(f.readAll()));
            } catch (const tavix::db::DbError& e) {
                throw tavix::db::DbError(e.number(), script + QStringLiteral(": ") + e.description());
            }
        }
        t.commit();
        db->close();
    } catch (const tavix::db::DbError& e) {
        QFile::remove(partial);
        return fail(QStringLiteral("%1 (%2)").arg(e.description()).arg(e.number()));
    }
    QFile::remove(out);
    if (!QFile::rename(partial, out))
        return fail(QStringLiteral("cannot move %1 to %2").arg(partial, out));
    return 0;
}
