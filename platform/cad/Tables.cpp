#include "platform/cad/Tables.h"

#include "platform/cad/Codes.h"

#include <QStringList>

namespace cad {

bool layerDrawn(const Layer& l, Medium m)
{
    const QLatin1String definitionPoints("Defpoints");
    if (!l.visible || (m == Medium::Paper && !l.plot))
        return false;
    return l.name.size() != definitionPoints.size() || l.name.compare(definitionPoints, Qt::CaseInsensitive) != 0;
}

DimStyle::DimStyle()
{
    v.fill(0.0);
    set(prop::DimArrowLength, 2.5);   // arrow length
    set(prop::DimArrowHeight, 1.0);   // arrow height
    set(prop::DimExtOffset, 1.0);     // extension-line offset
    set(prop::DimExtExtension, 1.5);  // extension-line extension
    set(prop::DimTextHeight, 2.5);    // text height
    set(prop::DimDecimals, 2);        // decimals
    set(prop::DimTextGap, 1.0);       // text gap
    set(prop::DimRounding, 0.01);     // rounding
}

std::vector<HatchFamily> HatchStyle::families() const
{
    std::vector<HatchFamily> out;
    for (const QString& fam : definition.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList f = fam.split(QLatin1Char(','));
        if (f.size() < 5)
            continue;
        std::vector<double> n;
        bool allOk = true;
        for (const QString& s : f) {
            bool ok = false;
            n.push_back(s.trimmed().toDouble(&ok));
            allOk = allOk && ok;
        }
        if (!allOk)
            continue;
        HatchFamily h{n[0], {n[1], n[2]}, {n[3], n[4]}, {}};
        h.dashes.assign(n.begin() + 5, n.end());
        out.push_back(std::move(h));
    }
    return out;
}

}  // namespace cad
