/*
 * Reads and edits INI text line by line, going back to the file on each call and keeping nothing
 * but the path and the last write error. load() decodes the file into lines and notes its
 * encoding, locate() finds the first matching section and key, and the public methods work from
 * those positions. writeString() changes or adds lines in that list and writes the whole file
 * back, so comments, order and unknown lines survive.
 */
#include "platform/settings/IniFile.h"

#include "platform/settings/TextCodec.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <climits>
#include <optional>

namespace tavix::settings {

namespace {

// The encoding facts travel with the lines so that writeString() can keep the encoding the file
// was read in; the defaults make a new file UTF-8 without a byte order mark.
struct Text {
    QStringList lines;
    bool utf8 = true;
    bool bom = false;
};

// Splits on CRLF, LF or CR; a final line break adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Reads the file; nothing when it is missing or cannot be read.
std::optional<Text> load(const QString& path, QString* error = nullptr)
{
    QFile f(path);
    // A missing file counts as an empty one, not as an error: reads fall to the default and
    // writeString() creates it.
    if (!f.exists())
        return Text{};
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    Text t;
    t.bom = bytes.startsWith("\xEF\xBB\xBF");
    t.lines = splitLines(DecodeText(bytes, &t.utf8));
    return t;
}

// "[name]" -> name; the closing bracket may be missing.
bool sectionName(const QString& line, QString* name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    qsizetype close = t.indexOf(u']');
    // For "[Mail" close becomes 5, and mid(1, 4) still gives "Mail".
    if (close < 0)
        close = t.size();
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

// "key = value" -> key and raw value; comments and lines without '=' are not pairs.
bool pair(const QString& line, QString* key, QString* value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return false;
    // Only the first '=' splits: "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString unquote(const QString& v)
{
    // The length check keeps a lone quote character from counting as both ends.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// Index of the first line holding the key inside the first matching section, or -1.
struct Position {
    qsizetype section = -1;   // header line of the first matching section
    qsizetype key = -1;       // line of the key inside it
    qsizetype insertAt = -1;  // where a new key of that section goes
};

Position locate(const QStringList& lines, const QString& section, const QString& key)
{
    Position pos;
    bool inside = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        if (sectionName(lines[i], &name)) {
            if (inside)
                break;  // the first matching section ended
            inside = same(name, section);
            if (inside) {
                pos.section = i;
                pos.insertAt = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        // New keys go below the last non-blank line of the section, so blank lines before the next
        // header stay there. With "[A]", "x=1", "", "[B]", a new key of A gets index 2.
        if (!lines[i].trimmed().isEmpty())
            pos.insertAt = i + 1;
        QString k;
        if (pair(lines[i], &k, nullptr) && same(k, key)) {
            pos.key = i;
            return pos;
        }
    }
    return pos;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

}  // namespace

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniRead IniFile::readString(const QString& section, const QString& key, const QString& defaultValue,
                            int bufferSize) const
{
    // A size of 4 returns at most 3 characters, also of the default; 0 or less returns none.
    const int cap = bufferSize > 0 ? bufferSize - 1 : 0;
    IniRead r;
    r.value = defaultValue;
    if (const auto text = load(path_)) {
        const Position pos = locate(text->lines, section, key);
        if (pos.key >= 0) {
            QString k, v;
            pair(text->lines[pos.key], &k, &v);
            r.value = unquote(v);
            r.found = true;
        }
    }
    if (r.value.size() > cap)
        r.value.truncate(cap);
    r.length = static_cast<int>(r.value.size());
    return r;
}

// Signs are not digits: "12px" gives 12, while "-5" and an empty value give the default.
int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const IniRead r = readString(section, key, QString());
    if (!r.found)
        return defaultValue;
    long long n = 0;
    qsizetype digits = 0;
    for (const QChar c : r.value) {
        if (c < u'0' || c > u'9')
            break;
        n = n * 10 + (c.unicode() - u'0');
        // Clamping in each round also keeps n * 10 within long long however many digits follow.
        if (n > INT_MAX)
            n = INT_MAX;  // saturate rather than wrap
        ++digits;
    }
    return digits > 0 ? static_cast<int>(n) : defaultValue;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    error_.clear();
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty()) {
        error_ = QStringLiteral("Empty section or key name");
        return false;
    }
    // A line break would split the entry into several lines, and the rest could read as a header
    // or another key.
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        error_ = QStringLiteral("Line break in section, key or value");
        return false;
    }
    // An existing file that cannot be read must not be replaced by one
    // holding only the new key.
    auto text = load(path_, &error_);
    if (!text)
        return false;

    QStringList& lines = text->lines;
    const Position pos = locate(lines, section, key);
    if (pos.key >= 0) {
        QString k;
        pair(lines[pos.key], &k, nullptr);
        // The key keeps the file's spelling; spaces around '=' and any indent go.
        lines[pos.key] = k + u'=' + value;
    } else if (pos.section >= 0) {
        lines.insert(pos.insertAt, key + u'=' + value);
    } else {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + section + u']');
        lines.append(key + u'=' + value);
    }

    // Every line ends in CRLF from here on, whatever breaks the file had.
    const QString joined = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    QByteArray bytes = text->utf8 ? joined.toUtf8() : EncodeWindows1252(joined);
    if (text->bom)
        bytes.prepend("\xEF\xBB\xBF");

    // QSaveFile writes to a temporary file that replaces the old one only in commit(), so a failed
    // write leaves the old content.
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        error_ = out.errorString();
        if (error_.isEmpty())
            error_ = QStringLiteral("Cannot write %1").arg(path_);
        return false;
    }
    return true;
}

}  // namespace tavix::settings
