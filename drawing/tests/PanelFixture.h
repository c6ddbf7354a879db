#pragma once
// A small panel drawing in the active document: the layers and blocks the
// panel window uses, the outline insert, zone lines, the property text, a
// cut-out template insert, the two handles, a line, a text and a dimension.
// The usable zone is 50..550 by 40..760 on a 600 x 800 panel: the panel
// document given gets it, with the template's record.

#include "drawing/DocumentoPannello.h"
#include "platform/cad/vl.h"

namespace tavix::test {

struct PanelDrawing {
    int layer0 = 0, panel = -1, proprieta = -1, text = -1, dimensions = -1;
    int outline = -1, zoneLine = -1, propertyText = -1, mask = -1, maniglia = -1, manigliaCasse = -1;
    int line = -1, userText = -1, dimension = -1;

    static int Block(const QString& name, double w, double h)
    {
        vlBlockBegin();
        vlAddLine(0, 0, w, 0);
        vlAddLine(w, 0, w, h);
        vlAddLine(w, h, 0, h);
        vlAddLine(0, h, 0, 0);
        return vlBlockAdd(name, 0, 0);
    }

    explicit PanelDrawing(Grafica::DocumentoPannello& d)
    {
        layer0 = vlLayerIndex(QStringLiteral("0"), 0);
        panel = vlLayerAdd(QStringLiteral("Panel"), 0.5, 0, 0);
        proprieta = vlLayerAdd(QStringLiteral("Proprieta"), 0.25, 0, 0);
        text = vlLayerAdd(QStringLiteral("Text"), 0.25, 0, 0);
        dimensions = vlLayerAdd(QStringLiteral("Dimensions"), 0.25, 0, 0);
        vlLayerActive(layer0);
        const int bOutline = Block(QStringLiteral("Pannello_3"), 600, 800);
        const int bMask = Block(QStringLiteral("Mask_10001"), 30, 10);
        const int bManiglia = Block(QStringLiteral("Maniglia"), 20, 120);
        const int bCasse = Block(QStringLiteral("ManigliaCasse"), 20, 60);
        outline = vlAddBlockIns(bOutline, 0, 0, 0, 1, 1);
        mask = vlAddBlockIns(bMask, 100, 50, 0, 1, 1);
        maniglia = vlAddBlockIns(bManiglia, 560, 300, 0, 1, 1);
        manigliaCasse = vlAddBlockIns(bCasse, 300, 700, 0, 1, 1);
        line = vlAddLine(200, 200, 300, 250);
        vlLayerActive(panel);
        zoneLine = vlAddLine(50, 40, 550, 40);
        vlLayerActive(proprieta);
        propertyText = vlAddText(10, 10, QStringLiteral("Pannello 600 x 800"));
        vlLayerActive(text);
        userText = vlAddText(100, 400, QStringLiteral("Note"));
        vlLayerActive(dimensions);
        dimension = vlAddDimHor(0, 0, 600, 0, -30);
        vlLayerActive(layer0);

        d.Maschere.resize(1);
        d.Maschere[1].NomeBlocco = QStringLiteral("Mask_10001");
        d.Maschere[1].IndBlocco = bMask;
        d.Maschere[1].IndModello = 10001;
        d.Maschere[1].Xmax = 30;
        d.Maschere[1].Ymax = 10;
        d.Lpann = 600;
        d.Hpann = 800;
        d.Zona.X1 = 50;
        d.Zona.X2 = 550;
        d.Zona.Y1 = 40;
        d.Zona.Y2 = 760;
    }
};

}  // namespace tavix::test
