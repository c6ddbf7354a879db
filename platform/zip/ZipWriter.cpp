#include "platform/zip/ZipWriter.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

namespace tavix::zip {

namespace {

QString Descrizione(zip_error_t* e)
{
    return QString::fromLocal8Bit(zip_error_strerror(e));
}

QString Descrizione(zip_t* za)
{
    return Descrizione(zip_get_error(za));
}

bool Preso(const QString& nome, const std::vector<QString>& presi)
{
    for (const QString& p : presi)
        if (p.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

QString NomeLibero(const QString& nome, const std::vector<QString>& presi)
{
    if (!Preso(nome, presi))
        return nome;
    const int punto = nome.lastIndexOf(u'.');
    const QString base = punto > 0 ? nome.left(punto) : nome;
    const QString ext = punto > 0 ? nome.mid(punto) : QString();
    for (int n = 2;; ++n) {
        const QString prova = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
        if (!Preso(prova, presi))
            return prova;
    }
}

Esito ScriviArchivio(const QString& archivio, const QString& commento, const std::vector<Membro>& membri, int livello)
{
    Esito esito;
    int codice = 0;
    const QByteArray percorso = QFile::encodeName(archivio);
    // ZIP_TRUNCATE: the earlier archive's members are not kept; libzip
    // writes to a temporary file and renames it over the archive at close.
    zip_t* za = zip_open(percorso.constData(), ZIP_CREATE | ZIP_TRUNCATE, &codice);
    if (!za) {
        zip_error_t e;
        zip_error_init_with_code(&e, codice);
        esito.errore = Descrizione(&e);
        zip_error_fini(&e);
        return esito;
    }
    auto fallito = [&](const QString& prima) {
        esito.errore = prima.isEmpty() ? Descrizione(za) : prima + QStringLiteral(": ") + Descrizione(za);
        zip_discard(za);
        return esito;
    };
    const QByteArray c = commento.toUtf8();
    if (zip_set_archive_comment(za, c.constData(), static_cast<zip_uint16_t>(c.size())) < 0)
        return fallito(QString());
    for (const Membro& m : membri) {
        const QByteArray file = QFile::encodeName(m.file);
        zip_source_t* src = zip_source_file(za, file.constData(), 0, -1);
        if (!src)
            return fallito(m.file);
        const QByteArray nome = m.nome.toUtf8();
        const zip_int64_t i = zip_file_add(za, nome.constData(), src, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(src);
            return fallito(m.file);
        }
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE,
                                     static_cast<zip_uint32_t>(livello))
            < 0)
            return fallito(m.file);
    }
    if (zip_close(za) < 0)
        return fallito(QString());
    esito.ok = true;
    return esito;
}

}  // namespace tavix::zip
