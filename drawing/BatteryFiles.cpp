/*
 * Saves and loads the battery list that goes with a drawing, working on the shared VarGlob and
 * turning exceptions into a report and a false result. Saving writes the drawing first and the
 * list second; loading derives the list's path from NomeFile, which must therefore be set
 * beforehand.
 */
#include "drawing/BatteryFiles.h"

#include "drawing/CompanionFile.h"
#include "drawing/DrawingFiles.h"
#include "drawing/EngineWindows.h"
#include "drawing/FileNames.h"
#include "drawing/Report.h"
#include "platform/cad/Codes.h"
#include "platform/cad/vl.h"
#include "core/Errors.h"
#include "core/VarGlob.h"

#include <QFile>

#include <cerrno>

namespace tavix::Grafica {

bool SalvaBatteria()
{
    VarGlob& g = Glob();
    try {
        QString nome = g.NomeFile;
        if (nome.isEmpty()) {
            FinestraBatteria* f = Finestre().batteria;
            const QString scelto = ChiediNomeSalvataggio(f ? f->form() : nullptr, QStringLiteral("Files zbt (*.zbt)"),
                                                         QStringLiteral("zbt"));
            if (scelto.isEmpty())
                return false;
            nome = NomeDisegnoBatteria(scelto);
        }
        if (!SalvaTVX(nome))
            return false;
        // Taken over only once SalvaTVX has succeeded, so a failed drawing save keeps the old
        // name.
        g.NomeFile = nome;
        vlPropPut(cad::prop::DocPath, -1, nome);
        UpdateBattTitle();
        ScriviFile(FileBatteria(nome), ScriviListaBatteria(g));
        // Not reached when ScriviFile throws: the flag then keeps its value, though the new name
        // stays.
        g.Modificato = false;
        return true;
    } catch (...) {
        SegnalaEccezione("SalvaBatteria");
        return false;
    }
}

bool LeggiFileBatteria()
{
    VarGlob& g = Glob();
    try {
        const QString path = FileBatteria(g.NomeFile);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw Failure(ENOENT, QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        if (!LeggiListaBatteria(f.readAll(), {g.NomeFile, FileDXF(g.NomeFile)}, g))
            return false;
        g.Modificato = false;
        return true;
    } catch (...) {
        SegnalaEccezione("LeggiFileBatteria");
        return false;
    }
}

} // namespace tavix::Grafica
