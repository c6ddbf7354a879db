/*
 * Fills the program state in an order where steps feed the next: the configuration names the
 * message file and gives the language, the language gives the table's path, and the path gives the
 * rows. The first failed check returns, leaving later fields at their defaults.
 */
#include "viewer/Startup.h"

#include "viewer/CommandLine.h"
#include "viewer/ErrorBox.h"

namespace lintor {

bool StartupChecks(Lintor& state, const QString& programFolder, const QStringList& arguments)
{
    state = Lintor{};
    state.programFolder = programFolder;
    const QStringList split = GetCommandLine(programFolder + QStringLiteral("/Lintor"), JoinArguments(arguments));
    if (!IsStartupCommand(split)) {
        ShowMessage(kRefusal);
        return false;
    }
    // The option after "/" is not used: the language comes from the configuration.
    state.fileIni = programFolder + QStringLiteral("/zebo.INI");
    if (!ReadFileInit(state.fileIni, programFolder, state.config))
        return false;
    // Must precede the table check, whose box uses message 2.
    state.messaggi.load(state.config.pathMessaggi + state.config.nomeFileMessaggi);
    state.documents = DocumentFolderFor(programFolder, state.config.codiceLingua);
    if (!ExistFile(state.documents.fileTabella)) {
        ShowMessage(state.messaggi.mess(2) + u' ' + state.documents.fileTabella);
        return false;
    }
    state.sbarre = LeggiTabelleSbarre(state.documents.fileTabella);
    return true;
}

}  // namespace lintor
