#include "platform/cad/MTextLayout.h"

#include "platform/cad/StrokeFont.h"

#include <algorithm>
#include <cmath>

namespace cad {

namespace {

// Stacked parts are drawn at this share of the text's height.
constexpr double kStackScale = 0.7;
// The usual distance between baselines, in text heights.
constexpr double kLinePitch = 5.0 / 3.0;
// Tab stops, in text heights.
constexpr double kTabStep = 4.0;
// Written top to bottom, the distance between characters' baselines, in
// text heights.
constexpr double kCharPitch = 4.0 / 3.0;
// A frame's width is often the text's own width in its writer's font, which
// can be this much narrower than ours: a line is broken only where it is
// wider than that, and one between the two widths is drawn narrower to fit
// its frame, so that a label the writer kept on one line stays on one.
constexpr double kWriterFontSlack = 0.15;

struct Format {
    double height = 2.5;
    double widthFactor = 1;
    double tracking = 1;
    int valign = 0;  // within the line: 0 bottom (on the baseline), 1 centre, 2 top
    bool same(const Format& o) const
    {
        return height == o.height && widthFactor == o.widthFactor && tracking == o.tracking && valign == o.valign;
    }
};

// A piece of a paragraph: a run of characters of one format, a space (where
// a line may break), a tab, or a stacked pair.
struct Piece {
    enum Kind { Text, Space, Tab, Stack } kind = Text;
    QString text, lower;  // a stack's upper and lower parts
    QChar sep;            // '/' with a bar, '#' diagonal, '^' without a bar
    Format f;
    double width = 0;
    double x = 0;  // from the line's start, once placed
};

// Either a paragraph's pieces, or a column break.
struct Paragraph {
    std::vector<Piece> pieces;
    bool columnBreak = false;
    double height = 0;  // of an empty one
};

double textWidth(const QString& s, const Format& f)
{
    return StrokeFont::simplex().width(s) * f.height * f.widthFactor * f.tracking;
}

void measure(Piece& p)
{
    const double s = kStackScale * p.f.height * p.f.widthFactor;
    const StrokeFont& font = StrokeFont::simplex();
    switch (p.kind) {
    case Piece::Text: p.width = textWidth(p.text, p.f); break;
    case Piece::Space: p.width = textWidth(QStringLiteral(" "), p.f); break;
    case Piece::Tab: p.width = 0; break;
    case Piece::Stack:
        if (p.sep == QLatin1Char('#'))
            p.width = (font.width(p.text) + font.width(p.lower)) * s + font.width(QStringLiteral("/")) * p.f.height;
        else
            p.width = std::max(font.width(p.text), font.width(p.lower)) * s + 0.2 * p.f.height;
        break;
    }
}

// A number of a code up to its ';', the code's value applied to `value`: an
// "x" after it makes it relative. Values that are no positive number leave
// it as it was.
void applyFactor(const QString& v, double& value)
{
    QString t = v.trimmed();
    const bool relative = t.endsWith(QLatin1Char('x'), Qt::CaseInsensitive);
    if (relative)
        t.chop(1);
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok || !std::isfinite(d) || !(d > 0))
        return;
    const double r = relative ? value * d : d;
    if (std::isfinite(r) && r > 0)
        value = r;
}

// Where a code's value ends: its ';' (or the end of the contents).
qsizetype valueEnd(const QString& s, qsizetype from)
{
    const qsizetype e = s.indexOf(QLatin1Char(';'), from);
    return e < 0 ? s.size() : e;
}

std::vector<Paragraph> parse(const QString& s, double height)
{
    std::vector<Paragraph> out(1);
    std::vector<Format> saved;
    Format f;
    f.height = height;
    out.back().height = height;
    auto add = [&](Piece::Kind kind, const QString& text) {
        auto& ps = out.back().pieces;
        if (kind == Piece::Text && !ps.empty() && ps.back().kind == Piece::Text && ps.back().f.same(f)) {
            ps.back().text += text;
            return;
        }
        Piece p;
        p.kind = kind;
        p.text = text;
        p.f = f;
        ps.push_back(std::move(p));
    };
    auto paragraph = [&](bool column) {
        out.push_back(Paragraph{});
        out.back().columnBreak = column;
        out.back().height = f.height;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('{')) {
            if (saved.size() < 256)
                saved.push_back(f);
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (!saved.empty()) {
                f = saved.back();
                saved.pop_back();
            }
            continue;
        }
        if (c == QLatin1Char('\n')) {
            paragraph(false);
            continue;
        }
        if (c == QLatin1Char('\r'))
            continue;
        if (c == QLatin1Char('\t')) {
            add(Piece::Tab, {});
            continue;
        }
        if (c == QLatin1Char(' ')) {
            add(Piece::Space, QStringLiteral(" "));
            continue;
        }
        if (c != QLatin1Char('\\') || i + 1 >= s.size()) {
            add(Piece::Text, QString(c));
            continue;
        }
        const QChar k = s[++i];
        switch (k.toLatin1()) {
        case 'P':
        case 'X': paragraph(false); break;
        case 'N': paragraph(true); break;
        case '~': add(Piece::Text, QStringLiteral(" ")); break;
        case '\\':
        case '{':
        case '}': add(Piece::Text, QString(k)); break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k': break;  // underline, overline, strike-through
        case 'H':
        case 'W':
        case 'T':
        case 'A': {
            const qsizetype e = valueEnd(s, i + 1);
            const QString v = s.mid(i + 1, e - i - 1);
            if (k == QLatin1Char('H'))
                applyFactor(v, f.height);
            else if (k == QLatin1Char('W'))
                applyFactor(v, f.widthFactor);
            else if (k == QLatin1Char('T')) {
                applyFactor(v, f.tracking);
                f.tracking = std::clamp(f.tracking, 0.75, 4.0);
            } else {
                bool ok = false;
                const int a = v.trimmed().toInt(&ok);
                if (ok && a >= 0 && a <= 2)
                    f.valign = a;
            }
            i = e;
            break;
        }
        case 'S': {
            const qsizetype e = valueEnd(s, i + 1);
            const QString v = s.mid(i + 1, e - i - 1);
            i = e;
            // The first separator not escaped splits the two parts.
            Piece p;
            p.kind = Piece::Stack;
            p.f = f;
            qsizetype at = -1;
            for (qsizetype j = 0; j < v.size() && at < 0; ++j) {
                if (v[j] == QLatin1Char('\\')) {
                    ++j;
                    continue;
                }
                if (v[j] == QLatin1Char('^') || v[j] == QLatin1Char('/') || v[j] == QLatin1Char('#'))
                    at = j;
            }
            auto unescape = [](QString t) {
                t.replace(QLatin1String("\\^"), QLatin1String("^"))
                    .replace(QLatin1String("\\/"), QLatin1String("/"))
                    .replace(QLatin1String("\\#"), QLatin1String("#"));
                return t;
            };
            if (at < 0) {
                add(Piece::Text, unescape(v));
                break;
            }
            p.text = unescape(v.left(at)).trimmed();
            p.lower = unescape(v.mid(at + 1)).trimmed();
            p.sep = v[at];
            out.back().pieces.push_back(std::move(p));
            break;
        }
        case 'C':
        case 'c':
        case 'F':
        case 'f':
        case 'Q':
        case 'q':
        case 'h':
        case 'w':
        case 't':
        case 'p': i = valueEnd(s, i + 1); break;  // colour, font, slant, paragraph: no layout of ours
        default: add(Piece::Text, QString(k)); break;
        }
    }
    return out;
}

