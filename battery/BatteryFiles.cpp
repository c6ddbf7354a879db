#include "battery/BatteryFiles.h"

#include "core/Errors.h"
#include "core/Messages.h"
#include "core/VarGlob.h"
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

bool SalvaBatteria()
{
    VarGlob& g = Glob();
    try {
        QString nome = g.NomeFile;
        if (nome.isEmpty()) {
            Grafica::FinestraBatteria* f = Grafica::Finestre().batteria;
            const QString scelto = Grafica::ChiediNomeSalvataggio(
                f ? f->form() : nullptr, QStringLiteral("Files zbt (*.zbt)"), QStringLiteral("zbt"));
            if (scelto.isEmpty())
                return false;
            nome = Grafica::NomeDisegnoBatteria(scelto);
        }
        if (!Grafica::SalvaTVX(nome))
            return false;
        g.NomeFile = nome;
        vlPropPut(cad::prop::DocPath, -1, nome);
        Grafica::UpdateBattTitle();
        Grafica::ScriviFile(Grafica::FileBatteria(nome), ScriviListaBatteria(g));
        g.Modificato = false;
        return true;
    } catch (...) {
        Grafica::SegnalaEccezione("SalvaBatteria");
        return false;
    }
}

bool LeggiFileBatteria()
{
    VarGlob& g = Glob();
    try {
        const QString path = Grafica::FileBatteria(g.NomeFile);
        QByteArray lista;
        QString motivo;
        switch (Grafica::LeggiFileDati(path, lista, &motivo)) {
        case Grafica::Lettura::Letto: break;
        case Grafica::Lettura::TroppoGrande: throw Failure(EFBIG, TroppoGrandi({path}));
        case Grafica::Lettura::NonLeggibile:
            throw Failure(ENOENT, Mess(21607) + QStringLiteral("\r\n") + path + QStringLiteral("\r\n") + motivo);
        }
        QStringList troppoGrandi;
        if (!LeggiListaBatteria(lista, {g.NomeFile, Grafica::FileDXF(g.NomeFile)}, g, &troppoGrandi))
            return false;
        g.Modificato = false;
        if (!troppoGrandi.isEmpty())
            Grafica::Segnala("LeggiFileBatteria", EFBIG, TroppoGrandi(troppoGrandi));
        return true;
    } catch (...) {
        Grafica::SegnalaEccezione("LeggiFileBatteria");
        return false;
    }
}

}  // namespace tavix::batteria
