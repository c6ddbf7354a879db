// Any INI file reads as values or defaults, and a key written into it reads
// back as written.
#include "platform/settings/IniFile.h"
#include "platform/settings/fuzz/Scratch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using tavix::settings::IniFile;
    IniFile ini(fuzz::scratch("f.ini", data, size));
    for (const char* section : {"Zebo", "Database", ""})
        for (const char* key : {"Password", "Path", "Lingua", ""}) {
            ini.readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("x"), 64);
            ini.readInt(QString::fromLatin1(section), QString::fromLatin1(key), 7);
        }
    if (ini.writeString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("value 1"))
        && ini.readString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString()).value != QStringLiteral("value 1"))
        std::abort();
    return 0;
}
