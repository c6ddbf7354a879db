#pragma once
// Where Tavix finds its files. Three roots: the install folder (read-only
// assets: message files, help, pictures, font), the data folder (writable:
// zebo.INI and Db/) and the projects folder. A portable installation (the
// build tree is one) has all three in the executable's folder; an installed,
// read-only copy keeps its writable files in ~/.local/share/Tavix and its
// projects in ~/Tavix/Progetti. Every path is absolute; nothing changes the
// current folder.

#include <QString>

namespace tavix {

struct ProgramRoots {
    QString install;   // the executable's folder
    QString data;      // zebo.INI, Db/
    QString projects;  // Progetti
};

struct ProgramPaths {
    QString installDir, dataDir;
    QString FileIni;          // <data>/zebo.INI
    QString PathDb;           // <data>/Db/Tavix.mdb
    QString PathDbPersonale;  // <data>/Db/ModelliPersonali.mdb
    QString PathModelli;      // <data>/Db/Modelli.mdb, template of the personal database
    QString PathProgetti;     // the projects folder

    // TavixEng.msg for language 2, TavixIta.msg otherwise.
    QString messageFile(int codiceLingua) const;
    // TavixIta.hlp (1), TavixEng.hlp (2); "" for any other language.
    QString helpFile(int codiceLingua) const;
    // Any other read-only asset of the install folder.
    QString asset(const QString& name) const;
};

// Builds every path from the roots; touches no file.
ProgramPaths BuildPaths(const ProgramRoots& roots);

// The executable's folder when it holds zebo.INI and it and that file are
// writable, unless the folder is marked as an installed copy (it holds a
// file named "installed"); otherwise userDataDir for the data and <homeDir>/Tavix/Progetti
// for the projects.
ProgramRoots ResolveRoots(const QString& exeDir, const QString& userDataDir, const QString& homeDir);

// ~/.local/share/Tavix (or $XDG_DATA_HOME/Tavix).
QString UserDataDir();

// For a separate data folder: copies zebo.INI and every file of Db/ that
// the data folder lacks from the install folder, and replaces Db/Tavix.mdb
// when the installed catalogue carries another stamp (ImprontaCatalogo.h),
// opening both with the key of the data folder's zebo.INI. Nothing to do
// when data and install are one folder. False with a reason when a copy
// fails; what could be copied stays.
bool PrepareDataRoot(const ProgramRoots& roots, QString* error = nullptr);

// The paths of this run: set once at start-up (tests set their own).
const ProgramPaths& CurrentPaths();
void SetCurrentPaths(const ProgramPaths& paths);

}  // namespace tavix
