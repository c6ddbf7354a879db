/*
 * Holds the fixed rules that turn a panel kind and one dimension row into a geometry, with no
 * database access or dialogs. selectionFor says which rows fit the cabinet, and derive computes
 * panel size, usable size and margins from the row chosen. The door functions then adjust that
 * geometry and read the IDpann that derive stored, so they must run after it. Measures a kind
 * requires are read through need, which throws on a missing or empty column instead of calculating
 * with 0.
 */
#include "panel/CatalogueRules.h"

#include "core/Errors.h"
#include "core/Utilities.h"

#include <cmath>

namespace tavix::panel {

namespace {

// Error number of a required column that is missing or empty ("invalid use of Null").
constexpr int kNullColumn = 94;

}  // namespace

// The clause begins with a blank because it is appended directly to the table name. For kind 5 and
// a cabinet of L 600, P 300 it is " WHERE L=? AND P=?" with 600 and 300, in the order of the
// marks. Kind 19 has no table and gives nothing, like an unknown kind.
std::optional<DimQuery> selectionFor(int kind, const Cabinet& c)
{
    // Values are bound; the texts of the clause are fixed per kind.
    switch (kind) {
    case 1:
    case 2:
    case 18: return DimQuery{QStringLiteral(" WHERE L=? AND H=?"), {c.L, c.H}};
    case 3:
    case 4:
    case 17: return DimQuery{QStringLiteral(" WHERE P=? AND H=?"), {c.P, c.H}};
    case 5: return DimQuery{QStringLiteral(" WHERE L=? AND P=?"), {c.L, c.P}};
    case 6:
    case 7:
    case 8: return DimQuery{QStringLiteral(" WHERE Larmadio=? AND Harmadio=?"), {c.L, c.H}};
    case 9:
    case 11: return DimQuery{QStringLiteral(" WHERE L=? AND Pstrutt=?"), {c.L, c.P}};
    case 10:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16: return DimQuery{QStringLiteral(" WHERE L=?"), {c.L}};
    default: return std::nullopt;
    }
}

// The name is lowered before the lookup, so "Lut1" and "lut1" find the same entry. The reference
// points into the row and is valid only while the row lives unchanged.
const db::Value& DimRow::required(const char* column) const
{
    const auto it = cols_.constFind(QString::fromLatin1(column).toLower());
    if (it == cols_.constEnd() || it->isNull())
        throw Failure(kNullColumn, QStringLiteral("Uso non valido di Null (%1)").arg(QLatin1String(column)));
    return *it;
}

double DimRow::need(const char* column) const
{
    return required(column).toDouble();
}

bool DimRow::needBool(const char* column) const
{
    return required(column).toBool();
}

// An absent or null column gives an empty text, while a stored 0 is formatted as a number.
QString DimRow::text(const char* column) const
{
    const auto it = cols_.constFind(QString::fromLatin1(column).toLower());
    return (it == cols_.constEnd() || it->isNull()) ? QString() : db::formatGeneral(it->toDouble());
}

double DimRow::orZero(const char* column) const
{
    const auto it = cols_.constFind(QString::fromLatin1(column).toLower());
    return (it == cols_.constEnd()) ? 0.0 : it->doubleOr(0.0);
}

// Starts from a copy of start and overwrites what the kind defines. A kind that leaves descrSecond
// empty gets a description with the width alone.
Derived derive(int kind, const DimRow& r, const Cabinet& cabinet, const PanelGeometry& start)
{
    Derived d{start, std::nullopt};
    PanelGeometry& g = d.g;
    // Needs Lpann, Hpann, lut and hut to be set already. A panel 600 wide with lut 500 gets 50 on
    // each side.
    auto centredMargins = [&g] {
        g.Spaziosx = g.Spaziodx = (g.Lpann - g.lut) / 2;
        g.SpazioSopra = g.SpazioSotto = (g.Hpann - g.hut) / 2;
    };
    auto rowMargins = [&g, &r] {
        g.Spaziosx = r.need("Spaziosx");
        g.Spaziodx = r.need("Spaziodx");
        g.SpazioSopra = r.need("SpazioSopra");
        g.SpazioSotto = r.need("SpazioSotto");
    };
    switch (kind) {
    case 1:
    case 2:
        g.Lpann = r.need("L");
        g.Hpann = r.need("H");
        g.lut = r.need("lut");
        g.hut = r.need("hut");
        g.Doppia = r.needBool("Doppia");
        g.spazioint = r.orZero("spazioint");
        centredMargins();
        // A double panel replaces the side margins just computed; those above and below stay. Kind
        // 1 has two widths of its own: 1000 - 400 - 450 with a spazioint of 50 leaves 100, so 50
        // each side. Kind 2 counts lut twice.
        if (g.Doppia) {
            if (kind == 1) {
                g.Lut1 = r.need("Lut1");
                g.Lut2 = r.need("Lut2");
                g.Spaziosx = g.Spaziodx = (g.Lpann - g.Lut1 - g.Lut2 - g.spazioint) / 2;
            } else {
                g.Spaziosx = g.Spaziodx = (g.Lpann - 2 * g.lut - g.spazioint) / 2;
            }
        }
        d.descrSecond = g.Hpann;
        break;
    case 3:
    case 4:
        g.Lpann = r.need("P");
        g.Hpann = r.need("H");
        g.lut = r.need("Put");
        g.hut = r.need("hut");
        g.Doppia = false;
        g.spazioint = 0;
        centredMargins();
        d.descrSecond = g.Hpann;
        break;
    case 5:
        g.Lpann = r.need("L");
        g.Hpann = r.need("P");
        g.lut = r.need("lut");
        g.hut = r.need("Put");
        g.Doppia = false;
        g.spazioint = 0;
        centredMargins();
        d.descrSecond = g.Hpann;
        break;
    case 6:
    case 7:
    case 8:
        g.Lpann = r.need("Larmadio");
        g.Hpann = r.need("Harmadio");
        g.lut = r.need("lut");
        g.hut = r.need("hut");
        g.Doppia = false;
        g.spazioint = 0;
        centredMargins();
        d.descrSecond = g.Hpann;
        break;
    case 9:
    case 11:
    case 10:
    case 12:
    case 13:
    case 15:
        g.Lpann = r.need("L");
        g.Hpann = r.need("Hpann");
        g.lut = r.need("lut");
        g.SpazioSopra = r.need("SpazioSopra");
        g.SpazioSotto = r.need("SpazioSotto");
        // Here the margins are given and the height follows: 300 - 20 - 30 gives a hut of 250.
        g.hut = g.Hpann - g.SpazioSopra - g.SpazioSotto;
        g.Doppia = false;  // spazioint stays
        g.Spaziosx = g.Spaziodx = (g.Lpann - g.lut) / 2;
        if (kind == 9 || kind == 11)
            d.descrSecond = r.need("Pstrutt");
        break;
    case 14:
    case 16:
    case 18:
        g.Lpann = r.need("L");
        g.Hpann = r.need(kind == 18 ? "H" : "Hpann");
        rowMargins();
        g.Doppia = r.needBool("Doppia");
        g.spazioint = r.orZero("spazioint");
        // For a double panel lut is the width of one half: 1000 with side margins of 50 and 50 and
        // a spazioint of 20 gives (1000 - 100 - 20) / 2 = 440.
        g.lut = g.Doppia ? (g.Lpann - g.Spaziosx - g.Spaziodx - g.spazioint) / 2 : g.Lpann - g.Spaziosx - g.Spaziodx;
        g.hut = g.Hpann - g.SpazioSopra - g.SpazioSotto;
        if (kind == 18)
            d.descrSecond = g.Hpann;
        break;
    case 17:
        g.Lpann = r.need("P");
        g.Hpann = r.need("H");
        rowMargins();
        g.Doppia = false;
        g.spazioint = 0;
        g.lut = g.Lpann - g.Spaziosx - g.Spaziodx;
        g.hut = g.Hpann - g.SpazioSopra - g.SpazioSotto;
        break;
    case 19:
        g.Lpann = cabinet.L;
        g.Hpann = cabinet.H;
        g.Spaziosx = 68;
        g.Spaziodx = 57;
        g.SpazioSopra = g.SpazioSotto = 30;
        // 125 is the sum of the side margins 68 and 57, and 60 is twice 30, so these numbers must
        // change together. A cabinet of 600 by 800 gives lut 475 and hut 740.
        g.lut = g.Lpann - 125;
        g.hut = g.Hpann - 60;
        g.Doppia = false;
        g.spazioint = 0;
        d.descrSecond = g.Hpann;
        break;
    default: throw Failure(5, QStringLiteral("Tipo di pannello sconosciuto: %1").arg(kind));
    }
    g.IDpann = kind;
    return d;
}

// Gives five cells: L, H, the zone text and two zone widths. The last two stay as empty cells for
// one zone, so each row has the same length.
std::vector<QString> chooserRow(const DimRow& row, const QString& twoZones, const QString& oneZone)
{
    // An empty Doppia counts as one zone here; empty widths show as empty cells.
    const bool doppia = row.orZero("Doppia") != 0;
    auto text = [&row](const char* c) { return row.has(QString::fromLatin1(c)) ? row.text(c) : QString(); };
    std::vector<QString> out{text("L"), text("H"), doppia ? twoZones : oneZone, QString(), QString()};
    if (doppia) {
        out[3] = text("L1");
        out[4] = text("l2");
    }
    return out;
}

// A double panel is never asked for its side, even for these kinds.
bool needsDoorDialog(int kind, bool doppia)
{
    return (kind == 1 || kind == 18 || kind == 19) && !doppia;
}

// For kinds 18 and 19 a side other than 0 mirrors the margins: 68 and 57 become 57 and 68. Calling
// this twice on one geometry would swap them back, so it must run once after derive.
void applyDoorSide(PanelGeometry& g, int side)
{
    g.LatoApertura = side;
    if ((g.IDpann == 18 || g.IDpann == 19) && side != 0)
        SwapD(g.Spaziosx, g.Spaziodx);
}

// Kinds other than 17 keep the side they had in the starting geometry.
void applyNoDoorDialog(PanelGeometry& g)
{
    if (g.IDpann == 17)
        g.LatoApertura = 0;
}

std::optional<int> handleLayout(int kind, double depth, double h, bool doppia)
{
    // The limits are uneven: 1000 still gives 2 and anything above gives 4, while 600 already
    // gives 2.
    if (kind == 19)
        return h > 1000 ? 4 : (h >= 600 ? 2 : 1);
    if (kind != 18)
        return std::nullopt;
    // The depth is rounded to a whole number first, so 249.6 counts as 250 in the comparisons. A
    // depth not listed keeps layout 2.
    const long d = std::lround(depth);
    int tm = 2;
    if (d == 150)
        tm = 1;
    else if (d == 200 || d == 250)
        tm = h < 600 ? 1 : 2;
    else if (d == 300)
        tm = h < 600 ? 1 : (h == 1200 ? 3 : (h >= 1400 ? 4 : 2));
    // A double panel overrides whatever the depth gave and looks at the height alone.
    if (doppia)
        tm = h < 900 ? 2 : 4;
    return tm;
}

QString formatWhole(double v)
{
    // std::round rounds halves away from zero.
    const double r = std::round(v);
    return QString::number(static_cast<long long>(r == 0 ? 0 : r));
}

// With the name "A", the caption "B", 599.5 and 800 the text is "A B 600x800"; without a second
// measure it is "A B 600".
QString description(const QString& kindName, const QString& seriesCaption, double W, std::optional<double> second)
{
    QString s = kindName + u' ' + seriesCaption + u' ' + formatWhole(W);
    if (second)
        s += u'x' + formatWhole(*second);
    return s;
}

}  // namespace tavix::panel
