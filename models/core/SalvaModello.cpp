#include "models/core/SalvaModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/ModelliPersonali.h"
#include "core/Seams.h"
#include "core/VarGlob.h"
#include "drawing/ModelTable.h"
#include "host/MessageBoxes.h"
#include "models/core/DocumentoModello.h"
#include "models/core/FinestraModelli.h"
#include "models/core/TabelleModelli.h"
#include "models/core/frmDescModello.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <vector>

namespace tavix::modelli {

namespace {

// frmDescModello, looking models up in the document's model table.
bool dialogoPredefinito(QWidget* parent, Descrizione& d, const QString& tabella)
{
    frmDescModello f(parent);
    f.TabellaModelli = tabella;
    f.Descr = d.Descr;
    f.Marca = d.Marca;
    f.IDCorrente = d.IDCorrente;
    f.exec();
    if (!f.Ok)
        return false;
    d.Descr = f.Descr;
    d.Marca = f.Marca;
    d.ID = f.ID;
    return true;
}

Seam<DialogoDescrizione>& dialogoInstallato()
{
    static Seam<DialogoDescrizione> s;
    return s;
}

bool dialogo(QWidget* parent, Descrizione& d, const QString& tabella)
{
    const DialogoDescrizione& f = dialogoInstallato().get();
    return f ? f(parent, d) : dialogoPredefinito(parent, d, tabella);
}

std::vector<Primitiva> figureCorrenti(const DocumentoModello& documento)
{
    std::vector<Primitiva> f;
    for (int i = 1; i <= documento.Primitive.size(); ++i)
        f.push_back(documento.Primitive[i]);
    return f;
}

}  // namespace

void SetDialogoDescrizione(DialogoDescrizione d)
{
    dialogoInstallato().install(std::move(d));
}

bool SalvaModello(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent)
{
    const Grafica::SulDocumento attivo(documento);
    try {
        if (vlPageIndex(QString(), 0) != 1 && finestra)
            finestra->selezionaPaginaProfilo();

        // A model not stored yet (new, copied or imported) opens the dialog
        // empty: its description would otherwise be the copied model's, or
        // an imported file's path.
        Descrizione d;
        if (documento.IDCorrente > 0) {
            d.Descr = documento.DescrCorrente;
            d.Marca = documento.MarcaCorrente;
        }
        d.IDCorrente = documento.IDCorrente;
        if (!dialogo(parent, d, documento.TabellaModelli))
            return false;

        const QString marca = d.Marca.isEmpty() ? MarcaGenerica() : d.Marca;
        db::Database& main = DbModelli();
        db::Database* personale = Glob().DbPersonale.get();

        // Rows and drawing together, in both databases, or nothing: a user's
        // model that only the main database held would be gone at the next
        // start, whose merge takes the personal database's models.
        int id = d.ID;
        {
            db::Transaction t(main);
            if (id <= 0)
                id = NuovoIDModello(main);
            ScriviModello(main, documento.TabellaModelli, id, d.Descr, marca, figureCorrenti(documento));
            if (!Grafica::RegistraDisegnoModello(main, documento.StiliLinee, 1, id))
                return false;  // its own box was shown; the rows roll back
            ConfermaModificaModello(t, main, personale, TabellaModelliSicura(documento.TabellaModelli), id);
        }

        documento.MarcaCorrente = marca;
        documento.DescrCorrente = d.Descr;
        documento.IDCorrente = id;
        documento.modelloMostrato = true;
        documento.Modificato = false;
        if (finestra)
            finestra->impostaTitolo(Mess(46) + QLatin1Char(':') + documento.DescrCorrente);
        return true;
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmModello.SalvaModello"), e);
        return false;
    }
}

bool ModificheSalvate(DocumentoModello& documento, FinestraModelli* finestra, QWidget* parent)
{
    const Grafica::SulDocumento attivo(documento);
    if (documento.Modificato) {
        const auto r = ui::AskYesNoCancel(parent, Mess(49));
        if (r == QMessageBox::Cancel)
            return false;
        if (r == QMessageBox::Yes && !SalvaModello(documento, finestra, parent))
            return false;
    }
    documento.Modificato = false;
    return true;
}

}  // namespace tavix::modelli
