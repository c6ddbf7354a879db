#include "platform/cad/DxfLeftOut.h"

#include <array>

namespace cad {

bool DxfLeftOut::drawnKind(std::string_view kind)
{
    static constexpr std::array<std::string_view, 25> kDrawn = {
        "LINE",   "POINT",  "CIRCLE", "ARC",   "ELLIPSE", "LWPOLYLINE", "POLYLINE", "VERTEX", "SEQEND",
        "3DFACE", "SPLINE", "TEXT",   "MTEXT", "INSERT",  "ATTRIB",     "ATTDEF",   "HATCH",  "DIMENSION",
        "SOLID",  "TRACE",  "LEADER", "BLOCK", "ENDBLK",  "SECTION",    "ENDSEC"};
    for (std::string_view k : kDrawn)
        if (k == kind)
            return true;
    return false;
}

void DxfLeftOut::open(std::string_view kind, Place where)
{
    close();
    open_ = true;
    paper_ = where == Place::PaperBlock;
    where_ = where;
    kind_.assign(kind);
}

void DxfLeftOut::close()
{
    if (!open_)
        return;
    open_ = false;
    // Inside a block definition the group says nothing: the block is drawn
    // where it is inserted.
    const bool paper = where_ == Place::PaperBlock || (where_ == Place::Entities && paper_);
    if (paper && kind_ != "SEQEND" && kind_ != "VERTEX") {
        ++inPaper_;
        return;
    }
    // A definition of an attribute shows only in the model space itself.
    if (drawnKind(kind_) && !(kind_ == "ATTDEF" && where_ == Place::Entities))
        return;
    ++otherCount_;
    // Names are the file's: only so many are kept apart.
    auto it = others_.find(kind_);
    if (it == others_.end() && others_.size() >= 16)
        it = others_.try_emplace(std::string("...")).first;
    else if (it == others_.end())
        it = others_.try_emplace(kind_.empty() ? std::string("?") : kind_).first;
    ++it->second;
}

QString DxfLeftOut::otherKinds() const
{
    QString out;
    for (const auto& [kind, n] : others_) {
        if (!out.isEmpty())
            out += QStringLiteral(", ");
        out += QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())).left(40) + QLatin1Char(' ')
               + QString::number(n);
    }
    return out;
}

}  // namespace cad
