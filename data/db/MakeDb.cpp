// Builds one of the shipped databases from SQL files, keyed with the
// password of the program's configuration file:
//   tavix_makedb --ini zebo.INI --out Db/Tavix.mdb [--stamp] schema.sql data.sql ...
// The file is made beside the target and moved over it only when complete.
// --stamp adds the table ImprontaCatalogo, one row holding a hash of every
// other table (names, columns and rows in order): the user's copy of the
// catalogue is replaced at start-up when its stamp differs from the
// installed one's, whatever the files' times.

#include "platform/db/Database.h"
#include "platform/settings/IniFile.h"

#include <QCryptographicHash>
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

// The hash of every table's name, columns and rows (in rowid order), each
// value with its type, so that 1, 1.0 and '1' differ.
QString hashOfTables(tavix::db::Database& db)
{
    using tavix::db::Value;
    QCryptographicHash h(QCryptographicHash::Sha256);
    const auto add = [&h](const QString& text) {
        const QByteArray bytes = text.toUtf8();
        h.addData(QByteArray::number(bytes.size()) + ':' + bytes);
    };
    for (const QString& table : db.tableNames()) {
        add(table);
        add(db.columnNames(table).join(u','));
        for (auto rs = db.openRecordset(table); !rs->eof(); rs->moveNext()) {
            for (int i = 0; i < rs->fieldCount(); ++i) {
                const Value& v = rs->field(i);
                add(QString::number(static_cast<int>(v.type())));
                switch (v.type()) {
                case Value::Type::Real: add(QString::number(v.toDouble(), 'g', 17)); break;
                case Value::Type::Blob: add(QString::fromLatin1(v.toBytes().toHex())); break;
                default: add(v.textOrEmpty()); break;
                }
            }
        }
    }
    return QString::fromLatin1(h.result().toHex());
}

}  // namespace

int main(int argc, char** argv)
{
    QString ini, out;
    QStringList scripts;
    bool stamp = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--ini") && i + 1 < argc)
            ini = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--out") && i + 1 < argc)
            out = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--stamp"))
            stamp = true;
        else
            scripts << a;
    }
    if (ini.isEmpty() || out.isEmpty() || scripts.isEmpty())
        return fail(QStringLiteral("usage: tavix_makedb --ini <file> --out <database> [--stamp] <sql file>..."));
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
        if (stamp) {
            const QString hash = hashOfTables(*db);
            db->execute(QStringLiteral("CREATE TABLE ImprontaCatalogo (Impronta TEXT NOT NULL)"));
            db->execute(QStringLiteral("INSERT INTO ImprontaCatalogo (Impronta) VALUES (?)"), {hash});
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
