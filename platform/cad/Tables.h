#pragma once
// Named tables of a drawing: layers and the line, text, dimension and hatch
// styles. Each object has a stable id (what entities refer to) and a position
// in its table (what the program sees as its index; positions close up when
// an object is deleted).

#include "platform/cad/Codes.h"
#include "platform/cad/Entity.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <vector>

namespace cad {

struct Layer {
    int id = 0;
    QString name;
    Colour colour = 0;
    double width = 0.0;
    Colour fill = 0;
    bool visible = true;
    bool locked = false;
    bool plot = true;  // printed (when visible)
};

// Where what lies on a layer is drawn.
enum class Medium { Screen, Paper };
// Whether what lies on a layer is drawn: on screen when the layer is
// visible, on paper when it is also plotted. The layer of dimensions'
// definition points ("Defpoints") is never drawn.
bool layerDrawn(const Layer& l, Medium m);

struct LineStyle {
    int id = 0;
    QString name;
    QString description;  // dash pattern: "dash, gap, dash, ..." in mm; empty = continuous
};

struct TextStyle {
    int id = 0;
    QString name;
    QString font = QStringLiteral("simplex.shx");
    bool filled = false;
    bool byLines = false;
};

// Dimension style values prop::DimStyleFirstValue..DimStyleLastValue, by property id.
struct DimStyle {
    static constexpr int kFirst = prop::DimStyleFirstValue, kLast = prop::DimStyleLastValue;
    int id = 0;
    QString name;
    std::array<double, kLast - kFirst + 1> v{};

    DimStyle();
    double get(int prop) const { return v[static_cast<std::size_t>(prop - kFirst)]; }
    void set(int prop, double x) { v[static_cast<std::size_t>(prop - kFirst)] = x; }
    double arrowLength() const { return get(prop::DimArrowLength); }
    double arrowHeight() const { return get(prop::DimArrowHeight); }
    double extOffset() const { return get(prop::DimExtOffset); }
    double extExtension() const { return get(prop::DimExtExtension); }
    double textHeight() const { return get(prop::DimTextHeight); }
    int decimals() const
    {
        const double d = get(prop::DimDecimals);
        return std::isfinite(d) ? static_cast<int>(std::clamp(d, -1000.0, 1000.0)) : 0;
    }
    double textGap() const { return get(prop::DimTextGap); }
    double rounding() const { return get(prop::DimRounding); }
};

// One family of parallel hatch lines.
struct HatchFamily {
    double angle = 0;  // degrees
    Vec2 origin;
    Vec2 offset;
    std::vector<double> dashes;
};

// What a drawing keeps of a hatch pattern, whichever file it comes from:
// the first families (pattern lines) and of each the first dashes.
constexpr std::size_t kMaxPatternLines = 256, kMaxPatternDashes = 64;

// The families of a definition that can be read, up to the limits above;
// cut (when given) says whether the definition held more.
std::vector<HatchFamily> parseHatchFamilies(const QString& definition, bool* cut = nullptr);

// The families of a definition, parsed once for each text it holds. Safe to
// ask from several threads at once. A copy shares what was parsed.
class ParsedFamilies {
public:
    ParsedFamilies() = default;
    ParsedFamilies(const ParsedFamilies& o);
    ParsedFamilies& operator=(const ParsedFamilies& o);
    // Valid until the next call with another text.
    const std::vector<HatchFamily>& of(const QString& definition) const;

private:
    mutable std::mutex m_;
    mutable QString text_;  // what was parsed: shares the definition's data
    mutable std::shared_ptr<const std::vector<HatchFamily>> families_;
};

struct HatchStyle {
    int id = 0;
    QString name;
    QString definition;  // "angle, ox, oy, dx, dy[, dash...]" families separated by ';'
    ParsedFamilies parsed;
    // parseHatchFamilies of the definition, parsed once (valid until the
    // definition changes).
    const std::vector<HatchFamily>& families() const { return parsed.of(definition); }
};

// Index of the object with the given name, compared without case; -1 if none.
template <class T>
int indexByName(const std::vector<T>& table, const QString& name)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

template <class T>
int indexById(const std::vector<T>& table, int id)
{
    for (std::size_t i = 0; i < table.size(); ++i)
        if (table[i].id == id)
            return static_cast<int>(i);
    return -1;
}

}  // namespace cad
