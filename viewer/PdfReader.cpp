#include "viewer/PdfReader.h"

#include "viewer/Configuration.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>

namespace lintor {

QString findPdfReader(const QString& configured, const QStringList& searchPaths)
{
    if (!configured.isEmpty())
        return configured;
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"), searchPaths);
}

QString DocumentPath(const QString& pathPdf, const QString& filePdf)
{
    return pathPdf + u'/' + UnixSeparators(filePdf);
}

bool IsExistingDocument(const QString& path)
{
    return QFileInfo(path).isFile();
}

StartResult StartReader(const QString& reader, const QString& document)
{
    QProcess process;
    process.setProgram(reader);
    process.setArguments({document});
    process.setStandardInputFile(QProcess::nullDevice());
    errno = 0;
    StartResult r;
    r.started = process.startDetached();
    if (!r.started) {
        r.number = errno != 0 ? errno : ENOEXEC;
        r.description = process.errorString() + QStringLiteral(": ") + reader;
    }
    return r;
}

QUrl DownloadPage(int codiceLingua, const QString& hostIta, const QString& hostEng)
{
    const QString host = codiceLingua == kEnglish ? hostEng : hostIta;
    if (host.isEmpty())
        return {};
    const QUrl url(QStringLiteral("https://") + host + QStringLiteral("/products/acrobat/readstep2.html"),
                   QUrl::StrictMode);
    return url.isValid() && url.host().size() > 0 ? url : QUrl();
}

}  // namespace lintor
