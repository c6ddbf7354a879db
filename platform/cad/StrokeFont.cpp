#include "platform/cad/StrokeFont.h"

#include <QFile>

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
}

const StrokeFont::Glyph& StrokeFont::glyph(QChar c) const {
    const ushort u = c.unicode();
    if (u >= 32 && u <= 126) return glyphs_[u - 32];
    if (u == 0x00D8 || u == 0x00F8 || u == 0x2300) return diameter_;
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
