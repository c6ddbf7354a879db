#pragma once
// The catalogue rules by panel kind: which dimension row a cabinet selects,
// how a row becomes the panel's geometry, the handle layout of the wall-box
// doors, the door side and the panel's description. Pure: no database, no
// shared state; the catalogue dialog feeds them and hands the result on.

#include "core/GeometriaPannello.h"
#include "platform/db/Value.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace tavix::panel {

// The chosen cabinet (Larmadio, Harmadio, Parmadio).
struct Cabinet {
    double L = 0, H = 0, P = 0;
};

// The panel values the catalogue hands to the panel window. A kind's rule
// changes only the panel fields it names; the others keep the values they
// came with. The rules read the cabinet from Cabinet, never from here.
using PanelGeometry = GeometriaPannello;

// The selection of a kind's dimension table: a WHERE clause with ?
// placeholders and its values, bound by the caller.
struct DimQuery {
    QString where;  // " WHERE L=? AND H=?"
    std::vector<db::Value> params;
};

// The selection for a kind; none for kind 19 (no table) and for a kind
// outside 1..19.
std::optional<DimQuery> selectionFor(int kind, const Cabinet& cabinet);

// One dimension row, columns by name without regard to case.
class DimRow {
public:
    void set(const QString& column, const db::Value& value) { cols_.insert(column.toLower(), value); }
    bool has(const QString& column) const { return cols_.contains(column.toLower()); }
    // A column the rule needs: missing or empty throws tavix::Failure.
    double need(const char* column) const;
    bool needBool(const char* column) const;
    // spazioint: empty counts as 0.
    double orZero(const char* column) const;
    // The value in general number format; "" when missing or empty.
    QString text(const char* column) const;

private:
    const db::Value& required(const char* column) const;
    QHash<QString, db::Value> cols_;
};

// Geometry read and derived from a row (kind 19 ignores the row and takes the
// cabinet). `start` holds the values a kind keeps. `descrSecond` is the second
// number of the description when the kind shows one.
struct Derived {
    PanelGeometry g;
    std::optional<double> descrSecond;
};
Derived derive(int kind, const DimRow& row, const Cabinet& cabinet, const PanelGeometry& start);

// The chooser's five texts for one row of a kind-1 table.
std::vector<QString> chooserRow(const DimRow& row, const QString& twoZones, const QString& oneZone);

// Whether the door-side dialog is asked for.
bool needsDoorDialog(int kind, bool doppia);
// The chosen side applied: LatoApertura, and for kinds 18 and 19 the right
// side exchanges the side margins. Kind 17 always gets side 0.
void applyDoorSide(PanelGeometry& g, int side);
void applyNoDoorDialog(PanelGeometry& g);

// The handle layout of kinds 18 and 19 (none for other kinds).
std::optional<int> handleLayout(int kind, double depth, double height, bool doppia);

// "#0": whole number, halves away from zero.
QString formatWhole(double v);
// "<kind> <series> <W>[x<second>]".
QString description(const QString& kindName, const QString& seriesCaption, double W, std::optional<double> second);

}  // namespace tavix::panel
