// The line loop shared by both programs' message files: lines, comments,
// the number rule handed in, and the maximum.

#include "platform/settings/MessageFile.h"

#include "platform/settings/TextCodec.h"

#include <gtest/gtest.h>

using namespace tavix::settings;

namespace {
// A rule that reads the field's first character as a digit.
long long firstDigit(QStringView field)
{
    return field.isEmpty() || !field.at(0).isDigit() ? 0 : field.at(0).digitValue();
}
}  // namespace

TEST(TextLines, EndsAndFinalBreak)
{
    const struct {
        const char* text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QStringList got;
        for (const QStringView line : TextLines(text))
            got << line.toString();
        EXPECT_EQ(got, c.lines) << c.text;
    }
}

TEST(MessageFile, RuleAndMaximumAreTheCallers)
{
    const MessageFile f =
        ParseMessageFile("3xxxxTre\r\n;1xxxxNo\r\n9xxxxTroppo\r\nzxxxxNo\r\n1xxxx\r\n8xxxxAncora\r\n", firstDigit, 5);
    EXPECT_EQ(f.texts, (QStringList{"", "", "", "Tre"}));
    EXPECT_EQ(f.skippedLines, 2);
    EXPECT_EQ(f.firstSkippedLine, 3);
}
