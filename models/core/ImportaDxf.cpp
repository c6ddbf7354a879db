#include "models/core/ImportaDxf.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EntityHelpers.h"
#include "drawing/LineStyles.h"
#include "host/MessageBoxes.h"
#include "models/core/DocumentoModello.h"
#include "models/core/FinestraModelli.h"
#include "models/core/SalvaModello.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

namespace tavix::modelli {

namespace {

// The deepest nesting of blocks the engine keeps: one explode pass opens
// one level, so this many passes leave no insert.
constexpr int kProfonditaBlocchi = 16;

// The generated outline's layer colour, as the editor's document has it.
constexpr unsigned kColoreGenerati = 0x80FF0000u;

int insertiPagina()
{
    int n = 0;
    for (int ent : Grafica::EntitaPagina())
        if (Grafica::TipoEnt(ent) == Grafica::tipo::Blocco)
            ++n;
    return n;
}

QString scegliFile(QWidget* parent)
{
    ui::OpenFileRequest r;
    r.title = Mess(71);
    r.folder = Glob().PathProgetti;
    r.filter = QStringLiteral("Files DXF (*.dxf *.DXF)");
    r.defaultSuffix = QStringLiteral("dxf");
    return ui::ChooseOpenFile(parent, r);
}

// The loaded file's document made into the editor's: line styles, the
// window's dimension styles, the outline page and its generated layer.
void preparaDocumento(DocumentoModello& documento, const std::function<void()>& stiliQuote)
{
    const Grafica::SulDocumento attivo(documento);
    Grafica::PreparaStiliLinee(documento.StiliLinee);
    Grafica::CaricaStiliLinee(documento.StiliLinee);
    if (stiliQuote)
        stiliQuote();
    vlPageAdd(QString(), 0, 1, 0, 0);
    const int primo = vlLayerIndex(QString(), 0);
    vlLayerAdd(QStringLiteral("ModelliGenerati"), vlPropGetDbl(cad::prop::LayerWidth, primo),
               static_cast<int>(kColoreGenerati), 0);
}

// Everything of page 0 exploded to its parts and moved onto page 1, on
// layer "0", which is left visible and unlocked: the file's own state of
// "0" would otherwise hide or lock the whole model.
void raccogliSuProfilo(DocumentoModello& documento)
{
    const Grafica::SulDocumento attivo(documento);
    vlPageActive(0, 0);
    for (int passo = 0; passo < kProfonditaBlocchi && insertiPagina() > 0; ++passo)
        Grafica::EsplodeTuttiIBlocchi();
    Grafica::SpostaEntitaSuPag(1);
    vlPageActive(0, 1);
    Grafica::CambiaLayerEntita(QStringLiteral("0"));
    Grafica::SetLayActiveByName(QStringLiteral("0"));
    const int zero = vlLayerIndex(QStringLiteral("0"), 0);
    vlPropPutInt(cad::prop::LayerVisible, zero, 1);
    vlPropPutInt(cad::prop::LayerLocked, zero, 0);
    Grafica::SetStlineaDefault(documento.StiliLinee);
    Grafica::CancellaStliliNonDaDB(documento.StiliLinee);
}

}  // namespace

void mnuFiImport_Click(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent,
                       const std::function<void()>& stiliQuote)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        if (!ModificheSalvate(documento, finestra, parent))
            return;

        // The page option shows the active page: from the figures page,
        // selecting the outline page runs the page switch; from the outline
        // page it is selected already and nothing runs.
        const bool daFigure = vlPageIndex(QString(), 0) == 0;
        const QString path = scegliFile(parent);
        if (path.isEmpty())
            return;
        Grafica::EsitoCaricamento letto;
        {
            Grafica::Disegnando sospese(documento);
            letto = Grafica::CaricaFileDxf(path);
        }
        if (!letto) {
            const Grafica::Fallo& f = letto.fallo;
            QString testo = Mess(20201) + u'\n' + path;
            if (!f.motivo.isEmpty())
                testo += u'\n' + f.motivo;
            ui::MsgBox(parent, QMessageBox::Critical, testo);
            return;
        }
        if (!letto.nota.isEmpty())
            ui::MsgBox(parent, QMessageBox::Warning, letto.nota);

        documento.DescrCorrente = path;
        documento.modelloMostrato = false;
        if (finestra)
            finestra->impostaTitolo(Mess(46) + QLatin1Char(':') + path);
        {
            Grafica::Disegnando sospese(documento);
            documento.Primitive.clear();
            preparaDocumento(documento, stiliQuote);
            raccogliSuProfilo(documento);
        }
        if (finestra) {
            finestra->abilitaComandi(false, false);
            if (daFigure)
                finestra->selezionaPaginaProfilo();
            else
                finestra->mostraPaginaAttiva();
        }
        vlPropPutInt(cad::prop::GridShow, documento.hDwg, 1);
        documento.Modificato = true;
        // The import is no step to undo: undoing it would bring the file's
        // inserts back onto the figures page.
        vlUndoClear();
        vlExecute(cad::cmd::ZoomAll);
    } catch (const Failure& e) {
        documento.SospendiModifiche = false;
        ShowFailure(QStringLiteral("frmModello.mnuFiImport_Click"), e);
    }
}

}  // namespace tavix::modelli
