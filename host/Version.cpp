/*
 * Builds the window caption from the fixed title and the compile-time version string.
 */
#include "host/Version.h"

namespace tavix {

QString ProgramTitle()
{
    return QStringLiteral("Tavix");
}

QString ProgramVersion()
{
    return QStringLiteral(TAVIX_VERSION);
}

QString MainCaption()
{
    return ProgramTitle() + u' ' + ProgramVersion();
}

}  // namespace tavix
