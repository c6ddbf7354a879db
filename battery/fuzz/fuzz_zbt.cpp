// Any battery list (.zbt) reads or is refused cleanly.
#include "battery/BatteryList.h"
#include "core/Errors.h"
#include "core/VarGlob.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray in = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    tavix::Glob() = tavix::VarGlob{};
    try {
        tavix::batteria::LeggiListaBatteria(in, {QStringLiteral("B_ZBT.tvx"), QStringLiteral("B_ZBT.dxf")},
                                            tavix::Glob());
    } catch (const tavix::Failure&) {}
    return 0;
}
