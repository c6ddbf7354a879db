#pragma once
// Finding and starting the PDF reader, the documents it is handed, and the
// address of the reader's download page.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace lintor {

// The reader: the configured one as it stands (a path, or a name that is
// looked up on PATH when it starts), else xdg-open (the desktop's default
// application) found on searchPaths (PATH when empty), else "".
QString findPdfReader(const QString& configured, const QStringList& searchPaths = {});

// pathPdf + "/" + filePdf, with "\" of the table's names as "/".
QString DocumentPath(const QString& pathPdf, const QString& filePdf);

// True when the path names an existing regular file (a link to one counts).
bool IsExistingDocument(const QString& path);

struct StartResult {
    bool started = false;
    int number = 0;  // errno-style code when not started
    QString description;
};
// Starts the reader on the document, without a shell and without waiting for
// it: the document is one argument whatever characters its name holds.
StartResult StartReader(const QString& reader, const QString& document);

// The exit status by which xdg-open says that the desktop has no
// application for the file ("no method available").
inline constexpr int kOpenerFoundNoApplication = 3;

// Starts the desktop's opener on the document as StartReader starts a
// reader, and watches it: when it ends, ended runs (in the event loop, unless
// context is gone by then) with whether it said that it found no
// application for the document. The opener may run until the application it
// started ends (a desktop without an opener of its own runs it in the
// foreground); it is left running when Lintor ends.
StartResult StartOpener(const QString& opener, const QString& document, QObject* context,
                        std::function<void(bool foundNoApplication)> ended);
// How many openers StartOpener started have not ended yet.
int OpenersRunning();

// "https://" + host + "/products/acrobat/readstep2.html" with the host of the
// language; an empty or unusable host gives an invalid address.
QUrl DownloadPage(int codiceLingua, const QString& hostIta, const QString& hostEng);

}  // namespace lintor