struct Line {
    std::vector<Piece> pieces;
    double width = 0;
    double height = 0;  // the tallest of its pieces
    bool columnBreak = false;
};

// The paragraphs broken into lines no wider than `wrap` (0: none), a word
// longer than that on a line of its own.
std::vector<Line> breakLines(std::vector<Paragraph> paras, double wrap)
{
    std::vector<Line> lines;
    for (Paragraph& para : paras) {
        std::vector<Piece>& ps = para.pieces;
        for (Piece& p : ps)
            measure(p);
        Line line;
        line.columnBreak = para.columnBreak;
        bool hasWord = false;
        double x = 0, spaceWidth = 0;
        std::vector<Piece> spaces;  // waiting for the word after them
        std::size_t i = 0;
        while (i < ps.size()) {
            if (ps[i].kind == Piece::Space) {
                spaces.push_back(ps[i]);
                spaceWidth += ps[i++].width;
                continue;
            }
            if (ps[i].kind == Piece::Tab) {
                const double step = kTabStep * ps[i].f.height;
                x = (std::floor((x + spaceWidth) / step + 1e-9) + 1) * step;
                ps[i].x = x;
                line.pieces.push_back(ps[i++]);  // ends the run before it
                spaces.clear();
                spaceWidth = 0;
                continue;
            }
            // A word: the pieces up to the next space or tab.
            std::size_t j = i;
            double w = 0;
            while (j < ps.size() && (ps[j].kind == Piece::Text || ps[j].kind == Piece::Stack))
                w += ps[j++].width;
            if (hasWord && wrap > 0 && x + spaceWidth + w > wrap * (1 + 1e-9)) {
                line.width = x;
                lines.push_back(std::move(line));
                line = Line{};
                x = 0;
                spaces.clear();  // the spaces a line breaks at are not drawn
                spaceWidth = 0;
            }
            for (Piece& s : spaces) {
                s.x = x;
                x += s.width;
                line.pieces.push_back(s);
            }
            spaces.clear();
            spaceWidth = 0;
            for (; i < j; ++i) {
                ps[i].x = x;
                x += ps[i].width;
                line.height = std::max(line.height, ps[i].f.height);
                line.pieces.push_back(ps[i]);
            }
            hasWord = true;
        }
        if (line.height == 0)
            line.height = para.height;
        line.width = x;
        lines.push_back(std::move(line));
    }
    return lines;
}

