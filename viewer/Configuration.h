#pragma once
// Lintor's configuration: its own zebo.INI beside the program, only read.
//
// Required: [PATHS] PROGETTI and PATH_MESSAGES, then by language [MESS-FILE]
// VLTS_ITA or VLTS_ENG and [HELP] HLP_ITA or HLP_ENG. [SETTINGS] Lingua is 2
// for English, anything else Italian. Optional: [PATHS] PDF_READER (the PDF
// reader's program, a path or a name looked up on PATH) and [SETTINGS]
// DOWNLOAD_ITA / DOWNLOAD_ENG (the hosts of the reader's download page). A
// value counts as missing when the file, the section or the key is absent or
// the value is empty; at most 511 characters are taken. Paths are written
// Windows-style ("\Msg"); "\" becomes "/".

#include <QByteArray>
#include <QString>

namespace lintor {

inline constexpr int kEnglish = 2;

struct Configuration {
    int codiceLingua = 0;
    QString pathProgetti;      // program folder + PROGETTI, ending in "/"
    QString pathMessaggi;      // program folder + PATH_MESSAGES, ending in "/"
    QString nomeFileMessaggi;  // file name of the message file of the language
    QString helpFile;          // program folder + "/" + HLP_*; set, never opened
    QString pdfReader;         // PDF_READER, empty when absent
    QString downloadIta;       // DOWNLOAD_ITA host
    QString downloadEng;       // DOWNLOAD_ENG host
};

// Reads fileIni into out. The first required value that is missing stops the
// reading, shows "ReadFileInit - " " 0" CRLF and gives false.
bool ReadFileInit(const QString& fileIni, const QString& programFolder, Configuration& out);

// The documents folder and the busbar table of the language.
struct DocumentFolder {
    QString pathPdf;      // program folder + "/PDF/Ita" or "/PDF/Eng"
    QString fileTabella;  // pathPdf + "/TabellaSbarre_Ita.csv" or "_Eng.csv"
};
DocumentFolder DocumentFolderFor(const QString& programFolder, int codiceLingua);

// True when the file opens for reading; never reports an error.
bool ExistFile(const QString& path);

// A whole file's bytes, or why it could not be read: the errno of the
// failure and a description that names the file.
struct FileBytes {
    bool ok = false;
    int number = 0;
    QString description;
    QByteArray bytes;
};
FileBytes ReadFileBytes(const QString& path);

// "\" written by a Windows configuration becomes "/".
QString UnixSeparators(QString path);

}  // namespace lintor
