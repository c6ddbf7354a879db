// The header and the tables of a DXF file: the variables the import uses,
// layers, line types, text and dimension styles, block records.

#include "platform/cad/Codes.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/EngineTexts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

namespace cad::dxf {

// Settings of a DXF file are gathered in two passes. The scanner's methods take raw groups and
// note in its result what the import needs beside dxflib's callbacks: dimension style values,
// layers that are not printed, block names by handle. The importer's constructor then takes over
// part of that result and seeds the drawing with default entries, and the callbacks add to these
// or change them. Names are matched in upper case in both passes. Layers and line styles are made
// on first mention, so a record may come before or after its first use. Colours end up in one
// packed form.
DrawingUnit drawingUnit(int insUnits)
{
    using namespace text;
    // Indexed by the $INSUNITS value, with the length of one unit in millimetres first. A length
    // of 0 means no conversion: standardPattern then counts the unit as 1 mm, which also suits
    // entry 4, millimetres.
    static const DrawingUnit units[] = {{0, 0},
                                        {25.4, UnitInches},
                                        {304.8, UnitFeet},
                                        {1609344, UnitMiles},
                                        {0, 0},
                                        {10, UnitCentimetres},
                                        {1000, UnitMetres},
                                        {1e6, UnitKilometres},
                                        {2.54e-5, UnitMicroinches},
                                        {0.0254, UnitMils},
                                        {914.4, UnitYards},
                                        {1e-7, UnitAngstroms},
                                        {1e-6, UnitNanometres},
                                        {1e-3, UnitMicrons},
                                        {100, UnitDecimetres},
                                        {1e4, UnitDecametres},
                                        {1e5, UnitHectometres}};
    // Values outside the table, such as -1 or 17, are treated like a drawing without units.
    if (insUnits < 0 || insUnits >= static_cast<int>(std::size(units)))
        return {0, 0};
    return units[insUnits];
}

// The group after a section end inside the header: with the variables
// going on after it (a group 9), the header goes on too; else the
// header's end is written now.
void Scanner::afterHeaderEnd(int code)
{
    headerEnded_ = false;
    if (code == 9) {
        ++sections_;
    } else {
        write(0, "ENDSEC");
        inHeader_ = false;
    }
}

// A group of a dimension style of the tables: the values the layout of
// a dimension without a stored drawing uses.
void Scanner::dimStyleGroup(DimVars& v, int code, const char* vb, const char* ve)
{
    if (code == 2) {
        v.name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb)).toUpper();
        return;
    }
    double x = 0;
    // A value that can't be read, is negative or is not a number counts as 0, so an arrow size of
    // -2.5 gives 0. The comparison relies on the order of the Real values, the usable results
    // coming first.
    const bool real = readReal(vb, ve, x) <= Real::Converted && x >= 0;
    switch (code) {
    case 40: v.scale = real ? x : 0; break;
    case 41: v.arrow = real ? x : 0; break;
    case 42: v.extOffset = real ? x : 0; break;
    case 44: v.extExtension = real ? x : 0; break;
    case 140: v.text = real ? x : 0; break;
    case 142: v.tick = real ? x : 0; break;
    case 144: v.factor = real ? x : 0; break;
    case 147: v.gap = real ? x : 0; break;
    // Out-of-range counts are pulled to the nearest limit: 40 becomes 12 and -7 becomes -1.
    case 271: v.decimals = std::clamp(dxfInteger(vb, ve), -1, 12); break;
    case 78: v.zeros = std::clamp(dxfInteger(vb, ve), -1, 15); break;
    case 179: v.angleDecimals = std::clamp(dxfInteger(vb, ve), -1, 12); break;
    case 173: v.separateArrows = dxfInteger(vb, ve) != 0; break;
    case 342:
    case 343: {
        // Handles are hexadecimal text. Upper case makes them comparable with the block record
        // handles, which blockRecordGroup stores the same way.
        std::string h(vb, ve);
        std::transform(h.begin(), h.end(), h.begin(), [](unsigned char c) { return std::toupper(c); });
        (code == 342 ? v.arrowHandle : v.firstArrowHandle) = std::move(h);
        v.namesArrow = true;
        break;
    }
    // These groups give the arrow's block by name, where 342 and 343 give it by handle. Both kinds
    // set the same flag.
    case 5:
    case 6:
        (code == 5 ? v.arrowName : v.firstArrowName) = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb));
        v.namesArrow = true;
        break;
    default: break;
    }
}

