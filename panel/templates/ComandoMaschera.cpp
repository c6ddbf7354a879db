/*
 * Runs the template command from the click to the inserted copies: model dialog, search for or
 * build of the block, placement dialog, insertion. The handler given to a window keeps a named
 * child object in it and forwards each click to the ComandoMaschera inside, so the last choice
 * follows the window. Both dialogs are reached through an interface, with the own implementation
 * used when none is installed. A choice structure carries values into each dialog and back out.
 */
#include "panel/templates/ComandoMaschera.h"

#include "core/Seams.h"
#include "drawing/move/ErroreCorrente.h"
#include "panel/templates/MaschereDisegno.h"
#include "panel/templates/Posizionamento.h"
#include "panel/templates/frmCaricaModello.h"
#include "panel/templates/frmInsMaschera.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <QLabel>
#include <QWidget>

namespace tavix::panel {

namespace {

// Wraps the two forms: the inputs are copied into the form, and the results are copied back only
// after Ok, so a cancelled dialog leaves the caller's structure unchanged.
class DialoghiVeri : public DialoghiMaschera {
public:
    bool scegliModello(QWidget* parent, SceltaModello& s) override
    {
        frmCaricaModello f(parent);
        f.Marca = s.Marca;
        f.IndModello = s.IndModello;
        f.exec();
        if (!f.Ok)
            return false;
        s.Marca = f.Marca;
        s.IndModello = f.IndModello;
        s.Descr = f.Descr;
        return true;
    }

    bool posiziona(QWidget* parent, const QString& descr, const Grafica::DocumentoPannello& documento, int iMask,
                   PosizioneMaschere& p) override
    {
        frmInsMaschera f(parent);
        f.Ncopie = p.Ncopie;
        f.lblMask->setText(descr);
        // An index outside the list gives an empty record here, not an access beyond its end.
        f.box = MascheraDi(documento.Maschere, iMask);
        f.zona = documento.Zona;
        f.exec();
        if (!f.Ok)
            return false;
        p.Ncopie = f.Ncopie;
        p.X = f.X;
        p.Y = f.Y;
        p.dx = f.dx;
        p.dy = f.dy;
        p.Angolo = f.Angolo;
        return true;
    }
};

// A static inside the function is built at the first call, so installing dialogs does not depend
// on the order in which globals are initialised.
Seam<DialoghiMaschera*>& DialoghiInstallati()
{
    static Seam<DialoghiMaschera*> dialoghi;
    return dialoghi;
}

DialoghiMaschera& Dialoghi()
{
    return InstalledOrOwn<DialoghiVeri>(DialoghiInstallati());
}

// The last choice of one panel window, a child of the window.
class SceltaDellaFinestra : public QObject {
public:
    // The window is the QObject parent and deletes this object with itself; the name is what the
    // handler searches for.
    explicit SceltaDellaFinestra(QObject* finestra) : QObject(finestra) { setObjectName(kNome); }
    static constexpr const char* kNome = "tavix_ComandoMaschera";
    ComandoMaschera comando;
};

}  // namespace

std::function<void(QWidget* parent, Grafica::DocumentoPannello& documento)> ComandoMascheraDellaFinestra()
{
    return [](QWidget* parent, Grafica::DocumentoPannello& documento) {
        // Shared by the calls that come without a window, which therefore have one last choice in
        // common.
        static ComandoMaschera senzaFinestra;
        SceltaDellaFinestra* s = nullptr;
        if (parent) {
            // The class has no Q_OBJECT, so qobject_cast cannot tell it from a plain QObject; the
            // name narrows the children down and dynamic_cast confirms the type.
            for (QObject* c : parent->children())
                if (c->objectName() == QLatin1String(SceltaDellaFinestra::kNome))
                    s = dynamic_cast<SceltaDellaFinestra*>(c);
            if (!s)
                s = new SceltaDellaFinestra(parent);
        }
        (s ? s->comando : senzaFinestra).cmdMaschera_Click(parent, documento);
    };
}

void SetDialoghiMaschera(DialoghiMaschera* dialoghi)
{
    DialoghiInstallati().install(dialoghi);
}

int InserisciCopie(int indBlocco, const PosizioneMaschere& p)
{
    const int layer0 = vlLayerIndex(QStringLiteral("0"), 0);
    int n = 0;
    // With X 100, dx 50 and three copies the x positions are 100, 150 and 200. A refused insertion
    // is skipped without shifting the others, and is not counted.
    for (int i = 1; i <= p.Ncopie; ++i) {
        const int h =
            vlAddBlockIns(indBlocco, PosizioneCopia(p.X, p.dx, i), PosizioneCopia(p.Y, p.dy, i), p.Angolo, 1.0, 1.0);
        if (h < 0)
            continue;
        ++n;
        if (layer0 >= 0)
            vlPropPutInt(cad::prop::EntLayer, h, layer0);
    }
    vlUpdate();
    return n;
}

void ComandoMaschera::cmdMaschera_Click(QWidget* parent, Grafica::DocumentoPannello& documento)
{
    // Declared outside the try block, so it lasts through the error handling and the final redraw.
    const Grafica::SulDocumento attivo(documento);
    // Becomes true just before the placement dialog opens. Earlier returns and errors leave the
    // document's modified flag alone, while an error during placement still sets it.
    bool posizionamento = false;
    try {
        SceltaModello scelta;
        scelta.Marca = Marca;
        scelta.IndModello = IndModello;
        if (!Dialoghi().scegliModello(parent, scelta))
            return;
        // One placement, its block included, is one undo step of its own.
        const vlUndoStep passo;
        // The choice is remembered before the block is built, so the next click proposes this
        // model even if the build fails or the placement is cancelled.
        Marca = scelta.Marca;
        IndModello = scelta.IndModello;
        const QString nome = NomeMaschera(IndModello);
        int blocco = CercaBlocco(nome);
        if (blocco < 0) {
            CreaBlocco(documento, nome, IndModello, blocco);
            // CreaBlocco reports its own errors, and a model without rows also ends here, so there
            // is nothing to place.
            if (blocco < 0)
                return;
        } else if (PrimaMaschera(documento.Maschere, IndModello) == 0) {
            // A drawing read from a file: the block is there, its record not yet.
            AccodaMascheraDaBlocco(documento.Maschere, blocco, IndModello);
        }
        vlRedraw();
        posizionamento = true;
        PosizioneMaschere p;
        p.Ncopie = 1;
        // The record is looked up again because either branch above may just have appended it.
        if (Dialoghi().posiziona(parent, scelta.Descr, documento, PrimaMaschera(documento.Maschere, IndModello), p))
            InserisciCopie(blocco, p);
    } catch (...) {
        Grafica::SegnalaErroreCorrente(QStringLiteral("frmMain.cmdMaschera_Click"));
    }
    if (posizionamento) {
        vlRedraw();
        documento.Modificato = true;
    }
}

}  // namespace tavix::panel
