/*
 * Saves a battery as a drawing and a list file, and reads the list back. Saving settles the name,
 * writes the drawing and then the list, whose path is derived from the drawing's. Reading starts
 * from b.NomeFile and fills only the data, without loading the drawing. In both directions an
 * exception ends in the error report and the answer false.
 */
#include "battery/BatteryFiles.h"

#include "battery/Batteria.h"
#include "core/Errors.h"
#include "core/Messages.h"
#include "drawing/CompanionFile.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EngineWindows.h"
#include "drawing/FileNames.h"
#include "drawing/Report.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"

#include <cerrno>

namespace tavix::batteria {

namespace {

// The message for data files refused as too large, each path on its own line.
QString TroppoGrandi(const QStringList& percorsi)
{
    return Mess(21600) + QStringLiteral("\r\n") + percorsi.join(QStringLiteral("\r\n"));
}

}  // namespace

void AggiornaTitolo(const Batteria& b, Grafica::FinestraDisegno& finestra)
{
    if (!b.NomeFile.isEmpty())
        finestra.setCaption(b.NomeFile);
}

bool SalvaBatteria(Batteria& b, const DatiMittente& mittente, Grafica::FinestraDisegno* finestra)
{
    // SalvaTVX and vlPropPut are given no document, so b's is made the active one for the whole
    // call.
    const Grafica::SulDocumento attivo(b);
    try {
        QString nome = b.NomeFile;
        if (nome.isEmpty()) {
            const QString scelto = Grafica::ChiediNomeSalvataggio(
                finestra ? finestra->form() : nullptr, QStringLiteral("Files zbt (*.zbt)"), QStringLiteral("zbt"));
            if (scelto.isEmpty())
                return false;
            nome = Grafica::NomeDisegnoBatteria(scelto);
        }
        if (!Grafica::SalvaTVX(nome))
            return false;
        // The name is taken only once the drawing is saved, and before the list is built, because
        // the list repeats it on its second line. If writing the list then fails, the name stays
        // and Modificato is not cleared.
        b.NomeFile = nome;
        vlPropPut(cad::prop::DocPath, -1, nome);
        if (finestra)
            AggiornaTitolo(b, *finestra);
        Grafica::ScriviFile(Grafica::FileBatteria(nome), ScriviListaBatteria(b, mittente));
        b.Modificato = false;
        return true;
    } catch (...) {
        Grafica::SegnalaEccezione("SalvaBatteria");
        return false;
    }
}

bool LeggiFileBatteria(Batteria& b, DatiMittente& mittente)
{
    try {
        const QString path = Grafica::FileBatteria(b.NomeFile);
        QByteArray lista;
        QString motivo;
        switch (Grafica::LeggiFileDati(path, lista, &motivo)) {
        case Grafica::Lettura::Letto: break;
        // Both failures are thrown to the catch below, which reports them and returns false.
        case Grafica::Lettura::TroppoGrande: throw Failure(EFBIG, TroppoGrandi({path}));
        case Grafica::Lettura::NonLeggibile:
            throw Failure(ENOENT, Mess(21607) + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + motivo);
        }
        QStringList troppoGrandi;
        if (!LeggiListaBatteria(lista, {b.NomeFile, Grafica::FileDXF(b.NomeFile)}, b, mittente, &troppoGrandi))
            return false;
        b.Modificato = false;
        // Only a report: the list has been read and the result is still true.
        if (!troppoGrandi.isEmpty())
            Grafica::Segnala("LeggiFileBatteria", EFBIG, TroppoGrandi(troppoGrandi));
        return true;
    } catch (...) {
        Grafica::SegnalaEccezione("LeggiFileBatteria");
        return false;
    }
}

}  // namespace tavix::batteria