// A layer of the tables: its name and whether it is printed.
void Scanner::layerGroup(int code, const char* vb, const char* ve)
{
    // Upper case here matches the lookup in addLayer, which asks with the upper-case name.
    if (code == 2)
        layer_.name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb)).toUpper();
    else if (code == 290)
        layer_.plotted = dxfInteger(vb, ve) != 0;
}

// The end of a table's entry: a layer not printed is noted.
void Scanner::finishLayer()
{
    if (entity_ == "LAYER" && !layer_.plotted && !layer_.name.isEmpty() && r_.unplotted.size() < 100'000)
        r_.unplotted.insert(layer_.name);
    // Reset whatever the entry was, so that a layer without a group 290 doesn't inherit the plot
    // flag of the one before.
    layer_ = LayerEntry{};
}

// A block record of the tables: its handle and name, whichever comes
// first.
void Scanner::blockRecordGroup(int code, const char* vb, const char* ve)
{
    // Every code but 5 is taken as the name, so the caller must pass only handle and name groups.
    if (code == 5) {
        record_.handle.assign(vb, ve);
        std::transform(record_.handle.begin(), record_.handle.end(), record_.handle.begin(),
                       [](unsigned char c) { return std::toupper(c); });
    } else {
        record_.name = QString::fromUtf8(vb, static_cast<qsizetype>(ve - vb));
        record_.named = true;
    }
    // Tested after both groups, which makes their order irrelevant. The separate flag lets an
    // empty name count as given, and the size limit bounds the memory a huge file can take.
    if (!record_.handle.empty() && record_.named && r_.blockRecords.size() < 1'000'000)
        r_.blockRecords[record_.handle] = record_.name;
}

// The moves strip these members from the scan's result, so the caller must not read them
// afterwards. The entries seeded below must stay first in their lists: lineStyleFor falls back to
// the front line style, and the header variables are written to the front dimension style.
Importer::Importer(const DxfLimits& lim, ScanResult& sc)
    : fileDimStyles(std::move(sc.dimStyles)), lim_(lim), fast_(std::move(sc.fast)), names_(std::move(sc.names)),
      hatches_(std::move(sc.hatches)), mtexts_(std::move(sc.mtexts)), invisible_(std::move(sc.invisible)),
      unplotted_(std::move(sc.unplotted))
{
    s.pages = {Page{}};
    Layer zero;
    zero.id = s.nextId++;
    zero.name = QStringLiteral("0");
    zero.colour = aciColour(7);
    s.layers.push_back(zero);
    // Registered under its key so that the file's own record of layer 0 changes this layer and
    // doesn't add a second one.
    layers_[QStringLiteral("0")] = zero.id;
    LineStyle cont;
    cont.id = s.nextId++;
    cont.name = QStringLiteral("Continuous");
    s.lineStyles.push_back(cont);
    TextStyle t;
    t.id = s.nextId++;
    t.name = QStringLiteral("Standard");
    s.textStyles.push_back(t);
    DimStyle d;
    d.id = s.nextId++;
    d.name = QStringLiteral("Standard");
    s.dimStyles.push_back(d);
    // The file's own dimension styles, "Standard" being the header's.
    for (const DimVars& v : fileDimStyles) {
        // The scan stores these names in upper case, hence the plain comparison. Of several styles
        // with one name the first gets the entry.
        if (v.name.isEmpty() || v.name == QLatin1String("STANDARD") || dimStyleIds_.count(v.name))
            continue;
        DimStyle f;
        f.id = s.nextId++;
        f.name = v.name;
        s.dimStyles.push_back(f);
        dimStyleIds_[v.name] = f.id;
    }
}

void Importer::addLayer(const DL_LayerData& d)
{
    flush();
    const QString name = decode(d.name);
    if (name.isEmpty())
        return;
    const DL_Attributes a = getAttributes();
    Layer* l = layerNamed(name);
    const int aci = a.getColor();
    // A negative colour number means the layer is switched off, and flag bit 1 means it is frozen;
    // either one hides it.
    l->visible = aci >= 0 && !(d.flags & 1);
    l->locked = (d.flags & 4) != 0;
    l->plot = unplotted_.count(name.toUpper()) == 0;
    // A true colour wins over the colour number. Otherwise the sign is dropped, so -3 gives a
    // hidden layer of colour 3, while 0 and numbers above 255 become 7.
    l->colour = a.getColor24() >= 0 ? rgb(a.getColor24())
                                    : aciColour(std::abs(aci) == 0 || std::abs(aci) > 255 ? 7 : std::abs(aci));
    // Widths come in hundredths of a millimetre, 25 being 0.25 mm. Zero and the negative special
    // values leave the layer's default.
    if (a.getWidth() > 0)
        l->width = a.getWidth() / 100.0;
    // No layer has the id -1, so a layer whose own line type is empty or BYLAYER gets Continuous
    // and can't refer to itself.
    layerLineType_[l->id] = lineStyleFor(a.getLinetype(), -1);
}

// dxflib reports the dashes of a line type before the line type itself.
void Importer::addLinetype(const DL_LinetypeData& d)
{
    flush();
    std::vector<double> dashes;
    // The swap empties the collected dashes before the early returns below, so those of a skipped
    // line type can't leak into the next one.
    dashes.swap(dashes_);
    const QString name = decode(d.name);
    if (name.isEmpty() || isPlainLineType(name))
        return;
    // Finds the style if a layer has already mentioned it, or else makes it; the dashes are filled
    // in either way.
    const int i = indexById(s.lineStyles, lineStyleFor(d.name, -1));
    if (i < 0)
        return;
    QString desc;
    for (double x : dashes) {
        if (!desc.isEmpty())
            desc += QStringLiteral(", ");
        // Seventeen significant digits let the number be read back exactly. Dashes of 0.5 and
        // -0.25 give "0.5, -0.25".
        desc += QString::number(x, 'g', 17);
    }
    s.lineStyles[static_cast<std::size_t>(i)].description = desc;
}

void Importer::addLinetypeDash(double length)
{
    if (std::isfinite(length) && dashes_.size() < 64)
        dashes_.push_back(length);
}

// A text style of the file that writes top to bottom.
void Importer::addTextStyle(const DL_StyleData& d)
{
    if ((d.flags & 4) && verticalStyles_.size() < 4096)
        verticalStyles_.insert(decode(d.name).toUpper());
}

void Importer::setVariableInt(const std::string& key, int value, int)
{
    if (key == "$INSUNITS") {
        insUnits = value;
        unitMillimetres = drawingUnit(value).mm;
    }
    DimStyle& d = s.dimStyles.front();
    if (key == "$PDMODE")
        s.points.mode = value;
    if (key == "$DIMZIN")
        d.set(prop::DimZeroSuppression, value);
    if (key == "$DIMDEC") {
        d.set(prop::DimDecimals, value);
        d.set(prop::DimRounding, 0);  // the file's own rounding, if any, comes as $DIMRND
    }
    // Stored one higher than in the file: 0 decimals becomes 1 and 2 becomes 3. A negative value
    // leaves the property unset here.
    if (key == "$DIMADEC" && value >= 0)
        d.set(prop::DimAngleDecimals, value + 1);
}

// The arrow block the header names: the kinds of end the layout draws.
void Importer::setVariableString(const std::string& key, const std::string& value, int)
{
    if (key == "$DIMBLK")
        dimVars.arrowKind = arrowKindOfBlock(decode(value));
}

void Importer::setVariableDouble(const std::string& key, double value, int)
{
    // Handled before negative values are turned away, because a negative point size is valid in
    // DXF: it is relative to the screen.
    if (key == "$PDSIZE" && std::isfinite(value) && std::fabs(value) <= kMaxCoordinate)
        s.points.size = value;
    if (!std::isfinite(value) || value < 0)
        return;
    DimStyle& d = s.dimStyles.front();
    // A text height of 0 is ignored, while the sizes in the table below may be 0.
    if (key == "$DIMTXT" && value > 0)
        dimTextHeight = dimVars.text = value;
    static const std::pair<const char*, double DimVars::*> kVars[] = {
        {"$DIMSCALE", &DimVars::scale},   {"$DIMASZ", &DimVars::arrow},        {"$DIMTSZ", &DimVars::tick},
        {"$DIMEXO", &DimVars::extOffset}, {"$DIMEXE", &DimVars::extExtension}, {"$DIMGAP", &DimVars::gap},
        {"$DIMLFAC", &DimVars::factor}};
    for (const auto& [name, var] : kVars)
        if (key == name)
            dimVars.*var = value;
    // Worked out again after each accepted value, since scale and arrow size may arrive in either
    // order.
    leaderArrow = dimVars.scaled(dimVars.arrow);
    if (key == "$DIMRND")
        d.set(prop::DimRounding, value);
}

bool Importer::isPlainLineType(const QString& n)
{
    const QString u = n.toUpper();
    return u == QLatin1String("BYLAYER") || u == QLatin1String("BYBLOCK") || u == QLatin1String("CONTINUOUS");
}

Colour Importer::rgb(int c24)
{
    const int r = (c24 >> 16) & 0xFF, g = (c24 >> 8) & 0xFF, b = c24 & 0xFF;
    // Red moves to the low byte and the top bit is set: 0xFF8000 becomes 0x800080FF.
    return 0x80000000u | static_cast<Colour>(b) << 16 | static_cast<Colour>(g) << 8 | static_cast<Colour>(r);
}

// Finds a layer regardless of case, or makes it with the spelling first met. The pointer leads
// into the layer list, so use it before another layer is added, which may move the list's storage.
Layer* Importer::layerNamed(const QString& name)
{
    const QString key = name.toUpper();
    auto it = layers_.find(key);
    if (it != layers_.end())
        return &s.layers[static_cast<std::size_t>(indexById(s.layers, it->second))];
    Layer l;
    l.id = s.nextId++;
    l.name = name;
    l.colour = aciColour(7);
    s.layers.push_back(l);
    layers_[key] = l.id;
    return &s.layers.back();
}

// The layer's id matters only for an empty or BYLAYER name, which takes that layer's line type. An
// unknown name is entered at once without dashes, and addLinetype completes it if its record
// follows.
int Importer::lineStyleFor(const std::string& raw, int layerId)
{
    const QString name = decode(raw);
    const QString u = name.toUpper();
    if (u.isEmpty() || u == QLatin1String("BYLAYER")) {
        auto it = layerLineType_.find(layerId);
        return it != layerLineType_.end() ? it->second : s.lineStyles.front().id;
    }
    if (u == QLatin1String("BYBLOCK") || u == QLatin1String("CONTINUOUS"))
        return s.lineStyles.front().id;
    const int i = indexByName(s.lineStyles, name);
    if (i >= 0)
        return s.lineStyles[static_cast<std::size_t>(i)].id;
    LineStyle l;
    l.id = s.nextId++;
    l.name = name;
    s.lineStyles.push_back(l);
    return l.id;
}

}  // namespace cad::dxf

