#include "battery/Composizione.h"

#include "core/Errors.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EntityHelpers.h"
#include "drawing/StiliQuote.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <QFileInfo>

namespace tavix::batteria {

namespace {

// Deletes the temporary documents and makes the battery drawing active again.
void Ripulisci(std::vector<int>& documenti)
{
    for (size_t i = 1; i < documenti.size(); ++i)
        if (documenti[i] > 0)
            vlDocDelete(documenti[i]);
    documenti.resize(1);
    vlDocSetActive(documenti[0]);
}

}  // namespace

void AggiungiTratteggio()
{
    vlStHatchAdd(QStringLiteral("TratteggioFitto"), QStringLiteral("45, 0, 0, 0, 2.0"));
}

void SetStileQuote()
{
    Grafica::ImpostaStileTesto();
    // "Big" twice the sizes of "Medium"; whole millimetres.
    for (const Grafica::StileQuota& s :
         {Grafica::StileQuota{"Medium", 25, 12, 15, 10, 10, 7}, Grafica::StileQuota{"Big", 50, 25, 30, 20, 20, 15}})
        Grafica::AggiungiStileQuota(s, 0);
}

QString DisegnoDelPannello(const QString& fileDati)
{
    const QString nome = QFileInfo(fileDati).fileName();
    const int punto = nome.lastIndexOf(u'.');
    if (punto <= 0)
        return QString();
    return fileDati.left(fileDati.size() - (nome.size() - punto - 1)) + QStringLiteral("tvx");
}

void Componi(VarGlob& g, std::vector<int>& documenti, cad::EngineWindow* finestra, const std::function<void()>& eventi)
{
    const int batteria = documenti.at(0);
    vlDocSetActive(batteria);
    vlSelect(1, -1);
    vlErase(-1);
    try {
        double X = 0;
        for (int i = 1; i <= g.Quadri.size(); ++i) {
            const DatiPannello& p = g.Quadri[i];
            const QString disegno = DisegnoDelPannello(p.FileDati);
            if (!disegno.isEmpty()) {
                const int doc = vlFileNew(finestra, QString());
                if (doc > 0) {
                    documenti.push_back(doc);
                    AggiungiTratteggio();
                    if (Grafica::CaricaFileGrafico(disegno)) {
                        Grafica::EsplodeTuttiIBlocchi();
                        Grafica::SelezionaPerLayer(QStringLiteral("0"));
                        Grafica::SelezionaPerLayer(QStringLiteral("Panel"));
                        vlCbCopy();
                        eventi();
                        vlDocSetActive(batteria);
                        vlCbPaste(X, 0);
                        eventi();
                    }
                }
            }
            // A panel left out keeps its place: the next ones stand where they belong.
            X += p.Lpann;
        }
    } catch (...) {
        Ripulisci(documenti);
        throw;
    }
    Ripulisci(documenti);
    eventi();

    vlSelect(0, -1);
    Grafica::SetLayActiveByName(QStringLiteral("0"));
    if (g.Quadri.size() > 0)
        vlAddDimVer(0, 0, 0, g.Quadri[1].Hpann, kQuotaAltezzaX);
    double X = 0;
    for (int i = 1; i <= g.Quadri.size(); ++i) {
        const double L = g.Quadri[i].Lpann;
        vlAddDimHor(X, 0, X + L, 0, kQuoteLarghezzaY);
        X += L;
    }
    vlUpdate();
    vlRedraw();
    eventi();
    vlExecute(cad::cmd::ZoomAll);
    // What the program built is where undo stops: an undo never silently erases it.
    vlUndoClear();
    g.Modificato = true;
}

}  // namespace tavix::batteria
