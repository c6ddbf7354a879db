// Registers the KelvoText controls for other hosts, or removes them.
//   kelvotext-reg [-u] [registry-file]

#include "numeric_entry/Registry.h"

#include <QString>

#include <cstdio>
#include <cstring>

// Returns 0 on success, 1 when the registry function reports anything but kOk, and 2 for bad
// arguments. All arguments are parsed before a file is touched, so a usage error changes nothing.
int main(int argc, char** argv)
{
    bool remove = false;
    QString file;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0) {
            remove = true;
        } else if (argv[i][0] == '-' || !file.isEmpty()) {
            // Reached by an unknown option and also by a second file name; -u may stand before or
            // after the file.
            std::fprintf(stderr, "usage: kelvotext-reg [-u] [registry-file]\n");
            return 2;
        } else {
            file = QString::fromLocal8Bit(argv[i]);
        }
    }
    if (file.isEmpty())
        file = kelvo::registry::defaultRegistryFile();
    const long rc = remove ? kelvo::registry::unregisterIn(file) : kelvo::registry::registerIn(file);
    if (rc != kelvo::registry::kOk) {
        std::fprintf(stderr, "kelvotext-reg: cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("%s %s in %s\n", kelvo::registry::kProgId, remove ? "unregistered" : "registered", qPrintable(file));
    return 0;
}
