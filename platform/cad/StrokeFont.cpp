#include "platform/cad/StrokeFont.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <string>
#include <string_view>

static void initCadResources()
{
    Q_INIT_RESOURCE(cad);
}

namespace cad {

namespace {

constexpr double kCapHeight = 21.0;  // Hershey simplex: capitals from y=-12 to the baseline at y=9
constexpr double kBaseline = 9.0;
constexpr double kXHeight = 14.0 / kCapHeight;        // lower-case letters reach y=-5
constexpr double kMathAxis = kBaseline / kCapHeight;  // the middle of '+' and '-', y=0

using Glyph = StrokeFont::Glyph;
using Stroke = std::vector<Vec2>;

void addStroke(Glyph& g, Stroke s)
{
    for (Vec2 p : s)
        g.box.add(p);
    if (s.size() > 1)
        g.strokes.push_back(std::move(s));
}

// A glyph in Hershey's form: pairs of letters, the first the left and right
// bounds, each next one a point (x and y counted from 'R', y downwards),
// " R" lifting the pen.
Glyph fromHershey(std::string_view pairs)
{
    Glyph g;
    if (pairs.size() < 2)
        return g;
    const double l = pairs[0] - 'R', r = pairs[1] - 'R';
    g.left = l;
    g.advance = (r - l) / kCapHeight;
    Stroke run;
    for (std::size_t k = 2; k + 1 < pairs.size(); k += 2) {
        if (pairs[k] == ' ' && pairs[k + 1] == 'R') {
            addStroke(g, std::move(run));
            run.clear();
            continue;
        }
        run.push_back({(pairs[k] - 'R' - l) / kCapHeight, (kBaseline - (pairs[k + 1] - 'R')) / kCapHeight});
    }
    addStroke(g, std::move(run));
    return g;
}

// The glyph's strokes through m, with the advance given.
Glyph mapped(const Glyph& g, const Affine& m, double advance)
{
    Glyph out;
    out.advance = advance;
    for (const Stroke& s : g.strokes) {
        Stroke t;
        for (Vec2 p : s)
            t.push_back(m.map(p));
        addStroke(out, std::move(t));
    }
    return out;
}

// b drawn after a, its pen at x.
Glyph joined(const Glyph& a, const Glyph& b, double x)
{
    Glyph out = a;
    for (const Stroke& s : mapped(b, Affine::translate(x, 0), 0).strokes)
        addStroke(out, s);
    out.advance = x + b.advance;
    return out;
}

// The strokes of a glyph that reach below y: an 'i' without its dot.
Glyph below(const Glyph& g, double y)
{
    Glyph out;
    out.advance = g.advance;
    for (const Stroke& s : g.strokes)
        if (std::any_of(s.begin(), s.end(), [y](Vec2 p) { return p.y < y; }))
            addStroke(out, s);
    return out;
}

Stroke circle(Vec2 c, double r, int n = 16)
{
    Stroke s;
    for (int i = 0; i <= n; ++i)
        s.push_back(polar(c, r, 2 * kPi * i / n));
    return s;
}

// A dot, as the period draws it (a ring of four strokes), centred on c.
Stroke dot(Vec2 c)
{
    const double d = 1.0 / kCapHeight;
    return {{c.x, c.y + d}, {c.x - d, c.y}, {c.x, c.y - d}, {c.x + d, c.y}, {c.x, c.y + d}};
}

// The strokes of a combining mark over (or under) a letter whose middle is
// cx and whose top is top; the glyph's box tells where an ogonek hangs.
std::vector<Stroke> mark(char16_t m, double cx, double top, const Box& box)
{
    const double y = top + 0.12;
    switch (m) {
    case 0x0300: return {{{cx - 0.1, y + 0.2}, {cx + 0.05, y}}};
    case 0x0301: return {{{cx + 0.1, y + 0.2}, {cx - 0.05, y}}};
    case 0x0302: return {{{cx - 0.12, y}, {cx, y + 0.15}, {cx + 0.12, y}}};
    case 0x0303: return {{{cx - 0.15, y}, {cx - 0.05, y + 0.1}, {cx + 0.05, y}, {cx + 0.15, y + 0.1}}};
    case 0x0304: return {{{cx - 0.15, y + 0.06}, {cx + 0.15, y + 0.06}}};
    case 0x0306:
        return {
            {{cx - 0.13, y + 0.16}, {cx - 0.1, y + 0.06}, {cx, y + 0.01}, {cx + 0.1, y + 0.06}, {cx + 0.13, y + 0.16}}};
    case 0x0307: return {dot({cx, y + 0.06})};
    case 0x0308: return {{{cx - 0.1, y}, {cx - 0.1, y + 0.05}}, {{cx + 0.1, y}, {cx + 0.1, y + 0.05}}};
    case 0x030A:
        return {{{cx - 0.06, y}, {cx + 0.06, y}, {cx + 0.06, y + 0.12}, {cx - 0.06, y + 0.12}, {cx - 0.06, y}}};
    case 0x030B: return {{{cx + 0.02, y + 0.2}, {cx - 0.1, y}}, {{cx + 0.18, y + 0.2}, {cx + 0.06, y}}};
    case 0x030C: return {{{cx - 0.12, y + 0.15}, {cx, y}, {cx + 0.12, y + 0.15}}};
    case 0x0327: return {{{cx, 0}, {cx, -0.1}, {cx + 0.08, -0.15}, {cx - 0.05, -0.25}}};
    case 0x0328: {
        const double x = std::max(box.x2 - 0.1, cx);
        return {{{x, 0}, {x - 0.08, -0.1}, {x - 0.06, -0.2}, {x + 0.04, -0.24}}};
    }
    default: return {};
    }
}

// Signs and letters drawn outright, in Hershey's form.
struct Drawn {
    char16_t u;
    const char* pairs;
};
constexpr Drawn kDrawn[] = {
    {0x00A3, "H\\WIVGTFRFPGOIOWNYL[ RL[Y[ RKPUP"},                         // pound sign
    {0x00A6, "NVRBRO RRURb"},                                              // broken bar
    {0x00A7, "I[VIUGSFQFOGNINKOMSOUPVRVTUVSW RNSOUQVUXVZV\\U^S_Q_O^N\\"},  // section sign
    {0x00AC, "E_IR[R[W"},                                                  // not sign
    {0x00B6, "G]RFR[ RXFX[ RXFOFMGLILKMMONRN RRHOHNJOLRL"},                // pilcrow
    {0x00C6, "I\\RFJ[ RRFZF RRFR[ RR[Z[ RMTRT RRPXP"},                     // AE
    {0x0152, "I`VFRFPGNIMKLNLSMVNXPZR[V[ RVFV[ RVF^F RVP\\P RV[^["},       // OE
    {0x00D7, "E_LLXX RXLLX"},                                              // multiplication sign
    {0x00DE, "G\\KFK[ RKKTKWLXMYOYRXTWUTVKV"},                             // thorn
    {0x00DF, "I\\M[MJNGPFSFUGVIVKUMSNQN RSNUOWQXSXVWXUZS[Q["},             // sharp s
    {0x00F0, "I\\QMONMPLSLUMXOZQ[T[VZXXYUYSXPVNTMQM RYSYNXJVGSF RNIVH"},   // eth
    {0x00FE, "H[LFLb RLPNNPMSMUNWPXSXUWXUZS[P[NZLX"},                      // thorn
    {0x014A, "G]KFK[ RKFY[ RYFY^XaVbTb"},                                  // eng
    {0x014B, "I\\MMM[ RMQPNRMUMWNXQX^WaUbSb"},                             // eng
    {0x017F, "MYWFUFSGRJR["},                                              // long s
    {0x0192, "MYWFUFSGRJR^QaObMb ROMVM"},                                  // f with hook
    {0x2020, "MWRFRb RNKVK"},                                              // dagger
    {0x2021, "MWRFRb RNKVK RNWVW"},                                        // double dagger
};

}  // namespace

const StrokeFont& StrokeFont::simplex()
{
    static const StrokeFont font;
    return font;
}

StrokeFont::StrokeFont()
{
    initCadResources();
    QFile f(QStringLiteral(":/cad/fonts/rowmans.jhf"));
    QByteArray data;
    if (f.open(QIODevice::ReadOnly))
        data = f.readAll();
    qsizetype i = 0;
    const qsizetype n = data.size();
    auto skipEol = [&] {
        while (i < n && (data[i] == '\n' || data[i] == '\r'))
            ++i;
    };
    while (glyphs_.size() < 95) {
        skipEol();
        if (i + 8 > n)
            break;
        bool ok = false;
        const int count = data.mid(i + 5, 3).trimmed().toInt(&ok);
        i += 8;
        if (!ok || count < 1)
            break;
        std::string pairs;
        while (static_cast<int>(pairs.size()) < 2 * count && i + 1 < n) {
            if (data[i] == '\n' || data[i] == '\r') {
                ++i;
                continue;
            }
            pairs += data[i];
            pairs += data[i + 1];
            i += 2;
        }
        glyphs_.push_back(fromHershey(pairs));
    }
    while (glyphs_.size() < 95)
        glyphs_.push_back(Glyph{0.5, 0, {}, {}});
    // The font's '^' is an arrow pointing up; in a text it is a caret.
    glyphs_['^' - 32] = fromHershey("MWNMRFVM");
    diameter_ = glyphs_['O' - 32];
    if (!diameter_.box.empty()) {
        const Box b = diameter_.box;
        addStroke(diameter_, {{b.x1 - 0.05, b.y1 - 0.05}, {b.x2 + 0.05, b.y2 + 0.05}});
    }
    buildExtras();
}

// Every letter of Latin-1 and Latin Extended-A, the signs of Latin-1, and
// the dashes, quotes and signs a keyboard or a Windows code page gives:
// accented letters as their base letter with the accent's strokes above (or
// the cedilla or ogonek below), the rest made of the font's own glyphs or
// drawn outright.
void StrokeFont::buildExtras()
{
    std::map<char16_t, Glyph> extra;
    auto of = [this](char c) -> const Glyph& { return glyphs_[static_cast<unsigned char>(c) - 32]; };
    auto with = [](Glyph g, std::vector<Stroke> strokes) {
        for (Stroke& s : strokes)
            addStroke(g, std::move(s));
        return g;
    };
    // Without their dots, for the accents to take their place.
    const Glyph dotlessI = below(of('i'), 0.8), dotlessJ = below(of('j'), 0.8);
    extra[0x0131] = dotlessI;

    for (char16_t u = 0xA0; u < 0x180; ++u) {
        const QString d = QChar(u).decomposition();
        if (d.size() != 2 || d[0].unicode() < 32 || d[0].unicode() > 126)
            continue;
        const char base = static_cast<char>(d[0].unicode());
        const char16_t m = d[1].unicode();
        const bool above = m != 0x0327 && m != 0x0328;
        Glyph g = above && base == 'i' ? dotlessI : above && base == 'j' ? dotlessJ : of(base);
        if (m == 0x030C && (base == 'd' || base == 'l' || base == 't' || base == 'L')) {
            // A caron beside a tall letter is written as an apostrophe.
            const auto top = std::max_element(g.strokes.begin(), g.strokes.end(), [](const Stroke& a, const Stroke& b) {
                return a.front().y < b.front().y;
            });
            const double x = top == g.strokes.end() ? g.advance : top->front().x + 0.15;
            addStroke(g, {{x + 0.04, 1.0}, {x, 0.8}});
            g.advance = std::max(g.advance, x + 0.2);
            extra[u] = g;
            continue;
        }
        // A spacing accent stands where it stands over a small letter.
        const double top = base == ' ' ? kXHeight : g.box.empty() ? 1.0 : g.box.y2;
        const double cx = g.box.empty() ? g.advance / 2 : (g.box.x1 + g.box.x2) / 2;
        std::vector<Stroke> strokes = mark(m, cx, top, g.box);
        if (strokes.empty())
            continue;
        if (base == 'g' && m == 0x0327)  // a comma turned over the g, clear of its tail
            strokes = {{{cx + 0.02, top + 0.12}, {cx + 0.06, top + 0.2}, {cx + 0.03, top + 0.3}}};
        extra[u] = with(std::move(g), std::move(strokes));
    }

    for (const Drawn& d : kDrawn)
        extra[d.u] = fromHershey(d.pairs);

    const Glyph& space = of(' ');
    const Glyph& hyphen = of('-');
    const Glyph& apostrophe = of('\'');
    const Glyph& comma = of(',');
    const double w = hyphen.advance;
    // Turned half a turn about the middle of its box, then moved by dy.
    auto turned = [](const Glyph& g, double dy) {
        const Vec2 c{(g.box.x1 + g.box.x2) / 2, (g.box.y1 + g.box.y2) / 2};
        return mapped(g, Affine::translate(0, dy) * Affine::rotateAbout(c, kPi), g.advance);
    };
    // Smaller, its baseline raised to y.
    auto small = [](const Glyph& g, double scale, double y) {
        return mapped(g, Affine::translate(0, y) * Affine::scaling(scale, scale), g.advance * scale);
    };
    auto chevrons = [](int n, bool right) {
        Glyph g;
        for (int i = 0; i < n; ++i) {
            const double x = 0.15 + 0.25 * i;
            addStroke(g, right ? Stroke{{x, 0.65}, {x + 0.3, kMathAxis}, {x, 0.21}}
                               : Stroke{{x + 0.3, 0.65}, {x, kMathAxis}, {x + 0.3, 0.21}});
        }
        g.advance = 0.6 + 0.25 * n;
        return g;
    };

    extra[0x00A0] = space;   // no-break space
    extra[0x00AD] = hyphen;  // soft hyphen
    extra[0x00A1] = turned(of('!'), -0.33);
    extra[0x00BF] = turned(of('?'), -0.33);
    auto middle = [](const Glyph& g) { return (g.box.x1 + g.box.x2) / 2; };
    extra[0x00A2] = with(of('c'), {{{middle(of('c')), 0.85}, {middle(of('c')), -0.15}}});
    const double stem = middle(of('Y'));
    extra[0x00A5] =
        with(of('Y'), {{{stem - 0.25, 0.38}, {stem + 0.25, 0.38}}, {{stem - 0.25, 0.24}, {stem + 0.25, 0.24}}});
    extra[0x20AC] = with(mapped(of('C'), Affine::translate(0.1, 0), of('C').advance + 0.1),
                         {{{0.05, 0.6}, {0.65, 0.6}}, {{0.05, 0.4}, {0.65, 0.4}}});
    {
        Glyph cur;  // currency sign: a ring with four spokes
        const Vec2 c{0.45, kMathAxis};
        addStroke(cur, circle(c, 0.2));
        for (int q = 0; q < 4; ++q) {
            const double a = kPi / 4 + q * kPi / 2;
            addStroke(cur, {polar(c, 0.2, a), polar(c, 0.32, a)});
        }
        cur.advance = 0.9;
        extra[0x00A4] = cur;
    }
    auto ringed = [&](char c) {
        Glyph g;
        const Vec2 centre{0.6, 0.45};
        addStroke(g, circle(centre, 0.55, 32));
        const Glyph& letter = of(c);
        const Vec2 lc{(letter.box.x1 + letter.box.x2) / 2, (letter.box.y1 + letter.box.y2) / 2};
        for (const Stroke& s :
             mapped(letter,
                    Affine::translate(centre.x, centre.y) * Affine::scaling(0.5, 0.5) * Affine::translate(-lc.x, -lc.y),
                    0)
                 .strokes)
            addStroke(g, s);
        g.advance = 1.3;
        return g;
    };
    extra[0x00A9] = ringed('C');
    extra[0x00AE] = ringed('R');
    auto ordinal = [&](char c) {
        const Glyph g = small(of(c), 0.55, 0.45);
        return with(g, {{{g.box.x1, 0.35}, {g.box.x2, 0.35}}});
    };
    extra[0x00AA] = ordinal('a');
    extra[0x00BA] = ordinal('o');
    extra[0x00B9] = small(of('1'), 0.55, 0.45);
    extra[0x00B2] = small(of('2'), 0.55, 0.45);
    extra[0x00B3] = small(of('3'), 0.55, 0.45);
    auto fraction = [&](char a, char b) {
        Glyph g = small(of(a), 0.5, 0.5);
        addStroke(g, {{0.25, 0}, {0.8, 1.0}});
        return joined(g, small(of(b), 0.5, 0), 0.55);
    };
    extra[0x00BC] = fraction('1', '4');
    extra[0x00BD] = fraction('1', '2');
    extra[0x00BE] = fraction('3', '4');
    extra[0x00AB] = chevrons(2, false);
    extra[0x00BB] = chevrons(2, true);
    extra[0x2039] = chevrons(1, false);
    extra[0x203A] = chevrons(1, true);
    extra[0x00B5] = with(of('u'), {{{of('u').box.x1, kXHeight}, {of('u').box.x1, -0.33}}});
    extra[0x00B7] = with(Glyph{0.48, 0, {}, {}}, {dot({0.24, kMathAxis})});
    extra[0x00F7] = with(hyphen, {dot({w / 2, kMathAxis + 0.25}), dot({w / 2, kMathAxis - 0.25})});
    extra[0x02C6] = with(Glyph{0.5, 0, {}, {}}, mark(0x0302, 0.25, kXHeight, {}));
    extra[0x02DC] = with(Glyph{0.5, 0, {}, {}}, mark(0x0303, 0.25, kXHeight, {}));
    {
        Glyph deg;  // degree sign: a small ring up to the capitals' top
        deg.advance = 0.6;
        addStroke(deg, circle({0.3, 0.82}, 0.18, 24));
        extra[0x00B0] = deg;
    }
    {
        Glyph pm = of('+');  // plus-minus sign
        const Box b = pm.box;
        if (!b.empty())
            addStroke(pm, {{b.x1, b.y1 - 0.15}, {b.x2, b.y1 - 0.15}});
        extra[0x00B1] = pm;
    }

    // Letters made of others.
    auto barred = [&](char c, Vec2 a, Vec2 b) { return with(of(c), {{a, b}}); };
    extra[0x00D0] = barred('D', {0.05, 0.52}, {0.4, 0.52});
    extra[0x0110] = extra[0x00D0];
    extra[0x0111] = barred('d', {0.55, 0.86}, {1.0, 0.86});
    extra[0x0126] = barred('H', {0.0, 0.81}, {1.05, 0.81});
    extra[0x0127] = barred('h', {0.05, 0.86}, {0.5, 0.86});
    extra[0x0166] = barred('T', {0.2, 0.52}, {0.6, 0.52});
    extra[0x0167] = barred('t', {0.1, 0.33}, {0.45, 0.33});
    extra[0x0141] = barred('L', {0.05, 0.3}, {0.4, 0.6});
    extra[0x0142] = barred('l', {0.05, 0.3}, {0.35, 0.6});
    extra[0x013F] = with(of('L'), {dot({0.5, kMathAxis})});
    extra[0x0140] = with(mapped(of('l'), {}, of('l').advance + 0.25), {dot({0.45, kMathAxis})});
    extra[0x0138] = mapped(of('K'), Affine::scaling(0.85, kXHeight), of('K').advance * 0.85);
    extra[0x0149] = joined(apostrophe, of('n'), apostrophe.advance * 0.7);
    // The second letter's left side on the first's right side.
    auto touching = [](const Glyph& a, const Glyph& b) { return joined(a, b, a.box.x2 - b.box.x1); };
    extra[0x00E6] = touching(of('a'), of('e'));
    extra[0x0153] = touching(of('o'), of('e'));
    extra[0x0132] = joined(of('I'), of('J'), of('I').advance);
    extra[0x0133] = joined(of('i'), of('j'), of('i').advance);

    // Dashes, quotes and the rest of the punctuation. The font's hyphen is
    // as long as a minus sign: hyphens, the figure and the en dash are it.
    for (char16_t u : {0x2010, 0x2011, 0x2012, 0x2013})
        extra[u] = hyphen;
    {
        Glyph em;  // em dash and horizontal bar: twice as long
        const Box b = hyphen.box;
        em.advance = w + (b.x2 - b.x1);
        if (!b.empty())
            addStroke(em, {{b.x1, b.y1}, {b.x2 + (b.x2 - b.x1), b.y1}});
        extra[0x2014] = em;
        extra[0x2015] = em;
    }
    const Glyph opening = turned(apostrophe, 0);
    extra[0x2018] = opening;
    extra[0x2019] = apostrophe;
    extra[0x201A] = comma;
    extra[0x201B] =
        mapped(apostrophe, Affine::translate(apostrophe.advance, 0) * Affine::scaling(-1, 1), apostrophe.advance);
    const double pair = apostrophe.advance * 0.45;
    extra[0x201C] = joined(opening, opening, pair);
    extra[0x201D] = joined(apostrophe, apostrophe, pair);
    extra[0x201E] = joined(comma, comma, pair);
    extra[0x201F] = joined(extra[0x201B], extra[0x201B], pair);
    {
        Glyph bullet;
        bullet.advance = 0.6;
        for (double r : {0.12, 0.08, 0.04})
            addStroke(bullet, circle({0.3, kMathAxis}, r, 12));
        extra[0x2022] = bullet;
    }
    const Glyph& period = of('.');
    extra[0x2026] = joined(joined(period, period, period.advance), period, 2 * period.advance);
    {
        // Per mille: the per cent sign with a second ring beside its foot.
        Glyph pm = of('%');
        for (const Stroke& s : of('%').strokes) {
            if (!std::all_of(s.begin(), s.end(), [](Vec2 p) { return p.y < 0.5; }))
                continue;
            Box ring;
            for (Vec2 p : s)
                ring.add(p);
            const double step = ring.x2 - ring.x1 + 0.1;
            addStroke(pm, mapped(Glyph{0, 0, {s}, {}}, Affine::translate(step, 0), 0).strokes.front());
            pm.advance += step;
        }
        extra[0x2030] = pm;
    }
    {
        // Trade mark: T and M, small, at the height of a capital.
        const Glyph t = small(of('T'), 0.45, 0.55), m = small(of('M'), 0.45, 0.55);
        extra[0x2122] = joined(t, m, t.advance);
    }

    extra_.assign(extra.begin(), extra.end());
}

const StrokeFont::Glyph& StrokeFont::glyph(QChar c) const
{
    const ushort u = c.unicode();
    if (u >= 32 && u <= 126)
        return glyphs_[u - 32];
    if (u == 0x00D8 || u == 0x00F8 || u == 0x2300)
        return diameter_;
    const auto it =
        std::lower_bound(extra_.begin(), extra_.end(), u, [](const auto& e, char16_t k) { return e.first < k; });
    if (it != extra_.end() && it->first == u)
        return it->second;
    return glyphs_['?' - 32];
}
double StrokeFont::width(const QString& s) const
{
    double w = 0;
    for (QChar c : s)
        w += glyph(c).advance;
    return w;
}

std::vector<double> StrokeFont::penPositions(const QString& s) const
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(s.size()));
    double x = 0;
    for (QChar c : s) {
        out.push_back(x);
        x += glyph(c).advance;
    }
    return out;
}

