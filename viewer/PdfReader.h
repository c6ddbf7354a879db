#pragma once
// Finding and starting the PDF reader, the documents it is handed, and the
// address of the reader's download page.

#include <QString>
#include <QStringList>
#include <QUrl>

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

// "https://" + host + "/products/acrobat/readstep2.html" with the host of the
// language; an empty or unusable host gives an invalid address.
QUrl DownloadPage(int codiceLingua, const QString& hostIta, const QString& hostEng);

}  // namespace lintor
