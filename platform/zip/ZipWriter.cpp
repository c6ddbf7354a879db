/*
 * Builds a zip archive with libzip and finds free member names for it. WriteArchive queues the
 * comment and the members on an open handle, and zip_close does the real reading, compressing and
 * writing. An error before that point discards the handle, which leaves the disk as it was.
 * UnusedName stands apart: a caller runs it beforehand to keep names distinct.
 */
#include "platform/zip/ZipWriter.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace tavix::zip {

namespace {

QString Description(zip_error_t* e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString Description(zip_t* za)
{
    return Description(zip_get_error(za));
}

bool IsTaken(const QString& name, const std::vector<QString>& taken)
{
    for (const QString& t : taken)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString UnusedName(const QString& name, const std::vector<QString>& taken)
{
    if (!IsTaken(name, taken))
        return name;
    // A dot in first place starts no extension: ".tvx" is all base, while "P.tvx" splits into "P"
    // and ".tvx".
    const int dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    // Counts from 2 and ends, as the taken list is finite: with "P.tvx" and "p (2).tvx" taken,
    // "P.tvx" becomes "P (3).tvx".
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
        if (!IsTaken(candidate, taken))
            return candidate;
    }
}

WriteResult WriteArchive(const QString& archive, const QString& comment, const std::vector<Member>& members, int level)
{
    WriteResult result;
    int code = 0;
    const QByteArray path = QFile::encodeName(archive);
    // ZIP_TRUNCATE: the earlier archive's members are not kept; libzip
    // writes to a temporary file and renames it over the archive at close.
    zip_t* za = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        // Without a handle there is only the code, so a temporary error object turns it into text.
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        result.error = Description(&e);
        zip_error_fini(&e);
        return result;
    }
    // The text is copied before zip_discard, because the error belongs to the handle being freed.
    auto failed = [&](const QString& file) {
        result.error = file.isEmpty() ? Description(za) : file + QStringLiteral(": ") + Description(za);
        zip_discard(za);
        return result;
    };
    const QByteArray c = comment.toUtf8();
    if (zip_set_archive_comment(za, c.constData(), static_cast<zip_uint16_t>(c.size())) < 0)
        return failed(QString());
    for (const Member& m : members) {
        const QByteArray file = QFile::encodeName(m.file);
        zip_source_t* src = zip_source_file(za, file.constData(), 0, -1);
        if (!src)
            return failed(m.file);
        const QByteArray name = m.name.toUtf8();
        const zip_int64_t i = zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            // libzip takes over the source only when the add succeeds; after a failure it is still
            // ours to free.
            zip_source_free(src);
            return failed(m.file);
        }
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, static_cast<zip_uint32_t>(level))
            < 0)
            return failed(m.file);
    }
    // Member files are read here, so a read error can surface now without a file name. A failed
    // close leaves the handle open, and failed() discards it.
    if (zip_close(za) < 0)
        return failed(QString());
    result.ok = true;
    return result;
}

}  // namespace tavix::zip
