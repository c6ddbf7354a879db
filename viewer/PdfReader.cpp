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

namespace {

void prepare(QProcess& process, const QString& program, const QString& document)
{
    process.setProgram(program);
    process.setArguments({document});
    process.setStandardInputFile(QProcess::nullDevice());
}

StartResult notStarted(const QProcess& process, const QString& program)
{
    StartResult r;
    r.number = errno != 0 ? errno : ENOEXEC;
    r.description = process.errorString() + QStringLiteral(": ") + program;
    return r;
}

int& openersRunning()
{
    static int running = 0;
    return running;
}

}  // namespace

StartResult StartReader(const QString& reader, const QString& document)
{
    QProcess process;
    prepare(process, reader, document);
    errno = 0;
    if (!process.startDetached())
        return notStarted(process, reader);
    StartResult r;
    r.started = true;
    return r;
}

StartResult StartOpener(const QString& opener, const QString& document, QObject* context,
                        std::function<void(bool foundNoApplication)> ended)
{
    // Nobody's child: deleted once the opener ends, never killed with a
    // window (the destructor of a running process would kill it).
    auto* process = new QProcess;
    prepare(*process, opener, document);
    // Its messages go where Lintor's go, through no pipe that could close
    // under it.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    errno = 0;
    process->start();
    // Only as long as the start itself takes: the opener's run is watched.
    if (!process->waitForStarted()) {
        // The start's errno is gone by now: the likely cause instead.
        const QFileInfo program(opener);
        errno = !program.exists() ? ENOENT : !program.isExecutable() ? EACCES : ENOEXEC;
        const StartResult r = notStarted(*process, opener);
        delete process;
        return r;
    }
    ++openersRunning();
    QObject::connect(process, &QProcess::finished, process, [process] {
        --openersRunning();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, context,
                     [ended = std::move(ended)](int status, QProcess::ExitStatus how) {
                         if (ended)
                             ended(how == QProcess::NormalExit && status == kOpenerFoundNoApplication);
                     });
    StartResult r;
    r.started = true;
    return r;
}

int OpenersRunning()
{
    return openersRunning();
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