namespace cad {

Colour aciColour(int aci)
{
    // Black stays the result for 0 and for numbers outside 1 to 255.
    int r = 0, g = 0, b = 0;
    static const int basic[10][3] = {{0, 0, 0},   {255, 0, 0},   {255, 255, 0}, {0, 255, 0},     {0, 255, 255},
                                     {0, 0, 255}, {255, 0, 255}, {0, 0, 0},     {128, 128, 128}, {192, 192, 192}};
    static const int greys[6] = {51, 91, 132, 173, 214, 255};
    if (aci >= 1 && aci <= 9) {
        r = basic[aci][0];
        g = basic[aci][1];
        b = basic[aci][2];
    } else if (aci >= 250 && aci <= 255) {
        r = g = b = greys[aci - 250];
    } else if (aci >= 10 && aci <= 249) {
        // Hue in steps of 15 degrees; five shades, each full and pale.
        static const double shade[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
        // The tens give the hue and the last digit the shade, odd digits being pale. For 30 the
        // hue is 30 degrees, hh is 0.5 and x is 0.5, giving 255, 127, 0; the pale 31 gives 255,
        // 191, 127.
        const double hue = ((aci / 10) - 1) * 15.0;
        const double v = shade[(aci % 10) / 2];
        const bool pale = aci % 2 == 1;
        const double hh = hue / 60.0;
        // The second strongest channel climbs from 0 to 1 over one 60 degree sector and falls back
        // over the next.
        const double x = 1 - std::fabs(std::fmod(hh, 2.0) - 1);
        double c[3] = {0, 0, 0};
        switch (static_cast<int>(hh)) {
        case 0:
            c[0] = 1;
            c[1] = x;
            break;
        case 1:
            c[0] = x;
            c[1] = 1;
            break;
        case 2:
            c[1] = 1;
            c[2] = x;
            break;
        case 3:
            c[1] = x;
            c[2] = 1;
            break;
        case 4:
            c[0] = x;
            c[2] = 1;
            break;
        // Sector 5, from 300 degrees; the highest hue is 345, for numbers 240 to 249.
        default:
            c[0] = 1;
            c[2] = x;
            break;
        }
        int out[3];
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<int>(255 * v * (pale ? 0.5 + 0.5 * c[i] : c[i]));
        r = out[0];
        g = out[1];
        b = out[2];
    }
    return 0x80000000u | static_cast<Colour>(b) << 16 | static_cast<Colour>(g) << 8 | static_cast<Colour>(r);
}

}  // namespace cad
