/*
 * Fills the shared state in g from the given paths, the settings store and the ini file named by
 * g.FileIni, and writes some of it back. LeggeInizializzazioni sets PathProgetti, so it has to run
 * before PreparaCartellaProgetti, which tests that path and may change it. ReadFileInit assigns
 * CodiceLingua again, so whichever of the two readers runs last decides the language. Two
 * process-wide flags limit failed ini writes and an unusable projects folder to one message each
 * until ResetReportedFailures clears them.
 */
#include "core/Inizializzazioni.h"

#include "core/Errors.h"
#include "core/FileCopy.h"
#include "core/Utilities.h"
#include "platform/settings/IniFile.h"
#include "platform/settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace tavix {

namespace {

const QString kApp = QStringLiteral("Tavix");
const QString kSender = QStringLiteral("Zebo-Kelvo");
const QString kSenderSection = QStringLiteral("Secure");

// The sender's strings and their keys in the settings store, in the order
// they are written.
struct CampoMittente {
    const char16_t* chiave;
    QString DatiMittente::*campo;
};
// Reading and writing both walk this one table, so they cannot disagree on a key. Changing a key
// here makes values stored under the old one unreachable.
const std::array<CampoMittente, 11>& CampiMittente()
{
    static const std::array<CampoMittente, 11> campi = {{
        {u"Nome", &DatiMittente::Nome},
        {u"Cognome", &DatiMittente::Cognome},
        {u"Societ\u00E0", &DatiMittente::Societa},
        {u"Indirizzo", &DatiMittente::Indirizzo},
        {u"CAP", &DatiMittente::CAP},
        {u"Citt\u00E0", &DatiMittente::Citta},
        {u"Provincia", &DatiMittente::Prov},
        {u"Stato", &DatiMittente::Stato},
        {u"Telefono", &DatiMittente::Tel},
        {u"Fax", &DatiMittente::Fax},
        {u"Email", &DatiMittente::Mail},
    }};
    return campi;
}

// Returned by reference, so that WriteFileIni can set the flag and ResetReportedFailures can clear
// it.
bool& iniWriteReported()
{
    static bool reported = false;
    return reported;
}

bool& projectsReported()
{
    static bool reported = false;
    return reported;
}

// Means something only when errno was set to 0 before the failing call. EIO stands in when that
// call left no number, so a report never carries 0.
int lastErrno()
{
    return errno != 0 ? errno : EIO;
}

// The number at the start of a stored text, as the classic value function
// reads it: leading blanks skipped, an optional sign, then digits; 0 when
// there is none.
int leadingNumber(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negative = t[i++] == u'-';
    long long n = 0;
    // Qt's isDigit also accepts digits of other scripts, for which subtracting '0' would give a
    // wrong value, hence the limit to ASCII. Capping n at every digit keeps the product within
    // range however long the text is: "99999999999" gives 2147483647, "-12abc" gives -12.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i)
        n = std::min<long long>(n * 10 + (t[i].unicode() - u'0'), 2147483647LL);
    return static_cast<int>(negative ? -n : n);
}

void report(const QString& procedure, int number, const QString& description)
{
    ShowError(ErrorTextA(procedure, number, description));
}

}  // namespace

QString DefaultMailDitta()
{
    return QStringLiteral("ufficio.tecnico@zebo.example");
}

void LeggeInizializzazioni(const ProgramPaths& paths, settings::SettingsStore& store, VarGlob& g)
{
    const QString proc = QStringLiteral("Module1.LeggeInizializzazioni");
    g.PathDb = paths.PathDb;
    g.PathDbPersonale = paths.PathDbPersonale;
    g.PathProgetti = paths.PathProgetti;

    // A missing template is passed over without a report.
    if (!ExistFile(g.PathDbPersonale) && ExistFile(paths.PathModelli)) {
        QDir().mkpath(QFileInfo(g.PathDbPersonale).absolutePath());
        // Another copy of Tavix starting now may make it first: then both
        // use that one.
        QString why;
        if (const int number = CopyFileAtomically(paths.PathModelli, g.PathDbPersonale, WhenTargetExists::Keep, &why))
            report(proc, number, why);
    }

    g.CodiceLingua =
        leadingNumber(store.get(kApp, QStringLiteral("Corrente"), QStringLiteral("Lingua"), QStringLiteral("1")));
    g.MailDitta = store.get(kApp, QStringLiteral("Zebo"), QStringLiteral("Mail"), DefaultMailDitta());

    for (const CampoMittente& f : CampiMittente())
        g.Mittente.*f.campo = store.get(kSender, kSenderSection, QString::fromUtf16(f.chiave), QString());
}

bool ScriveDatiMittente(settings::SettingsStore& store, const DatiMittente& m, QString* errore)
{
    // Values before the failing one have already been handed to the store and are not taken back.
    for (const CampoMittente& f : CampiMittente()) {
        if (!store.set(kSender, kSenderSection, QString::fromUtf16(f.chiave), m.*f.campo)) {
            if (errore)
                *errore = store.filePath(kSender);
            return false;
        }
    }
    return true;
}

bool ReadFileInit(VarGlob& g)
{
    const settings::IniFile ini(g.FileIni);
    g.CodiceLingua = ini.readInt(QStringLiteral("SETTINGS"), QStringLiteral("Lingua"), 0);
    const settings::IniRead mail =
        ini.readString(QStringLiteral("INTERNET"), QStringLiteral("ZEBO"), DefaultMailDitta(), 512);
    // An empty value in the ini file keeps the address already in g.
    if (mail.length > 0)
        g.MailDitta = mail.value;
    return true;
}

bool WriteFileIni(const QString& section, const QString& key, const QString& value, VarGlob& g)
{
    settings::IniFile ini(g.FileIni);
    errno = 0;
    if (ini.writeString(section, key, value))
        return true;
    if (!iniWriteReported()) {
        // Set before reporting, so a write that fails while the message is being shown does not
        // add a second one.
        iniWriteReported() = true;
        report(QStringLiteral("Principale.WriteFileIni"), lastErrno(),
               QStringLiteral("%1 [%2] %3: %4").arg(g.FileIni, section, key, ini.lastError()));
    }
    return false;
}

QString DbPassword(const QString& fileIni)
{
    return settings::IniFile(fileIni)
        .readString(QStringLiteral("DATABASE"), QStringLiteral("Password"), QString())
        .value;
}

bool PreparaCartellaProgetti(const ProgramPaths& paths, VarGlob& g)
{
    const QFileInfo info(g.PathProgetti);
    if (info.isDir() && info.isExecutable())
        return true;
    errno = 0;
    // Only a path where nothing exists is created; a plain file, or a folder that cannot be
    // entered, goes straight to the report. The result is checked with a new QFileInfo because
    // info may still hold its cached answer from before mkpath.
    if (!info.exists() && QDir().mkpath(g.PathProgetti) && QFileInfo(g.PathProgetti).isDir())
        return true;
    const int number = lastErrno();
    if (!projectsReported()) {
        projectsReported() = true;
        report(QStringLiteral("Module1.Main"), number,
               QStringLiteral("%1: %2").arg(g.PathProgetti, QString::fromLocal8Bit(std::strerror(number))));
    }
    // Comes after the report, which names the folder that failed, and runs on every failure, even
    // one no longer reported.
    g.PathProgetti = paths.dataDir;
    return false;
}

void ResetReportedFailures()
{
    iniWriteReported() = false;
    projectsReported() = false;
}

}  // namespace tavix
