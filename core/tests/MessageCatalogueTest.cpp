// Every message number that Tavix's code uses must have a text in both
// message files: a missing one shows bare digits in the interface.
//
// The scan finds numbers written as literals in Mess(n), SetMsg(obj, n),
// SetMsgTip(obj, n), SetMsgList(obj, "...", {a, b}), setProperty("msg...", n),
// Mess(kName) with "kName = n" in the same file, every named message
// "constexpr int MsgName = n", and "msg..." properties of
// .ui files, in every source folder of the
// program (not in tests and not in the viewer, which has its own files).
// The drawing engine's own texts, its table rows {19nnn, "English"}, are
// asked of the message files as number nnnn (the id modulo 10000).

#include "core/Messages.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>
#include <set>

#include <gtest/gtest.h>

using namespace tavix;

namespace {

const QString kSource = QStringLiteral(TAVIX_SOURCE_DIR);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Adds the message numbers written in text to used (number -> first place).
void scanText(const QString& text, const QString& where, std::map<int, QString>& used)
{
    static const QRegularExpression single(
        QStringLiteral(R"(\bMess\s*\(\s*(\d+)\s*\))"
                       R"(|\bSetMsg(?:Tip)?\s*\([^;]*?,\s*(\d+)\s*\))"
                       R"(|setProperty\s*\(\s*"msg(?:Tip)?"\s*,\s*(\d+)\s*\))"
                       R"(|<property\s+name="msg(?:Tip)?"[^>]*>\s*<(?:number|string)>\s*(\d+)\s*<)"));
    static const QRegularExpression list(QStringLiteral(
        R"re((?:\bSetMsgList\s*\([^;{]*|setProperty\s*\(\s*"msg(?:Tabs|TabTips|Headers)"\s*,\s*(?:QVariantList\s*)?)\{([\d\s,]*)\})re"));
    static const QRegularExpression digits(QStringLiteral(R"(\d+)"));
    static const QRegularExpression engineText(QStringLiteral(R"(\{\s*(19\d{3})\s*,\s*")"));
    for (auto m = engineText.globalMatch(text); m.hasNext();)
        used.emplace(m.next().captured(1).toInt() % 10000, where);
    // A named message exists to be shown: "constexpr int MsgName = 123".
    static const QRegularExpression namedMessage(QStringLiteral(R"(\bconstexpr\s+int\s+Msg\w*\s*=\s*(\d+)\b)"));
    for (auto m = namedMessage.globalMatch(text); m.hasNext();)
        used.emplace(m.next().captured(1).toInt(), where);
    // Mess(kName) with "kName = 123" in the same file.
    static const QRegularExpression named(QStringLiteral(R"(\bMess\s*\(\s*(k[A-Z]\w*)\s*\))"));
    for (auto m = named.globalMatch(text); m.hasNext();) {
        const QString name = m.next().captured(1);
        const QRegularExpression value(QStringLiteral(R"(\b%1\s*=\s*(\d+)\b)").arg(name));
        // A name defined elsewhere (a shared header) is not followed.
        if (const auto v = value.match(text); v.hasMatch())
            used.emplace(v.captured(1).toInt(), where);
    }
    for (auto m = single.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        for (int g = 1; g <= 4; ++g)
            if (match.hasCaptured(g))
                used.emplace(match.captured(g).toInt(), where);
    }
    for (auto m = list.globalMatch(text); m.hasNext();) {
        const QString inner = m.next().captured(1);
        for (auto d = digits.globalMatch(inner); d.hasNext();)
            used.emplace(d.next().captured(0).toInt(), where);
    }
}

std::map<int, QString> numbersUsedInCode()
{
    std::map<int, QString> used;
    const QStringList folders = {"core",    "host",  "shell",  "geometry", "numeric_entry",
                                 "drawing", "panel", "models", "battery",  "platform"};
    for (const QString& folder : folders) {
        QDirIterator it(kSource + u'/' + folder, {"*.cpp", "*.h", "*.ui"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(kSource).relativeFilePath(path);
            if (rel.contains(QStringLiteral("/tests/")) || rel.contains(QStringLiteral("/bench/")))
                continue;
            scanText(QString::fromUtf8(readAll(path)), rel, used);
        }
    }
    used.erase(0);  // 0 means "no number"
    return used;
}

MessageFile messageFile(const char* name)
{
    return ParseMessages(readAll(kSource + QStringLiteral("/data/messages/") + QLatin1String(name)));
}

bool has(const MessageFile& f, int n)
{
    return n > 0 && n < f.texts.size() && !f.texts[n].isEmpty();
}

}  // namespace

TEST(MessageCatalogue, ScannerFindsEveryWayOfWritingANumber)
{
    const QString text = "x = Mess(31) + Mess( 2 ) + Mess(n);\n"
                         "SetMsg(ui->label, 260); SetMsgTip(bar->actions().at(0), 24);\n"
                         "SetMsgList(tabs, \"msgTabs\", {45, 46});\n"
                         "w->setProperty(\"msgHeaders\", QVariantList{184, 225});\n"
                         "w->setProperty(\"msg\", 12);\n"
                         "<property name=\"msgTip\"><number>8</number></property>\n"
                         "constexpr int kFuoriZona = 104, kAltro = 7;\nInforma(Mess(kFuoriZona));\n"
                         "constexpr Text kTexts[] = {\n    {19928, \"Entities skipped: %1.\"},\n};\n"
                         "inline constexpr int MsgDiscoPieno = 21412;\n";
    std::map<int, QString> used;
    scanText(text, "x", used);
    std::set<int> found;
    for (const auto& entry : used)
        found.insert(entry.first);
    EXPECT_EQ(found, (std::set<int>{2, 8, 12, 24, 31, 45, 46, 104, 184, 225, 260, 9928, 21412}));
}

TEST(MessageCatalogue, EveryNumberUsedInCodeHasTextsInBothLanguages)
{
    const MessageFile ita = messageFile("TavixIta.msg");
    const MessageFile eng = messageFile("TavixEng.msg");
    EXPECT_EQ(ita.skippedLines, 0);
    EXPECT_EQ(eng.skippedLines, 0);
    for (const auto& [n, where] : numbersUsedInCode()) {
        EXPECT_TRUE(has(ita, n)) << "message " << n << " used in " << where.toStdString()
                                 << " is missing from TavixIta.msg";
        EXPECT_TRUE(has(eng, n)) << "message " << n << " used in " << where.toStdString()
                                 << " is missing from TavixEng.msg";
    }
}

TEST(MessageCatalogue, FilesHoldEveryNumberOfTheTable)
{
    const MessageFile ita = messageFile("TavixIta.msg");
    const MessageFile eng = messageFile("TavixEng.msg");
    const QStringList rows =
        QString::fromUtf8(readAll(kSource + QStringLiteral("/data/messages/messages.tsv"))).split(u'\n');
    int count = 0;
    for (const QString& row : rows) {
        if (row.isEmpty() || row.startsWith(u'#'))
            continue;
        const QStringList cols = row.split(u'\t');
        ASSERT_EQ(cols.size(), 4) << row.toStdString();
        bool ok = false;
        const int n = cols[0].toInt(&ok);
        ASSERT_TRUE(ok) << row.toStdString();
        ++count;
        EXPECT_TRUE(has(ita, n)) << n;
        EXPECT_TRUE(has(eng, n)) << n;
        if (has(ita, n)) {
            EXPECT_EQ(ita.texts[n], cols[2]) << n;
        }
        if (has(eng, n)) {
            EXPECT_EQ(eng.texts[n], cols[3]) << n;
        }
    }
    EXPECT_GE(count, 200);  // the table was read, not an empty or cut file
}

TEST(MessageCatalogue, BothFilesKeepTheBlocksOfOtherOwners)
{
    for (const char* name : {"TavixIta.msg", "TavixEng.msg"}) {
        const QByteArray bytes = readAll(kSource + QStringLiteral("/data/messages/") + QLatin1String(name));
        for (const char* marker : {"; --- catalogue names ---", "; --- end catalogue names ---",
                                   "; --- engine texts ---", "; --- end engine texts ---"})
            EXPECT_TRUE(bytes.contains(marker)) << name << ": " << marker;
    }
}
