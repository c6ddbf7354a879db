#include "models/core/SalvaModello.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/ModelliPersonali.h"
#include "core/VarGlob.h"
#include "drawing/ModelTable.h"
#include "host/MessageBoxes.h"
#include "models/core/EditorModelli.h"
#include "models/core/TabelleModelli.h"
#include "models/core/frmDescModello.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <vector>

namespace tavix::modelli {

namespace {

bool dialogoPredefinito(QWidget* parent, Descrizione& d)
{
    frmDescModello f(parent);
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

DialogoDescrizione& dialogo()
{
    static DialogoDescrizione d = dialogoPredefinito;
    return d;
}

std::vector<Primitiva> figureCorrenti()
{
    const VarGlob& g = Glob();
    std::vector<Primitiva> f;
    for (int i = 1; i <= g.Primitive.size(); ++i)
        f.push_back(g.Primitive[i]);
    return f;
}

}  // namespace

void SetDialogoDescrizione(DialogoDescrizione d)
{
    dialogo() = d ? std::move(d) : DialogoDescrizione(dialogoPredefinito);
}

bool SalvaModello(FinestraModelli* finestra, QWidget* parent)
{
    VarGlob& g = Glob();
    StatoEditor& s = Editor();
    try {
        if (vlPageIndex(QString(), 0) != 1 && finestra)
            finestra->selezionaPaginaProfilo();

        // A model not stored yet (new, copied or imported) opens the dialog
        // empty: its description would otherwise be the copied model's, or
        // an imported file's path.
        Descrizione d;
        if (s.IDCorrente > 0) {
            d.Descr = s.DescrCorrente;
            d.Marca = s.MarcaCorrente;
        }
        d.IDCorrente = s.IDCorrente;
        if (!dialogo()(parent, d))
            return false;

        const QString marca = d.Marca.isEmpty() ? MarcaGenerica() : d.Marca;
        db::Database& main = DbModelli();

        // Rows and drawing together, in both databases, or nothing: a user's
        // model that only the main database held would be gone at the next
        // start, whose merge takes the personal database's models.
        int id = d.ID;
        {
            db::Transaction t(main);
            if (id <= 0)
                id = NuovoIDModello(main);
            ScriviModello(main, s.TabellaModelli, id, d.Descr, marca, figureCorrenti());
            if (!Grafica::RegistraDisegnoModello(1, id))
                return false;  // its own box was shown; the rows roll back
            ConfermaModificaModello(t, main, TabellaModelliSicura(s.TabellaModelli), id);
        }

        s.MarcaCorrente = marca;
        s.DescrCorrente = d.Descr;
        s.IDCorrente = id;
        s.modelloMostrato = true;
        g.Modificato = false;
        if (finestra)
            finestra->impostaTitolo(Mess(46) + QLatin1Char(':') + s.DescrCorrente);
        return true;
    } catch (const Failure& e) {
        ShowFailure(QStringLiteral("frmModello.SalvaModello"), e);
        return false;
    }
}

bool ModificheSalvate(FinestraModelli* finestra, QWidget* parent)
{
    VarGlob& g = Glob();
    if (g.Modificato) {
        const auto r = ui::AskYesNoCancel(parent, Mess(49));
        if (r == QMessageBox::Cancel)
            return false;
        if (r == QMessageBox::Yes && !SalvaModello(finestra, parent))
            return false;
    }
    g.Modificato = false;
    return true;
}

}  // namespace tavix::modelli
