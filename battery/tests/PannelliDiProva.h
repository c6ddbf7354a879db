#pragma once
// Saved panels for the battery's tests and benchmark, drawn the way the
// panel window leaves them: the outline block, zone lines on "Panel",
// cut-outs and the handle on "0", texts on "Text" and "Proprieta", a
// dimension on "Dimensions"; written by the bridge's own SalvaDisegno with
// the companion data file beside the drawing.

#include "core/VarGlob.h"
#include "drawing/DocumentoPannello.h"
#include "drawing/DrawingFiles.h"
#include "platform/cad/vl.h"

#include <QPointF>
#include <QString>

namespace tavix::batteria::test {

// The lower-left corner of the outline for each of the six origins.
inline QPointF AngoloOrigine(int origine, double L, double H)
{
    const double ox[6] = {0, L / 2, L, 0, L / 2, L};
    const double oy[6] = {0, 0, 0, H, H, H};
    return QPointF(-ox[origine], -oy[origine]);
}

struct Pannello {
    QString nome;  // the file name chosen, without folder and suffix
    int tipo = 1;
    double L = 600, H = 2000;
    int origine = 0;
    QString rif, descr;
    int maschere = 1;  // cut-out inserts on "0"
    QString cartella;  // where it is saved
};

// Draws and saves a panel in a document of its own, saved as
// cartella/nome + "_PO.tvx"; gives the drawing's path ("" when not saved).
// The active document is the caller's again afterwards.
inline QString SalvaPannello(const Pannello& p)
{
    const int prima = vlDocGetActive();
    const int doc = vlFileNew(nullptr, QString());
    const int l0 = vlLayerIndex(QStringLiteral("0"), 0);
    const int panel = vlLayerAdd(QStringLiteral("Panel"), 0.5, 0, 0);
    const int proprieta = vlLayerAdd(QStringLiteral("Proprieta"), 0.25, 0, 0);
    const int text = vlLayerAdd(QStringLiteral("Text"), 0.25, 0, 0);
    const int dims = vlLayerAdd(QStringLiteral("Dimensions"), 0.25, 0, 0);
    const QPointF o = AngoloOrigine(p.origine, p.L, p.H);
    vlLayerActive(l0);
    vlBlockBegin();
    vlAddLine(0, 0, p.L, 0);
    vlAddLine(p.L, 0, p.L, p.H);
    vlAddLine(p.L, p.H, 0, p.H);
    vlAddLine(0, p.H, 0, 0);
    const int outline = vlBlockAdd(QStringLiteral("Pannello_%1").arg(p.tipo), 0, 0);
    vlBlockBegin();
    vlAddRect(0, 0, 40, 20, 0, 0);
    const int mask = vlBlockAdd(QStringLiteral("Mask_10001"), 0, 0);
    vlBlockBegin();
    vlAddLine(0, 0, 0, 120);
    const int maniglia = vlBlockAdd(QStringLiteral("Maniglia"), 0, 0);
    vlAddBlockIns(outline, o.x(), o.y(), 0, 1, 1);
    vlAddBlockIns(maniglia, o.x() + p.L - 30, o.y() + p.H / 2, 0, 1, 1);
    for (int i = 0; i < p.maschere; ++i)
        vlAddBlockIns(mask, o.x() + 100 + (i % 8) * 50, o.y() + 200 + (i / 8) * 40, 0, 1, 1);
    vlLayerActive(panel);
    vlAddLine(o.x() + 50, o.y() + 40, o.x() + p.L - 50, o.y() + 40);
    vlAddLine(o.x() + 50, o.y() + p.H - 40, o.x() + p.L - 50, o.y() + p.H - 40);
    vlLayerActive(proprieta);
    vlAddText(o.x() - 300, o.y() - 300, QStringLiteral("Pannello %1 x %2").arg(p.L).arg(p.H));
    vlLayerActive(text);
    vlAddText(o.x() + p.L + 200, o.y() + p.H + 200, QStringLiteral("Nota"));
    vlLayerActive(dims);
    vlAddDimHor(o.x(), o.y(), o.x() + p.L, o.y(), o.y() - 120);
    vlLayerActive(l0);

    Grafica::DocumentoPannello d;
    d.hDwg = doc;
    d.Lavoro.RifZebo = p.rif;
    d.IDpann = p.tipo;
    d.Lpann = p.L;
    d.Hpann = p.H;
    d.Larmadio = p.L;
    d.Harmadio = p.H;
    d.Origine = p.origine;
    d.OrigineX = -o.x();
    d.OrigineY = -o.y();
    d.DescrPannello = p.descr.isEmpty() ? QStringLiteral("Porta %1 x %2").arg(p.L).arg(p.H) : p.descr;
    d.Zona.X1 = o.x() + 50;
    d.Zona.X2 = o.x() + p.L - 50;
    d.Zona.Y1 = o.y() + 40;
    d.Zona.Y2 = o.y() + p.H - 40;
    d.SuffissoFile = QStringLiteral("_PO");
    d.NomeFile = p.cartella + u'/' + p.nome + QStringLiteral("_PO.tvx");
    const bool salvato = Grafica::SalvaDisegno(d);
    const QString nome = d.NomeFile;
    vlDocDelete(doc);
    vlDocSetActive(prima);
    return salvato ? nome : QString();
}

}  // namespace tavix::batteria::test
