/*
 * Reads the INI file into a Configuration, derives the language's document paths from it and
 * offers the whole-file read that other loaders use. ReadFileInit takes the required values in a
 * fixed order and stops at the first gap, so only one message appears. The language code is read
 * before the message and help files because it chooses their keys.
 */
#include "viewer/Configuration.h"

#include "platform/settings/IniFile.h"
#include "viewer/ErrorBox.h"

#include <QFile>

#include <cerrno>

namespace lintor {

namespace {

// The failure text of a missing required value: the routine's name and the
// pending error, of which there is none (number 0, empty description).
const QString kMissingValue = QStringLiteral("ReadFileInit -  0\r\n");

QString withFinalSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

}  // namespace

QString UnixSeparators(QString path)
{
    return path.replace(u'\\', u'/');
}

// Values are stored as they are read: after a false return, out holds those before the gap and
// keeps its former contents for the rest.
bool ReadFileInit(const QString& fileIni, const QString& programFolder, Configuration& out)
{
    const tavix::settings::IniFile ini(fileIni);
    const auto read = [&ini](const char* section, const char* key) {
        // The empty default makes an absent key look the same as an empty value, so one isEmpty
        // test covers both.
        return ini.readString(QLatin1String(section), QLatin1String(key), QString()).value;
    };
    const auto missing = [] {
        ShowMessage(kMissingValue);
        return false;
    };

    const QString progetti = read("PATHS", "PROGETTI");
    if (progetti.isEmpty())
        return missing();
    // No separator is added between the folder and the value, so the value must bring its own:
    // "/opt/app" and "\Msg" give "/opt/app/Msg/".
    out.pathProgetti = withFinalSlash(programFolder + UnixSeparators(progetti));

    const QString messages = read("PATHS", "PATH_MESSAGES");
    if (messages.isEmpty())
        return missing();
    out.pathMessaggi = withFinalSlash(programFolder + UnixSeparators(messages));

    out.codiceLingua = ini.readInt(QStringLiteral("SETTINGS"), QStringLiteral("Lingua"), 0);
    const bool english = out.codiceLingua == kEnglish;

    const QString messageFile = read("MESS-FILE", english ? "VLTS_ENG" : "VLTS_ITA");
    if (messageFile.isEmpty())
        return missing();
    out.nomeFileMessaggi = UnixSeparators(messageFile);

    const QString help = read("HELP", english ? "HLP_ENG" : "HLP_ITA");
    if (help.isEmpty())
        return missing();
    out.helpFile = programFolder + u'/' + UnixSeparators(help);

    out.pdfReader = read("PATHS", "PDF_READER");
    out.downloadIta = read("SETTINGS", "DOWNLOAD_ITA");
    out.downloadEng = read("SETTINGS", "DOWNLOAD_ENG");
    return true;
}

DocumentFolder DocumentFolderFor(const QString& programFolder, int codiceLingua)
{
    const bool english = codiceLingua == kEnglish;
    DocumentFolder d;
    d.pathPdf = programFolder + (english ? QStringLiteral("/PDF/Eng") : QStringLiteral("/PDF/Ita"));
    d.fileTabella =
        d.pathPdf + (english ? QStringLiteral("/TabellaSbarre_Eng.csv") : QStringLiteral("/TabellaSbarre_Ita.csv"));
    return d;
}

bool ExistFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly);
}

FileBytes ReadFileBytes(const QString& path)
{
    FileBytes r;
    QFile f(path);
    // Cleared so that an errno left by an earlier call is not taken for this failure; if the open
    // sets none, ENOENT stands in and the number is never 0.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        r.number = errno != 0 ? errno : ENOENT;
        r.description = f.errorString() + QStringLiteral(": ") + path;
        return r;
    }
    errno = 0;
    r.bytes = f.readAll();
    // readAll has no failure result of its own, so the file's error state decides; bytes read
    // before the failure are dropped rather than passed on as a whole file.
    if (f.error() != QFileDevice::NoError) {
        r.number = errno != 0 ? errno : EIO;
        r.description = f.errorString() + QStringLiteral(": ") + path;
        r.bytes.clear();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace lintor
