#pragma once
// The native drawing file. Layout and versioning are described in
// platform/cad/NATIVE_FORMAT.txt.

#include "platform/cad/Document.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace cad {

enum class FileStatus {
    Ok,
    Missing,        // no such file
    NotThisFormat,  // readable, but not a drawing of ours (an old drawing, another file)
    Damaged,        // ours, but truncated or malformed
    NewerVersion,   // ours, written by a later version
    Unreadable,     // exists but cannot be opened or read
    NotSaved,       // writing failed; the previous file is untouched
};

// Why, in words: an engine text whose %1, %2... the arguments fill.
struct FileReason {
    int textId = 0;
    QStringList args;
    friend bool operator==(const FileReason&, const FileReason&) = default;
};

struct FileResult {
    FileStatus status = FileStatus::Ok;
    int textId = 0;                   // engine text describing the failure (or, loaded, what to know)
    QString detail;                   // technical detail (offset, system error)
    std::vector<FileReason> reasons;  // said after textId's text, before the detail
    bool ok() const { return status == FileStatus::Ok; }
};

// The reasons of a result, one a line, each engine text asked of text.
QString reasonsText(const FileResult& r, const std::function<QString(int)>& text);

constexpr quint32 kNativeVersion = 3;
// The largest native file read. A drawing at the entity limit takes well
// under it; a larger file is refused before it is read.
constexpr qint64 kMaxNativeFileBytes = qint64{1} << 30;

// Everything a document saves; the document itself is not changed.
QByteArray writeNative(const Document& doc);
// Parse a whole file image into a document state. Entities beyond
// kMaxCoordinate are left out: the result is ok, with textId FileOutOfRange
// and their count as its reason. A hatch style longer than a drawing keeps
// (kMaxPatternLines families, kMaxPatternDashes dashes each) is cut to
// size: the result is ok, with textId HatchPatternsCut (or that text as a
// reason after the entities').
FileResult readNative(const QByteArray& data, DocState& out);

FileResult saveNative(const Document& doc, const QString& path);
// Replaces the file at path with data in one piece: on failure the previous
// file stays whole and the result says why (DiskFull, or FileNotSaved with
// the system's text).
FileResult saveWhole(const QString& path, const QByteArray& data);
// How a save that the system refused with an errno value is reported: a full
// disk (or quota) by its own text, anything else with the system's text.
FileResult saveFailure(int error);
// On success the document's content is replaced (handles restart from 1).
// Only a regular file is read, and only once its size (at most
// kMaxNativeFileBytes: else FileTooLarge) and its ends (the header, the end
// marker) say it can be a whole drawing.
FileResult loadNative(Document& doc, const QString& path);
// True when the file at path begins with the native file's header.
bool hasNativeHeader(const QString& path);

}  // namespace cad