// A text written top to bottom: each character a text of its own, centred
// on its line's axis, one below the other; the lines (paragraphs and
// column breaks alike) side by side, the frame placed by its attachment.
std::vector<Geometry> layoutVertical(const QString& contents, const MTextFrame& frame, double h0, int styleId)
{
    struct Char {
        QString c;
        Format f;
        double y = 0;  // of its baseline, down from the top
    };
    struct Column {
        std::vector<Char> chars;
        double width = 0, depth = 0;
    };
    std::vector<Column> cols;
    for (const Paragraph& para : parse(decodeCaretCodes(contents), h0)) {
        Column col;
        double y = 0;
        auto put = [&](const QString& c, const Format& f, bool drawn) {
            // A character takes its height and a third of it below.
            y += col.chars.empty() && y == 0 ? f.height : f.height * kCharPitch;
            col.width = std::max(col.width, f.height);
            if (drawn)
                col.chars.push_back(Char{c, f, y});
        };
        for (const Piece& p : para.pieces) {
            switch (p.kind) {
            case Piece::Text:
                for (QChar c : p.text)
                    put(QString(c), p.f, true);
                break;
            case Piece::Space:
            case Piece::Tab: put({}, p.f, false); break;
            case Piece::Stack:
                put(p.text, p.f, true);
                put(p.lower, p.f, true);
                break;
            }
        }
        col.width = std::max(col.width, para.height);
        col.depth = y;
        cols.push_back(std::move(col));
    }
    const double spacing = frame.lineSpacing > 0 && std::isfinite(frame.lineSpacing) ? frame.lineSpacing : 1.0;
    // Each line's axis, from the frame's left edge.
    std::vector<double> axis(cols.size());
    double x = 0, depth = 0;
    for (std::size_t i = 0; i < cols.size(); ++i) {
        if (i > 0)
            x += std::max(cols[i - 1].width, cols[i].width) * (spacing * kLinePitch - 1) + cols[i - 1].width;
        axis[i] = x + cols[i].width / 2;
        depth = std::max(depth, cols[i].depth);
    }
    const double total = cols.empty() ? 0.0 : x + cols.back().width;
    const int ap = std::clamp(frame.attachment, 1, 9) - 1;
    const int hAlign = ap % 3, row = ap / 3;
    const double left = hAlign == 0 ? 0.0 : hAlign == 1 ? -total / 2 : -total;
    const double top = row == 0 ? 0.0 : row == 1 ? depth / 2 : depth;
    const Affine m = Affine::translate(frame.p.x, frame.p.y) * Affine::rotate(frame.angle);
    std::vector<Geometry> out;
    for (std::size_t i = 0; i < cols.size(); ++i)
        for (const Char& c : cols[i].chars) {
            if (c.c.trimmed().isEmpty())
                continue;
            TextEnt e;
            e.p = m.map({left + axis[i], top - c.y});
            e.text = c.c;
            e.height = c.f.height;
            e.widthScale = c.f.widthFactor;
            e.angle = radToDeg(frame.angle);
            e.align = 1;  // centred on its baseline
            e.styleId = styleId;
            out.push_back(std::move(e));
        }
    return out;
}

}  // namespace

