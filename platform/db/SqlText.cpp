/*
 * Rewrites and classifies SQL text with patterns and a small scanner rather than a full parser.
 * The SELECT check works in two stages: a regular expression cuts the statement into column list,
 * table name and remainder, then the scanner goes over the first and the last of these to refuse
 * forms that are not a plain read of one table. No state is kept between calls apart from the
 * constant patterns.
 */
#include "platform/db/SqlText.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavix::db {

namespace {

// Upper-cased words of the text outside quotes, with their positions, and
// whether any parenthesis, comma or statement separator sits at top level.
struct Scan {
    struct Word {
        QString text;
        qsizetype pos;
    };
    QList<Word> words;
    bool topComma = false;
    bool parens = false;
    bool semicolon = false;
};

// Skipping quoted text keeps a literal such as 'GROUP' from being taken for a keyword, and
// dropping words at depth above zero keeps the keywords of a subquery in WHERE out of the result.
Scan scan(const QString& s)
{
    Scan out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    int depth = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    // A doubled quote is an escaped one and does not end the text: 'l''a' is one
                    // literal. Brackets have no such escape, so the first ] closes the name.
                    if (close != u']' && i + 1 < n && s[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == u'(') {
            ++depth;
            out.parens = true;
        } else if (c == u')') {
            --depth;
        } else if (c == u',' && depth == 0) {
            out.topComma = true;
        } else if (c == u';') {
            out.semicolon = true;
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_'))
                ++i;
            if (depth == 0)
                out.words.push_back({s.mid(start, i - start).toUpper(), start});
            // The position already stands on the character after the word, which may be a quote or
            // a parenthesis, so the increment at the loop's end must not run.
            continue;
        }
        ++i;
    }
    return out;
}

}  // namespace

QString translateStatement(const QString& sql)
{
    // The captured parts go back as written: "delete * from T" becomes "delete from T", its case
    // kept.
    static const QRegularExpression deleteStar(QStringLiteral("^(\\s*DELETE)\\s+\\*\\s+(FROM\\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(deleteStar, QStringLiteral("\\1 \\2"));
    return out;
}

bool isBareTableName(const QString& source)
{
    static const QRegularExpression ident(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*\\s*$"));
    return ident.match(source).hasMatch();
}

QString quoteIdent(const QString& name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

std::optional<SingleTableSelect> parseSingleTableSelect(const QString& sql)
{
    static const QRegularExpression head(
        QStringLiteral("^\\s*SELECT\\s+(.*?)\\s+FROM\\s+(?:([A-Za-z_][A-Za-z0-9_]*)|\"((?:[^\"]|\"\")+)\")"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    SingleTableSelect out;
    out.columns = m.captured(1);
    // A quoted name is unescaped here, so "a""b" yields a"b and needs quoteIdent() before it goes
    // into SQL again.
    out.table =
        m.captured(2).isEmpty() ? m.captured(3).replace(QStringLiteral("\"\""), QStringLiteral("\"")) : m.captured(2);
    out.rest = sql.mid(m.capturedEnd(0));

    const Scan cols = scan(out.columns);
    // DISTINCT folds equal rows together, so a result row would no longer stand for one stored
    // row.
    if (!cols.words.isEmpty() && (cols.words.front().text == u"DISTINCT" || cols.words.front().text == u"ALL"))
        return std::nullopt;
    out.selectsStar = out.columns.trimmed() == u"*";

    const Scan rest = scan(out.rest);
    if (rest.topComma || rest.semicolon)
        return std::nullopt;
    static const QStringList refused = {QStringLiteral("JOIN"),      QStringLiteral("GROUP"),  QStringLiteral("UNION"),
                                        QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("HAVING"),
                                        QStringLiteral("LIMIT")};
    // An empty remainder skips the loop and is accepted.
    for (qsizetype k = 0; k < rest.words.size(); ++k) {
        const QString& w = rest.words[k].text;
        if (refused.contains(w))
            return std::nullopt;
        if (k == 0 && w != u"WHERE" && w != u"ORDER")
            return std::nullopt;  // an alias or anything else: not the simple form
        if (w == u"ORDER" && k + 1 < rest.words.size() && rest.words[k + 1].text == u"BY")
            out.hasOrderBy = true;
    }
    return out;
}

}  // namespace tavix::db
