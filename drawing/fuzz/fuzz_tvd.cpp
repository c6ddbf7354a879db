// Any companion data file (.tvd) reads or is refused cleanly, as a panel's
// own file and as a panel of a battery.
#include "core/VarGlob.h"
#include "drawing/CompanionFile.h"
#include "platform/settings/fuzz/Scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratch("F.tvd", data, size);
    tavix::Glob() = tavix::VarGlob{};
    tavix::Grafica::DocumentoPannello documento;
    documento.NomeFile = QStringLiteral("F.tvx");
    tavix::Grafica::LeggiFileAssociato(path, documento, tavix::Glob().Mittente, tavix::Glob().Lavoro);
    tavix::DatiPannello record;
    tavix::Grafica::LeggiDatiPannello(path, record);
    return 0;
}
