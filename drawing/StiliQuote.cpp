/*
 * Writes text and dimension styles into the active document through engine properties.
 * ImpostaStiliTestoQuote does the text style first, then the default dimension style, then one
 * added style per list entry.
 */
#include "drawing/StiliQuote.h"

#include "core/Errors.h"
#include "core/ProgramPaths.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

namespace tavix::Grafica {

void ImpostaStileTesto()
{
    const QString font = CurrentPaths().installDir + QStringLiteral("/simplex.shx");
    const int ts = vlStTextIndex(QString(), 0);
    vlPropPut(cad::prop::TextStyleFont, ts, font);
    vlPropPutInt(cad::prop::TextStyleByLines, ts, 0);
    vlPropPutInt(cad::prop::TextStyleFilled, ts, 0);
    vlStTextReload();
}

int AggiungiStileQuota(const StileQuota& s, int decimali)
{
    const int i = vlStDimAdd(QString::fromLatin1(s.nome));
    if (i < 0)
        throw Failure(1004, QStringLiteral("Stile di quota non creato: %1").arg(QLatin1String(s.nome)));
    // StileQuota declares its sizes in the order 603, 604, 610, 606, 605, 613; a brace-initialised
    // entry must follow that order, not the order of the writes here.
    vlPropPutDbl(cad::prop::DimArrowLength, i, s.v603);
    vlPropPutDbl(cad::prop::DimArrowHeight, i, s.v604);
    vlPropPutDbl(cad::prop::DimTextHeight, i, s.v610);
    vlPropPutDbl(cad::prop::DimExtExtension, i, s.v606);
    vlPropPutInt(cad::prop::DimDecimals, i, decimali);
    vlPropPutDbl(cad::prop::DimExtOffset, i, s.v605);
    vlPropPutDbl(cad::prop::DimTextGap, i, s.v613);
    return i;
}

int ImpostaStiliTestoQuote(std::initializer_list<StileQuota> stili)
{
    ImpostaStileTesto();
    const int predefinito = vlStDimIndex(QString(), 0);
    vlPropPutInt(cad::prop::DimDecimals, predefinito, 2);
    vlPropPutDbl(cad::prop::DimRounding, predefinito, 0.01);
    // AggiungiStileQuota leaves the rounding alone, so it is set here on the index it returns. If
    // it throws, the styles added before stay.
    for (const StileQuota& s : stili)
        vlPropPutDbl(cad::prop::DimRounding, AggiungiStileQuota(s, 2), 0.01);
    return predefinito;
}

}  // namespace tavix::Grafica
