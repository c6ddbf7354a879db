/*
 * Runs one fixed series of facade calls on the current drawing and returns nothing, so a caller
 * looks at the drawing itself afterwards. Styles are set up before the entities that use them, and
 * a block's geometry is gathered between its begin and its add before it is inserted. The current
 * layer carries over from call to call: a layer just added takes the entities that follow, until
 * the last call puts the starting layer back.
 */
#pragma once
// A drawing built through the facade the way the program draws a panel:
// text and dimension styles, an outline block inserted once, layers, zone
// lines, a hatched handle block, dimensions and texts.

#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

inline void drawPanel(double W = 600.1, double H = 1800.3)
{
    const int t = vlStTextIndex(QString(), 0);
    vlPropPut(cad::prop::TextStyleFont, t, QStringLiteral("/opt/tavix/simplex.shx"));
    vlPropPutInt(cad::prop::TextStyleByLines, t, 0);
    vlPropPutInt(cad::prop::TextStyleFilled, t, 0);
    vlStTextReload();
    // k scales the lengths but not the decimals or the last value: Medium gets arrows 25 long and
    // text 15 high, Big 50 and 30.
    for (const auto& [name, k] : {std::pair{QStringLiteral("Medium"), 1.0}, std::pair{QStringLiteral("Big"), 2.0}}) {
        const int s = vlStDimAdd(name);
        vlPropPutDbl(cad::prop::DimArrowLength, s, 25 * k);
        vlPropPutDbl(cad::prop::DimArrowHeight, s, 12 * k);
        vlPropPutDbl(cad::prop::DimTextHeight, s, 15 * k);
        vlPropPutDbl(cad::prop::DimExtExtension, s, 10 * k);
        vlPropPutInt(cad::prop::DimDecimals, s, 2);
        vlPropPutDbl(cad::prop::DimExtOffset, s, 10 * k);
        vlPropPutDbl(cad::prop::DimTextGap, s, 7 * k);
        vlPropPutDbl(cad::prop::DimStyleLastValue, s, 0.01);
    }
    vlStHatchAdd(QStringLiteral("TratteggioFitto"), QStringLiteral("45, 0, 0, 0, 2.0"));
    vlPropPut(cad::prop::LineStyleName, vlStLineIndex(QString(), 0), QStringLiteral("Continua"));
    const int layer0 = vlLayerIndex(QString(), 0);

    vlBlockBegin();
    vlAddLine(0, 0, W, 0);
    vlAddLine(W, 0, W, H);
    vlAddLine(W, H, 0, H);
    vlAddLine(0, H, 0, 0);
    vlAddRect(W / 2, H / 2, W - 40, H - 40, 0, 5);
    const int block = vlBlockAdd(QStringLiteral("Pannello_1"), 0, 0);
    vlAddBlockIns(block, 0, 0, 0, 1, 1);

    vlLayerAdd(QStringLiteral("Panel"), 0.5, static_cast<int>(0x80FF0000u), 0);
    vlAddLine(20.25, 20.25, W - 20.25, 20.25);
    vlAddLine(20.25, H - 20.25, W - 20.25, H - 20.25);
    vlAddLine(20.25, 20.25, 20.25, H - 20.25);
    vlAddLine(W - 20.25, 20.25, W - 20.25, H - 20.25);

    vlBlockBegin();
    const int rect = vlAddRect(30.0 / 2 + 10, H / 2, 30, 200, 0, 0);
    vlSelect(-1, rect);
    if (vlStHatchActive(vlStHatchIndex(QStringLiteral("TratteggioFitto"), 0)))
        vlAddHatch(-1, 1, 0);
    vlSelect(0, -1);
    // The base point is the centre of the handle's rectangle, which spans x 10 to 40. Inserting it
    // at x 45 therefore moves the shape 20 to the right, to 30 to 60.
    vlBlockAdd(QStringLiteral("Maniglia"), 25, H / 2);
    vlAddBlockIns(-1, 45, H / 2, 0, 1, 1);

    vlLayerAdd(QStringLiteral("Dimensions"), 0.25, 0, 0);
    vlStDimActive(vlStDimIndex(QStringLiteral("Medium"), 0));
    vlAddDimHor(0, 0, W, 0, -100);
    vlAddDimVer(W, 0, W, H, W + 100);
    vlLayerAdd(QStringLiteral("Text"), 0.25, 0, 0);
    vlSetTextParam(2, 30);
    vlSetTextParam(1, 0);
    const int txt = vlAddText(0, H + 100, QStringLiteral("Pannello 600 x 1800"));
    vlPropPutInt(cad::prop::EntColour, txt, static_cast<int>(0x800000FFu));
    vlPropPutInt(cad::prop::EntOwnColour, txt, 1);
    vlLayerActive(layer0);
}
