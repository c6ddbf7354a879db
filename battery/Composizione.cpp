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

// Deletes the temporary documents.
void Ripulisci(std::vector<int>& temporanei)
{
    for (const int doc : temporanei)
        if (doc > 0)
            vlDocDelete(doc);
    temporanei.clear();
}

// A new temporary document of finestra, listed in temporanei; what is
// active stays so. 0 when the engine could make none.
int Temporaneo(std::vector<int>& temporanei, cad::EngineWindow* finestra)
{
    const Grafica::SulDocumento resta(vlDocGetActive());
    const int doc = vlFileNew(finestra, QString());
    if (doc <= 0)
        return 0;
    temporanei.push_back(doc);
    return doc;
}

// Copies layers "0" and "Panel" of the drawing file disegno, loaded into
// the temporary document doc, to the clipboard; false when it could not be
// loaded.
bool CopiaPannello(int doc, const QString& disegno)
{
    const Grafica::SulDocumento temporaneo(doc);
    AggiungiTratteggio();
    if (!Grafica::CaricaFileGrafico(disegno))
        return false;
    Grafica::EsplodeTuttiIBlocchi();
    Grafica::SelezionaPerLayer(QStringLiteral("0"));
    Grafica::SelezionaPerLayer(QStringLiteral("Panel"));
    vlCbCopy();
    return true;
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

void SvuotaDisegno(const Batteria& b)
{
    const Grafica::SulDocumento attivo(b);
    vlSelect(1, -1);
    vlErase(-1);
    vlUndoClear();
    vlRedraw();
}

QString DisegnoDelPannello(const QString& fileDati)
{
    const QString nome = QFileInfo(fileDati).fileName();
    const int punto = nome.lastIndexOf(u'.');
    if (punto <= 0)
        return QString();
    return fileDati.left(fileDati.size() - (nome.size() - punto - 1)) + QStringLiteral("tvx");
}

void Componi(Batteria& b, std::vector<int>& temporanei, cad::EngineWindow* finestra,
             const std::function<void()>& eventi)
{
    const Grafica::SulDocumento attivo(b);
    SvuotaDisegno(b);
    try {
        double X = 0;
        for (int i = 1; i <= b.Quadri.size(); ++i) {
            const DatiPannello& p = b.Quadri[i];
            const QString disegno = DisegnoDelPannello(p.FileDati);
            if (const int doc = disegno.isEmpty() ? 0 : Temporaneo(temporanei, finestra);
                doc > 0 && CopiaPannello(doc, disegno)) {
                eventi();
                vlCbPaste(X, 0);
                eventi();
            }
            // A panel left out keeps its place: the next ones stand where they belong.
            X += p.Lpann;
        }
    } catch (...) {
        Ripulisci(temporanei);
        throw;
    }
    Ripulisci(temporanei);
    eventi();

    vlSelect(0, -1);
    Grafica::SetLayActiveByName(QStringLiteral("0"));
    if (b.Quadri.size() > 0)
        vlAddDimVer(0, 0, 0, b.Quadri[1].Hpann, kQuotaAltezzaX);
    double X = 0;
    for (int i = 1; i <= b.Quadri.size(); ++i) {
        const double L = b.Quadri[i].Lpann;
        vlAddDimHor(X, 0, X + L, 0, kQuoteLarghezzaY);
        X += L;
    }
    vlUpdate();
    vlRedraw();
    eventi();
    vlExecute(cad::cmd::ZoomAll);
    // What the program built is where undo stops: an undo never silently erases it.
    vlUndoClear();
    b.Modificato = true;
}

}  // namespace tavix::batteria
