// Any companion data file (.tvd) reads or is refused cleanly, as a panel's
// own file and as a panel of a battery.
#include "core/VarGlob.h"
#include "drawing/CompanionFile.h"
#include "drawing/DocumentoPannello.h"
#include "platform/settings/fuzz/Scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = fuzz::scratch("F.tvd", data, size);
    tavix::Glob() = tavix::VarGlob{};
    tavix::Grafica::DocumentoPannello documento;
    documento.NomeFile = QStringLiteral("F.tvx");
    tavix::DatiMittente mittente;
    tavix::Grafica::LeggiFileAssociato(path, documento, mittente);
    tavix::DatiPannello record;
    tavix::Grafica::LeggiDatiPannello(path, record);
    return 0;
}
