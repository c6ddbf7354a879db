/*
 * Builds the names of a drawing's companion files by cutting and joining the path text; no file is
 * opened or created here. The companion names go through DerivaNome, and the Save names cut the
 * path at the same last dot, found by UltimoPunto. SuffissoPannello alone reads the database, and
 * its text can be the suffix given to NomeDisegnoPannello.
 */
#include "drawing/FileNames.h"

#include "core/Utilities.h"
#include "platform/db/Database.h"

namespace tavix::Grafica {

namespace {

// Where the file-name part of a path begins.
qsizetype InizioNome(const QString& path)
{
    return path.size() - EstraiNomeFile(path).size();
}

// Position of the last "." of the file name, or -1.
qsizetype UltimoPunto(const QString& path)
{
    const qsizetype p = path.lastIndexOf(u'.');
    // In "proj.v2/plan" the last dot is at 4 but the name begins at 8, so the answer is -1.
    return p >= InizioNome(path) ? p : -1;
}

}  // namespace

QString DerivaNome(const QString& path, const QString& ext)
{
    const qsizetype p = UltimoPunto(path);
    return p < 0 ? path + u'.' + ext : path.left(p + 1) + ext;
}

QString FileAssociato(const QString& path)
{
    return DerivaNome(path, QStringLiteral("tvd"));
}
QString FileZip(const QString& path)
{
    return DerivaNome(path, QStringLiteral("tvz"));
}
QString FileDXF(const QString& path)
{
    return DerivaNome(path, QStringLiteral("dxf"));
}
QString FileVec(const QString& path)
{
    return DerivaNome(path, QStringLiteral("vec"));
}

QString FileBatteria(const QString& path)
{
    QString p = path;
    const qsizetype z = p.indexOf(QLatin1String("_ZBT"), InizioNome(p), Qt::CaseSensitive);
    if (z >= 0)
        p.remove(z, 4);
    // "A_ZBT.tvx" has become "A.tvx" by now and ends as "A.zbt".
    return DerivaNome(p, QStringLiteral("zbt"));
}

QString NomeDisegnoPannello(const QString& scelto, const QString& suffisso)
{
    const qsizetype p = UltimoPunto(scelto);
    if (p < 0)
        return scelto + suffisso + QLatin1String(".tvx");
    const QString ext = scelto.mid(p);
    // An extension typed as ".TVX" keeps its case.
    return scelto.left(p) + suffisso
           + (ext.compare(QLatin1String(".tvx"), Qt::CaseInsensitive) == 0 ? ext : QStringLiteral(".tvx"));
}

QString NomeDisegnoBatteria(const QString& scelto)
{
    const qsizetype p = UltimoPunto(scelto);
    return (p < 0 ? scelto : scelto.left(p)) + QLatin1String("_ZBT.tvx");
}

QString SuffissoPannello(db::Database& db, int idPann)
{
    auto rs = db.openRecordset(QStringLiteral("SELECT * FROM MappaPannelli WHERE IDpann = ?"), db::Kind::Snapshot,
                               db::ForwardOnly, {idPann});
    if (rs->eof())
        return QStringLiteral("___");
    QString s = rs->field("Suffisso").textOrEmpty();
    for (QChar& c : s)
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c == u'\x7f')
            c = u'_';
    // A row with an empty suffix gives "_", not the "___" of a missing row.
    return u'_' + s;
}

QString NomeFileDaApertura(const QString& chosen)
{
    // A name shorter than four characters is compared whole, so it cannot match.
    if (chosen.right(4).toUpper() == QStringLiteral(".DXF"))
        return chosen.left(chosen.size() - 3) + QStringLiteral("tvx");
    return chosen;
}

}  // namespace tavix::Grafica
