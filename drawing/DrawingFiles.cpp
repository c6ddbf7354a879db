#include "drawing/DrawingFiles.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/Utilities.h"
#include "core/VarGlob.h"
#include "drawing/CompanionFile.h"
#include "drawing/DocumentoPannello.h"
#include "drawing/EngineWindows.h"
#include "drawing/FileNames.h"
#include "drawing/Report.h"
#include "drawing/UserPrompts.h"
#include "platform/cad/Codes.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/vl.h"

#include <QDir>
#include <QFileInfo>

namespace tavix::Grafica {

namespace {

// The DXF file of the drawing's name: the exact name, else the one file of
// the folder whose name differs only in case.
QString DxfOmonimo(const QString& path)
{
    const QString dxf = FileDXF(path);
    if (ExistFile(dxf))
        return dxf;
    const QFileInfo info(dxf);
    const QDir cartella = info.absoluteDir();
    for (const QString& nome : cartella.entryList(QDir::Files)) {
        if (nome.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return cartella.filePath(nome);
    }
    return QString();
}

// The engine's text and reasons as the message files give them, then its
// detail, one a line.
QString MotivoMotore()
{
    const cad::FileResult r = vlFileStatus();
    QStringList righe;
    if (r.textId)
        righe << Mess(r.textId % 10000);
    righe << cad::reasonsText(r, [](int id) { return Mess(id % 10000); });
    if (r.status != cad::FileStatus::Missing)
        righe << r.detail;
    righe.removeAll(QString());
    return righe.join(u'\n');
}

EsitoCaricamento Carica(int tipoFile, const QString& path)
{
    EsitoCaricamento e;
    e.caricato = vlFileLoad(tipoFile, path) != 0;
    if (e.caricato) {
        vlUndoClear();
        if (vlFileStatus().textId)
            e.nota = MotivoMotore() + u'\n' + path;
    } else {
        e.fallo = Fallo{path, MotivoMotore()};
    }
    return e;
}

EsitoCaricamento Rifiutato(const QString& path, int testo)
{
    return EsitoCaricamento{false, Fallo{path, Mess(testo % 10000)}, QString()};
}

}  // namespace

EsitoCaricamento CaricaFileGrafico(const QString& path)
{
    try {
        const QString ext = path.right(4).toUpper();
        if (ext == QLatin1String(".DXF"))
            return CaricaFileDxf(path);
        if (ext != QLatin1String(".TVX"))
            return Rifiutato(path, cad::text::FileNotThisFormat);
        const bool nativo = ExistFile(path);
        const EsitoCaricamento e = nativo ? Carica(1, path) : Rifiutato(path, cad::text::FileMissing);
        if (e || (nativo && vlFileStatus().status != cad::FileStatus::NotThisFormat))
            return e;
        // A drawing opened from a DXF file is named as its ".tvx": the DXF
        // is the file the user picked, and the one to name on failure.
        const QString dxf = DxfOmonimo(path);
        return dxf.isEmpty() ? e : Carica(2, dxf);
    } catch (...) {
        SegnalaEccezione("CaricaFileGrafico");
        return EsitoCaricamento{false, Fallo{path, QString()}, QString()};
    }
}

EsitoCaricamento CaricaFileDxf(const QString& path)
{
    try {
        return ExistFile(path) ? Carica(2, path) : Rifiutato(path, cad::text::FileMissing);
    } catch (...) {
        SegnalaEccezione("CaricaFileDxf");
        return EsitoCaricamento{false, Fallo{path, QString()}, QString()};
    }
}

bool SalvaTVX(const QString& path)
{
    // The engine writes beside the old file and replaces it only once the
    // whole drawing is on disk: a write cut short (a full disk) is a failure.
    if (vlFileSave(1, path))
        return true;
    const cad::FileResult r = vlFileStatus();
    QString testo = Mess((r.textId ? r.textId : cad::text::FileNotSaved) % 10000);
    if (!r.detail.isEmpty())
        testo += u'\n' + r.detail;
    Segnala("SalvaTVX", errgrafica::MotoreFallito, testo + u'\n' + path);
    return false;
}

QString ChiediNomeSalvataggio(QWidget* parent, const QString& filtro, const QString& estensione)
{
    RichiestaSalva r;
    r.parent = parent;
    r.titolo = Mess(70);
    r.cartella = Glob().PathProgetti;
    r.filtro = filtro;
    r.estensione = estensione;
    r.nomeFile = QStringLiteral("*.") + estensione;
    return Prompts().salvaConNome(r);
}

bool SalvaDisegno(DocumentoPannello& d, FinestraPannello* f)
{
    const SulDocumento attivo(d);
    const VarGlob& g = Glob();
    try {
        QString nome = d.NomeFile;
        QString suffisso = d.SuffissoFile;
        if (nome.isEmpty()) {
            const QString scelto = ChiediNomeSalvataggio(f ? f->form() : nullptr, QStringLiteral("Files Tavix (*.tvx)"),
                                                         QStringLiteral("tvx"));
            if (scelto.isEmpty())
                return false;
            if (suffisso.isEmpty()) {
                if (!g.DbPrincipale)
                    throw Failure(errgrafica::NonTrovato, QStringLiteral("The main database is not open"));
                suffisso = SuffissoPannello(*g.DbPrincipale, d.IDpann);
            }
            nome = NomeDisegnoPannello(scelto, suffisso);
            // The dialog asked about the name as chosen, not about this one.
            if (nome != scelto && (QFileInfo::exists(nome) || QFileInfo::exists(FileAssociato(nome)))
                && !Prompts().domandaSiNo(EstraiNomeFile(nome) + u' ' + Mess(309)))
                return false;
        }
        if (!SalvaTVX(nome))
            return false;
        d.SuffissoFile = suffisso;
        d.NomeFile = nome;
        vlPropPut(cad::prop::DocPath, -1, nome);
        if (f)
            UpdateMainTitle(*f, nome);
        ScriviFile(FileAssociato(nome), ScriviDatiAssociati(nome, DatiAssociati::Di(d, g.Mittente)));
        d.Modificato = false;
        return true;
    } catch (...) {
        SegnalaEccezione("SalvaDisegno");
        return false;
    }
}

bool SalvaConNome(QString& nomeFile, const std::function<bool()>& salva)
{
    const QString prima = nomeFile;
    nomeFile.clear();
    salva();
    if (nomeFile.isEmpty()) {
        nomeFile = prima;
        return false;
    }
    return true;
}

}  // namespace tavix::Grafica
