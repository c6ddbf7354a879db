#include "platform/cad/DimensionLayout.h"

#include "platform/cad/StrokeFont.h"

#include <array>

namespace cad {

namespace {

// Divided rather than multiplied by the reciprocal: the reciprocal of a
// length too small for a double's normal range is infinite.
Vec2 unit(Vec2 v)
{
    const double l = length(v);
    return l > 0 && std::isfinite(l) ? Vec2{v.x / l, v.y / l} : Vec2{1, 0};
}

// The end of a dimension line at tip, the line coming along dir, of the
// style's kind.
void arrow(DimLayout& L, Vec2 tip, Vec2 dir, const DimStyle& s)
{
    const Vec2 u = unit(dir), n{-u.y, u.x};
    const double len = s.arrowLength();
    const Vec2 back = tip - u * len;
    const double k = s.get(prop::DimArrowKind);
    // A kind out of range (a damaged file) draws the usual arrows.
    switch (k >= prop::arrow::Filled && k <= prop::arrow::None ? static_cast<int>(k) : prop::arrow::Filled) {
    case prop::arrow::Tick: {  // a tick across the line, at 45 degrees
        const Vec2 d = (u + n) * (len / 2 / std::sqrt(2.0));
        L.lines.push_back({tip - d, tip + d});
        return;
    }
    case prop::arrow::Open:
        L.lines.push_back({tip, back + n * (s.arrowHeight() / 2)});
        L.lines.push_back({tip, back - n * (s.arrowHeight() / 2)});
        return;
    case prop::arrow::Dot:
        if (len > 0)
            L.arcs.push_back(ArcGeom{tip, len / 4, 0, 2 * kPi});
        return;
    case prop::arrow::None: return;
    default: L.arrows.push_back({tip, back + n * (s.arrowHeight() / 2), back - n * (s.arrowHeight() / 2)}); return;
    }
}

// Text angle along dir, turned so it reads from left to right.
double readableAngle(Vec2 dir)
{
    double a = radToDeg(std::atan2(dir.y, dir.x));
    if (a > 90.0 + 1e-9 || a <= -90.0 + 1e-9)
        a += 180.0;
    if (a >= 360.0)
        a -= 360.0;
    return a;
}

// A text wider than the space between the extension lines would run into the
// texts of its neighbours (in a chain of dimensions there is no room past
// either arrow): it goes one line higher, above the dimension line, still
// centred on it, clear of the texts that fit.
void liftIfTooWide(DimLayout& L, Vec2 a, Vec2 b, const DimStyle& s)
{
    TextEnt& t = L.text;
    const double span = length(b - a);
    const double width = StrokeFont::simplex().width(t.text) * t.height * t.widthScale;
    if (span == 0 || !std::isfinite(width))
        return;
    const double gap = s.textGap();
    if (!(width + 2 * gap > span))
        return;
    const Vec2 up = polar({0, 0}, 1, degToRad(t.angle + 90));
    t.p = t.p + up * (t.height + 2 * gap);
}

}  // namespace

QString formatDimValue(double v, const DimStyle& s, bool angle)
{
    const double r = s.rounding();
    if (r > 0 && std::isfinite(v / r))
        v = std::round(v / r) * r;
    const double angleDecimals = s.get(prop::DimAngleDecimals);
    const int dec = angle && angleDecimals >= 1 && angleDecimals <= 13 ? static_cast<int>(angleDecimals) - 1
                                                                       : std::clamp(s.decimals(), 0, 12);
    QString t = QString::number(v, 'f', dec);
    if (t.startsWith(QLatin1Char('-')) && t.count(QLatin1Char('0')) + (dec > 0 ? 2 : 1) == t.size())
        t.remove(0, 1);  // "-0.00"
    const double zin = s.get(prop::DimZeroSuppression);
    const int zeros = std::isfinite(zin) ? static_cast<int>(std::clamp(zin, 0.0, 15.0)) : 0;
    if ((zeros & 8) && t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (zeros & 4) {
        const qsizetype at = t.startsWith(QLatin1Char('-')) ? 1 : 0;
        if (t.mid(at, 2) == QLatin1String("0."))
            t.remove(at, 1);
    }
    return t;
}

DimLayout layoutDimension(const DimEnt& d, const DimStyle& s)
{
    DimLayout L;
    TextEnt& t = L.text;
    t.height = s.textHeight();
    t.align = 1;  // centred on the baseline
    const double gap = s.textGap();
    QString prefix;
    Vec2 lineA, lineB;  // the dimension line of a linear dimension
    bool linear = false;
    switch (d.type) {
    case DimType::Horizontal:
    case DimType::Vertical:
    case DimType::Parallel: {
        Vec2 a, b;  // ends of the dimension line
        Vec2 dir;
        if (d.type == DimType::Horizontal) {
            a = {d.p1.x, d.pos};
            b = {d.p2.x, d.pos};
            L.value = std::fabs(d.p2.x - d.p1.x);
        } else if (d.type == DimType::Vertical) {
            a = {d.pos, d.p1.y};
            b = {d.pos, d.p2.y};
            L.value = std::fabs(d.p2.y - d.p1.y);
        } else {
            const Vec2 u = unit(d.p2 - d.p1), n{-u.y, u.x};
            a = d.p1 + n * d.pos;
            b = d.p2 + n * d.pos;
            L.value = length(d.p2 - d.p1);
        }
        dir = b - a;
        for (auto [p, q] : {std::pair{d.p1, a}, std::pair{d.p2, b}}) {
            const Vec2 e = q - p;
            const double le = length(e);
            if (le > 0) {
                const Vec2 u = unit(e);
                L.lines.push_back({p + u * std::min(s.extOffset(), le), q + u * s.extExtension()});
            }
        }
        L.lines.push_back({a, b});
        if (length(dir) > 0) {
            arrow(L, a, a - b, s);
            arrow(L, b, b - a, s);
        }
        lineA = a;
        lineB = b;
        linear = true;
        const Vec2 mid = (a + b) * 0.5;
        t.angle = d.type == DimType::Horizontal ? 0.0 : d.type == DimType::Vertical ? 90.0 : readableAngle(dir);
        const Vec2 up = polar({0, 0}, 1, degToRad(t.angle + 90));
        t.p = mid + up * gap;
        break;
    }
    case DimType::Angular: {
        const double a1 = std::atan2(d.p1.y - d.c.y, d.p1.x - d.c.x);
        const double a2 = std::atan2(d.p2.y - d.c.y, d.p2.x - d.c.x);
        const double sweep = normAngle(a2 - a1);
        const double r = std::fabs(d.pos);
        L.value = radToDeg(sweep);
        L.arcs.push_back(ArcGeom{d.c, r, normAngle(a1), sweep});
        for (Vec2 p : {d.p1, d.p2}) {
            const Vec2 u = unit(p - d.c);
            const double lp = length(p - d.c);
            // From near the point to just across the arc.
            const Vec2 from = lp < r ? p + u * s.extOffset() : p - u * s.extOffset();
            const Vec2 to = d.c + u * (lp < r ? r + s.extExtension() : std::max(0.0, r - s.extExtension()));
            L.lines.push_back({from, to});
        }
        const Vec2 e1 = polar(d.c, r, a1), e2 = polar(d.c, r, a1 + sweep);
        arrow(L, e1, {std::sin(a1), -std::cos(a1)}, s);
        arrow(L, e2, {-std::sin(a1 + sweep), std::cos(a1 + sweep)}, s);
        const double am = a1 + sweep / 2;
        t.p = polar(d.c, r + gap, am);
        t.angle = readableAngle({-std::sin(am), std::cos(am)});
        break;
    }
    case DimType::Radial:
    case DimType::Diameter: {
        const Vec2 u = unit(d.p1 - d.c);
        const double r = length(d.p1 - d.c);
        const bool diam = d.type == DimType::Diameter;
        L.value = diam ? 2 * r : r;
        const Vec2 start = diam ? d.c - u * r : d.c;
        const Vec2 end = d.p1 + u * (diam ? 0.0 : d.pos);
        L.lines.push_back({start, end});
        arrow(L, d.p1, u, s);
        if (diam)
            arrow(L, start, u * -1, s);
        prefix = diam ? QString(QChar(0x00D8)) : QStringLiteral("R");
        t.angle = readableAngle(u);
        t.p = (diam ? d.c : (d.p1 + end) * 0.5 + u * (d.pos == 0 ? -r / 2 : 0))
              + polar({0, 0}, gap, degToRad(t.angle + 90));
        break;
    }
    case DimType::OrdinateX:
    case DimType::OrdinateY: {
        L.value = d.type == DimType::OrdinateX ? d.p1.x : d.p1.y;
        L.lines.push_back({d.p1, d.p2});
        t.p = d.p2;
        t.align = d.p2.x >= d.p1.x ? 3 : 5;  // middle, away from the point
        t.angle = 0;
        break;
    }
    }
    const bool angle = d.type == DimType::Angular;
    // A length is shown times the style's factor (an angle as it is).
    const double factor = s.get(prop::DimLinearFactor);
    const double shown = !angle && factor != 0 && std::isfinite(factor) ? L.value * factor : L.value;
    const QString value = prefix + formatDimValue(shown, s, angle) + (angle ? QString(QChar(0x00B0)) : QString());
    if (d.ownText && !d.text.isEmpty()) {
        QString own = d.text;
        own.replace(QStringLiteral("<>"), value);
        t.text = own;
    } else {
        t.text = value;
    }
    if (d.hasTextPos) {
        t.p = d.textPos;
    } else if (linear) {
        liftIfTooWide(L, lineA, lineB, s);
    }
    return L;
}

}  // namespace cad
