#include "platform/cad/StrokeFont.h"

#include <QFile>

#include <algorithm>

static void initCadResources() { Q_INIT_RESOURCE(cad); }

namespace cad {

namespace {
constexpr double kCapHeight = 21.0;  // Hershey simplex: capitals from y=-12 to the baseline at y=9
constexpr double kBaseline = 9.0;
}  // namespace

const StrokeFont& StrokeFont::simplex() {
    static const StrokeFont font;
    return font;
}

StrokeFont::StrokeFont() {
    initCadResources();
    QFile f(QStringLiteral(":/cad/fonts/rowmans.jhf"));
    QByteArray data;
    if (f.open(QIODevice::ReadOnly)) data = f.readAll();
    qsizetype i = 0;
    const qsizetype n = data.size();
    auto skipEol = [&] { while (i < n && (data[i] == '\n' || data[i] == '\r')) ++i; };
    while (glyphs_.size() < 95) {
        skipEol();
        if (i + 8 > n) break;
        bool ok = false;
        const int count = data.mid(i + 5, 3).trimmed().toInt(&ok);
        i += 8;
        if (!ok || count < 1) break;
        std::vector<std::pair<char, char>> pairs;
        while (static_cast<int>(pairs.size()) < count && i + 1 < n) {
            if (data[i] == '\n' || data[i] == '\r') { ++i; continue; }
            pairs.emplace_back(data[i], data[i + 1]);
            i += 2;
        }
        Glyph g;
        if (!pairs.empty()) {
            const double l = pairs[0].first - 'R', r = pairs[0].second - 'R';
            g.left = l;
            g.advance = (r - l) / kCapHeight;
            std::vector<Vec2> run;
            for (std::size_t k = 1; k < pairs.size(); ++k) {
                if (pairs[k].first == ' ' && pairs[k].second == 'R') {
                    if (run.size() > 1) g.strokes.push_back(run);
                    run.clear();
                    continue;
                }
                const Vec2 p{(pairs[k].first - 'R' - l) / kCapHeight, (kBaseline - (pairs[k].second - 'R')) / kCapHeight};
                run.push_back(p);
                g.box.add(p);
            }
            if (run.size() > 1) g.strokes.push_back(run);
        }
        glyphs_.push_back(std::move(g));
    }
    while (glyphs_.size() < 95) glyphs_.push_back(Glyph{0.5, 0, {}, {}});
    diameter_ = glyphs_['O' - 32];
    if (!diameter_.box.empty()) {
        const Box b = diameter_.box;
        const std::vector<Vec2> slash{{b.x1 - 0.05, b.y1 - 0.05}, {b.x2 + 0.05, b.y2 + 0.05}};
        diameter_.strokes.push_back(slash);
        diameter_.box.add(slash[0]);
        diameter_.box.add(slash[1]);
    }
    buildExtras();
}

// Letters with accents are drawn as their base letter with the accent's
// strokes above (or the cedilla below); a few signs are drawn outright.
void StrokeFont::buildExtras() {
    auto mark = [](char16_t m, double cx, double top) -> std::vector<std::vector<Vec2>> {
        const double y = top + 0.12;
        switch (m) {
        case 0x0300: return {{{cx - 0.1, y + 0.2}, {cx + 0.05, y}}};
        case 0x0301: return {{{cx + 0.1, y + 0.2}, {cx - 0.05, y}}};
        case 0x0302: return {{{cx - 0.12, y}, {cx, y + 0.15}, {cx + 0.12, y}}};
        case 0x0303: return {{{cx - 0.15, y}, {cx - 0.05, y + 0.1}, {cx + 0.05, y}, {cx + 0.15, y + 0.1}}};
        case 0x0308: return {{{cx - 0.1, y}, {cx - 0.1, y + 0.05}}, {{cx + 0.1, y}, {cx + 0.1, y + 0.05}}};
        case 0x030A: return {{{cx - 0.06, y}, {cx + 0.06, y}, {cx + 0.06, y + 0.12}, {cx - 0.06, y + 0.12}, {cx - 0.06, y}}};
        case 0x0327: return {{{cx, 0}, {cx, -0.1}, {cx + 0.08, -0.15}, {cx - 0.05, -0.25}}};
        default: return {};
        }
    };
    for (char16_t u = 0xA0; u < 0x180; ++u) {
        const QString d = QChar(u).decomposition();
        if (d.size() != 2 || d[0].unicode() < 32 || d[0].unicode() > 126) continue;
        Glyph g = glyphs_[d[0].unicode() - 32];
        const double cx = g.box.empty() ? g.advance / 2 : (g.box.x1 + g.box.x2) / 2;
        const auto strokes = mark(d[1].unicode(), cx, g.box.empty() ? 1.0 : g.box.y2);
        if (strokes.empty()) continue;
        for (const auto& s : strokes) {
            g.strokes.push_back(s);
            for (Vec2 p : s) g.box.add(p);
        }
        extra_.emplace_back(u, std::move(g));
    }
    // Degree and plus-minus signs.
    Glyph deg;
    deg.advance = 0.6;
    deg.strokes = {{{0.15, 0.8}, {0.3, 0.95}, {0.45, 0.8}, {0.3, 0.65}, {0.15, 0.8}}};
    for (Vec2 p : deg.strokes[0]) deg.box.add(p);
    extra_.emplace_back(char16_t(0xB0), deg);
    Glyph pm = glyphs_['+' - 32];
    const Box b = pm.box;
    if (!b.empty()) {
        pm.strokes.push_back({{b.x1, b.y1 - 0.15}, {b.x2, b.y1 - 0.15}});
        pm.box.add(Vec2{b.x1, b.y1 - 0.15});
    }
    extra_.emplace_back(char16_t(0xB1), pm);
    std::sort(extra_.begin(), extra_.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
}

const StrokeFont::Glyph& StrokeFont::glyph(QChar c) const {
    const ushort u = c.unicode();
    if (u >= 32 && u <= 126) return glyphs_[u - 32];
    if (u == 0x00D8 || u == 0x00F8 || u == 0x2300) return diameter_;
    const auto it = std::lower_bound(extra_.begin(), extra_.end(), u, [](const auto& e, char16_t k) { return e.first < k; });
    if (it != extra_.end() && it->first == u) return it->second;
    return glyphs_['?' - 32];
}

double StrokeFont::width(const QString& s) const {
    double w = 0;
    for (QChar c : s) w += glyph(c).advance;
    return w;
}

std::vector<double> StrokeFont::penPositions(const QString& s) const {
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(s.size()));
    double x = 0;
    for (QChar c : s) {
        out.push_back(x);
        x += glyph(c).advance;
    }
    return out;
}

Affine StrokeFont::placement(const TextEnt& t) const {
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
    return Affine::translate(t.p.x, t.p.y) * Affine::rotate(degToRad(t.angle)) * Affine::scaling(h * ws, h) * Affine::translate(dx, dy);
}

Box StrokeFont::textBox(const TextEnt& t) const {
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
