// Every message number the viewer's code uses has a text in both of its
// shipped message files, and both hold 1 to 11. The scan finds numbers
// written as literals in Mess(n) / mess(n) and SetMsg(object, n).

#include "viewer/Messages.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <map>

#include <gtest/gtest.h>

using namespace lintor;

namespace {

const QString kSource = QStringLiteral(TAVIX_SOURCE_DIR);

// An unreadable file comes back as empty bytes, so a wrong path shows up only in the checks that
// follow.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::map<int, QString> numbersUsed(const QString& text, const QString& where)
{
    // Group 1 takes the number from Mess or mess, group 2 the last argument of SetMsg; [^;] keeps
    // the second form within one statement. SetMsg(cmdChiudi_, 6) gives 6 in group 2, while
    // mess(n) has no digits and does not match.
    static const QRegularExpression use(
        QStringLiteral(R"(\b[Mm]ess\s*\(\s*(\d+)\s*\)|\bSetMsg\s*\([^;]*?,\s*(\d+)\s*\))"));
    std::map<int, QString> used;
    for (auto m = use.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        for (int g = 1; g <= 2; ++g)
            if (match.hasCaptured(g))
                used.emplace(match.captured(g).toInt(), where);
    }
    return used;
}

MessageTable shipped(const char* name)
{
    MessageTable m;
    m.parse(readAll(kSource + QStringLiteral("/data/viewer/") + QLatin1String(name)));
    return m;
}

// Texts are indexed by message number, so the bounds are checked before at(), and slot 0 never
// counts.
bool has(const MessageTable& m, int n)
{
    return n > 0 && n < m.texts().size() && !m.texts().at(n).isEmpty();
}

}  // namespace

TEST(LintorMessageFiles, ScannerFindsBothForms)
{
    const auto used = numbersUsed("m.mess(11) + Mess( 2 ); SetMsg(cmdChiudi_, 6); mess(n);", "x");
    std::vector<int> found;
    for (const auto& entry : used)
        found.push_back(entry.first);
    // The map is ordered by number, so 11, 2, 6 in the text come out as 2, 6, 11.
    EXPECT_EQ(found, (std::vector<int>{2, 6, 11}));
}

TEST(LintorMessageFiles, EveryNumberUsedHasTextsInBothLanguages)
{
    const MessageTable ita = shipped("LintorIta.msg");
    const MessageTable eng = shipped("LintorEng.msg");
    for (int n = 1; n <= 11; ++n) {
        EXPECT_TRUE(has(ita, n)) << n;
        EXPECT_TRUE(has(eng, n)) << n;
    }
    std::map<int, QString> used;
    QDirIterator it(kSource + QStringLiteral("/viewer"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Test sources hold sample calls, such as those in the scanner test above, which are not
        // uses by the viewer.
        if (path.contains(QStringLiteral("/tests/")) || path.contains(QStringLiteral("/bench/")))
            continue;
        used.merge(numbersUsed(QString::fromUtf8(readAll(path)), path));
    }
    // Guards against a scan that finds little or nothing, for which the loop below would pass
    // without checking much.
    EXPECT_GE(used.size(), 10u);
    for (const auto& [n, where] : used) {
        EXPECT_TRUE(has(ita, n)) << "message " << n << " used in " << where.toStdString()
                                 << " is missing from LintorIta.msg";
        EXPECT_TRUE(has(eng, n)) << "message " << n << " used in " << where.toStdString()
                                 << " is missing from LintorEng.msg";
    }
}
