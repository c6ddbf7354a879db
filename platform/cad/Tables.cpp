/*
 * Decides whether a layer is drawn on a medium, fills a new dimension style with its starting
 * values, and parses hatch definitions into line families. ParsedFamilies keeps the last text with
 * its parsed result, so asking again for the same definition costs no parse. Its mutex guards that
 * pair, during copying too.
 */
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
    // Values not set below stay 0.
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

std::vector<HatchFamily> parseHatchFamilies(const QString& definition, bool* cut)
{
    std::vector<HatchFamily> out;
    if (cut)
        *cut = false;
    std::vector<double> n;
    for (QStringView fam : QStringView(definition).tokenize(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        n.clear();
        bool allOk = true;
        for (QStringView s : fam.tokenize(QLatin1Char(','))) {
            // Tested before the number is read, so a family with exactly the most dashes is not
            // reported as cut.
            if (n.size() == 5 + kMaxPatternDashes) {
                if (cut)
                    *cut = true;
                break;
            }
            bool ok = false;
            n.push_back(s.trimmed().toDouble(&ok));
            allOk = allOk && ok;
            if (!ok)
                break;
        }
        // A bad or short family is dropped whole and the rest go on: "45,0,0,0,3;x;0,0,0,0,1,2,-1"
        // gives two families, the second with dashes 2 and -1.
        if (!allOk || n.size() < 5)
            continue;
        if (out.size() == kMaxPatternLines) {
            if (cut)
                *cut = true;
            break;
        }
        HatchFamily h{n[0], {n[1], n[2]}, {n[3], n[4]}, {}};
        h.dashes.assign(n.begin() + 5, n.end());
        out.push_back(std::move(h));
    }
    return out;
}

ParsedFamilies::ParsedFamilies(const ParsedFamilies& o)
{
    std::lock_guard lock(o.m_);
    text_ = o.text_;
    families_ = o.families_;
}

ParsedFamilies& ParsedFamilies::operator=(const ParsedFamilies& o)
{
    // Without this, the lock below would take the same mutex twice.
    if (this == &o)
        return *this;
    // Takes both mutexes without deadlock when two objects are assigned to each other at once.
    std::scoped_lock lock(m_, o.m_);
    text_ = o.text_;
    families_ = o.families_;
    return *this;
}

const std::vector<HatchFamily>& ParsedFamilies::of(const QString& definition) const
{
    std::lock_guard lock(m_);
    // The text kept shares the definition's data until the definition is
    // changed: the same data is the same text, found without comparing.
    const bool same = families_ && text_.size() == definition.size()
                      && (text_.constData() == definition.constData() || text_ == definition);
    if (!same) {
        // Makes a new vector, since copies of this object may share the old one.
        families_ = std::make_shared<const std::vector<HatchFamily>>(parseHatchFamilies(definition));
        text_ = definition;
    }
    return *families_;
}

}  // namespace cad