QString decodeCaretCodes(const QString& s)
{
    if (!s.contains(QLatin1Char('^')))
        return s;
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] != QLatin1Char('^') || i + 1 >= s.size()) {
            out.append(s[i]);
            continue;
        }
        const QChar k = s[i + 1];
        if (k == QLatin1Char(' '))
            out.append(QLatin1Char('^'));
        else if (k == QLatin1Char('J'))
            out.append(QLatin1Char('\n'));
        else if (k == QLatin1Char('I'))
            out.append(QLatin1Char('\t'));
        else {
            out.append(s[i]);
            continue;
        }
        ++i;
    }
    return out;
}

std::vector<Geometry> layoutMText(const QString& contents, const MTextFrame& frame, int styleId)
{
    const double h0 = frame.height > 0 && std::isfinite(frame.height) ? frame.height : 2.5;
    if (frame.vertical)
        return layoutVertical(contents, frame, h0, styleId);
    std::vector<Geometry> out;
    const MTextColumns& cols = frame.columns;
    const bool columns = cols.type == 1 || cols.type == 2;
    const double colWidth = columns && cols.width > 0 ? cols.width : frame.width;
    std::vector<Line> lines =
        breakLines(parse(decodeCaretCodes(contents), h0), colWidth > 0 ? colWidth * (1 + kWriterFontSlack) : 0);
    // How much narrower each line is drawn to fit its frame.
    std::vector<double> squeeze(lines.size(), 1.0);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (colWidth > 0 && lines[i].width > colWidth
            && lines[i].width <= colWidth * (1 + kWriterFontSlack) * (1 + 1e-9)) {
            squeeze[i] = colWidth / lines[i].width;
            lines[i].width = colWidth;
        }
    const double spacing = frame.lineSpacing > 0 && std::isfinite(frame.lineSpacing) ? frame.lineSpacing : 1.0;

    // Baselines down from the top of their column, and the column of each line.
    std::vector<double> base(lines.size());
    std::vector<int> column(lines.size());
    int col = 0;
    double y = 0;
    std::vector<double> colDepth(1, 0.0);
    // Dynamic columns of no known height share the text evenly.
    double even = 0;
    if (cols.type == 2 && cols.count > 1 && !(cols.frameHeight > 0) && (cols.autoHeight || cols.heights.empty())) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            even += i == 0 ? lines[i].height : spacing * kLinePitch * lines[i].height;
        even /= cols.count;
    }
    auto columnHeight = [&](int c) {
        if (cols.type == 1)
            return cols.frameHeight > 0 ? cols.frameHeight : 0.0;
        if (cols.type != 2)
            return 0.0;
        if (!cols.autoHeight && c < static_cast<int>(cols.heights.size()))
            return cols.heights[static_cast<std::size_t>(c)];
        return cols.frameHeight > 0 ? cols.frameHeight : even;
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const bool first = i == 0 || column[i - 1] != col;
        double next = first ? l.height : y + spacing * kLinePitch * l.height;
        bool newColumn = columns && i > 0 && l.columnBreak;
        const double limit = columnHeight(col);
        if (!newColumn && columns && !first && limit > 0 && next > limit * (1 + 1e-9)
            && (cols.count <= 0 || col + 1 < cols.count))
            newColumn = true;
        if (newColumn && col < 9999) {
            ++col;
            colDepth.push_back(0.0);
            next = l.height;
        }
        y = next;
        base[i] = y;
        column[i] = col;
        colDepth[static_cast<std::size_t>(col)] = y;
    }
    const int ncols = col + 1;
    const double depth = *std::max_element(colDepth.begin(), colDepth.end());

    const int ap = std::clamp(frame.attachment, 1, 9) - 1;
    const int hAlign = ap % 3, row = ap / 3;
    double maxWidth = 0;
    for (const Line& l : lines)
        maxWidth = std::max(maxWidth, l.width);
    const double cw = colWidth > 0 ? colWidth : maxWidth;
    const double gutter = columns && std::isfinite(cols.gutter) ? std::max(cols.gutter, 0.0) : 0.0;
    const int shown = columns ? std::max(ncols, std::min(cols.count, 10000)) : 1;
    const double total = columns ? shown * cw + (shown - 1) * gutter : cw;
    // The frame's left edge and top, from the attachment point.
    const double left = columns ? (hAlign == 0 ? 0.0 : hAlign == 1 ? -total / 2 : -total) : 0.0;
    const double top = row == 0 ? 0.0 : row == 1 ? depth / 2 : depth;

    const Affine m = Affine::translate(frame.p.x, frame.p.y) * Affine::rotate(frame.angle);
    const double angleDeg = radToDeg(frame.angle);
    auto text = [&](const QString& t, Vec2 local, double height, double widthFactor) {
        if (t.trimmed().isEmpty())
            return;
        TextEnt e;
        e.p = m.map(local);
        e.text = t;
        e.height = height;
        e.widthScale = widthFactor;
        e.angle = angleDeg;
        e.styleId = styleId;
        out.push_back(std::move(e));
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const double sq = squeeze[i];
        const int c = cols.flowReversed && columns ? shown - 1 - column[i] : column[i];
        // Without columns lines are justified about the attachment point;
        // in columns, within their column.
        double x0 = 0;
        if (columns) {
            x0 = left + c * (cw + gutter);
            x0 += hAlign == 0 ? 0.0 : hAlign == 1 ? (cw - l.width) / 2 : cw - l.width;
        } else {
            x0 = hAlign == 0 ? 0.0 : hAlign == 1 ? -l.width / 2 : -l.width;
        }
        const double baseline = top - base[i];
        // Runs of one format (spaces taken in) make one text each.
        QString run;
        Format rf;
        double rx = 0;
        auto flush = [&]() {
            // Spaces at a run's ends draw nothing: the run starts after them.
            while (run.startsWith(QLatin1Char(' '))) {
                run.remove(0, 1);
                rx += textWidth(QStringLiteral(" "), rf);
            }
            while (run.endsWith(QLatin1Char(' ')))
                run.chop(1);
            if (!run.isEmpty()) {
                const double lift = rf.valign == 0 ? 0.0 : (l.height - rf.height) * (rf.valign == 1 ? 0.5 : 1.0);
                if (rf.tracking == 1.0) {
                    text(run, {x0 + rx * sq, baseline + lift}, rf.height, rf.widthFactor * sq);
                } else {
                    double cx = x0 + rx * sq;
                    for (QChar ch : run) {
                        text(QString(ch), {cx, baseline + lift}, rf.height, rf.widthFactor * sq);
                        cx += textWidth(QString(ch), rf) * sq;
                    }
                }
            }
            run.clear();
        };
        for (const Piece& p : l.pieces) {
            if ((p.kind == Piece::Text || p.kind == Piece::Space) && !run.isEmpty() && rf.same(p.f)) {
                run += p.text;
                continue;
            }
            flush();
            if (p.kind == Piece::Text || p.kind == Piece::Space) {
                run = p.text;
                rf = p.f;
                rx = p.x;
                continue;
            }
            if (p.kind != Piece::Stack)
                continue;
            const double h = p.f.height, s = kStackScale * h, wf = p.f.widthFactor * sq;
            const double x = x0 + p.x * sq;
            const StrokeFont& font = StrokeFont::simplex();
            if (p.sep == QLatin1Char('#')) {
                const double wu = font.width(p.text) * s * wf;
                text(p.text, {x, baseline + h - s}, s, wf);
                text(QStringLiteral("/"), {x + wu, baseline}, h, wf);
                text(p.lower, {x + wu + font.width(QStringLiteral("/")) * h * wf, baseline}, s, wf);
                continue;
            }
            // Upper part above the middle of the line's capitals, lower below.
            const double mid = baseline + h / 2, gap = 0.15 * h;
            const double wu = font.width(p.text) * s * wf, wl = font.width(p.lower) * s * wf;
            const double inner = std::max(wu, wl);
            const bool centred = p.sep == QLatin1Char('/');
            text(p.text, {x + 0.1 * h + (centred ? (inner - wu) / 2 : 0.0), mid + gap}, s, wf);
            text(p.lower, {x + 0.1 * h + (centred ? (inner - wl) / 2 : 0.0), mid - gap - s}, s, wf);
            if (centred && inner > 0)
                out.push_back(LineEnt{m.map({x + 0.05 * h, mid}), m.map({x + 0.15 * h + inner, mid})});
        }
        flush();
    }
    return out;
}

}  // namespace cad