Affine StrokeFont::placement(const TextEnt& t) const
{
    const double h = t.height, ws = t.widthScale == 0.0 ? 1.0 : t.widthScale;
    const int a = t.align < 0 ? 0 : t.align;
    double dx = 0, dy = 0;
    const double w = width(t.text);
    switch (a % 3) {
    case 1: dx = -w / 2; break;
    case 2: dx = -w; break;
    default: break;
    }
    switch ((a / 3) % 3) {
    case 1: dy = -0.5; break;
    case 2: dy = -1.0; break;
    default: break;
    }
    return Affine::translate(t.p.x, t.p.y) * Affine::rotate(degToRad(t.angle)) * Affine::scaling(h * ws, h)
           * Affine::translate(dx, dy);
}

Box StrokeFont::textBox(const TextEnt& t) const
{
    Box local;
    double x = 0;
    for (QChar c : t.text) {
        const Glyph& g = glyph(c);
        if (!g.box.empty()) {
            local.add(Vec2{g.box.x1 + x, g.box.y1});
            local.add(Vec2{g.box.x2 + x, g.box.y2});
        }
        x += g.advance;
    }
    Box out;
    if (local.empty()) {
        out.add(t.p);
        return out;
    }
    const Affine m = placement(t);
    out.add(m.map({local.x1, local.y1}));
    out.add(m.map({local.x2, local.y1}));
    out.add(m.map({local.x1, local.y2}));
    out.add(m.map({local.x2, local.y2}));
    return out;
}

}  // namespace cad
