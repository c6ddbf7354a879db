// Any battery list (.zbt) reads or is refused cleanly.
#include "battery/Batteria.h"
#include "battery/BatteryList.h"
#include "core/Errors.h"
#include "core/VarGlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // fromRawData does not copy, so the array is valid only during this call.
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tavix::batteria::Batteria batteria;
    tavix::DatiMittente mittente;
    // Only Failure counts as a refusal; any other exception escapes and ends the run as a finding.
    try {
        tavix::batteria::LeggiListaBatteria(in, {QStringLiteral("B_ZBT.tvx"), QStringLiteral("B_ZBT.dxf")}, batteria,
                                            mittente);
    } catch (const tavix::Failure&) {}
    return 0;
}
