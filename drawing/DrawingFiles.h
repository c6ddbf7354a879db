#pragma once
// Loading a drawing file into the active engine document, and saving the
// panel drawing with its companion data file.

#include <QString>

#include <functional>

class QWidget;

namespace tavix::Grafica {

struct DocumentoPannello;
class FinestraPannello;

// Why a load loaded nothing, for the user's message: the file it read (the
// one the user picked, or the DXF standing in for a missing ".tvx") and the
// engine's reason, in the program's language.
struct Fallo {
    QString file;
    QString motivo;
};

// What a load did. fallo tells why when nothing was loaded; nota is what
// the engine had to tell of a load that succeeded (entities of a DXF file
// left out, its units converted or not convertible), as the text of a
// notice: the engine's reason, its detail, the file read; "" when the load
// had nothing to tell, and after a failed load.
struct EsitoCaricamento {
    bool caricato = false;
    Fallo fallo;
    QString nota;
    explicit operator bool() const { return caricato; }
};

// Loads a ".tvx" (native) or ".dxf" file (extension in any case) into the
// active document; true when a drawing was loaded. A ".tvx" that is
// missing, or that the engine finds not to be in its format, gives way to
// the DXF file of the same name (exact name first, then the same name in
// any case). No message is shown: the answer tells why. The undo history
// starts empty after a load.
EsitoCaricamento CaricaFileGrafico(const QString& path);

// Loads the DXF file at path into the active document, whatever its name
// ends with; the same answers as CaricaFileGrafico.
EsitoCaricamento CaricaFileDxf(const QString& path);

// Saves the active document as the native file at path, in one piece: the
// previous file stays whole when saving fails. False after the error box.
bool SalvaTVX(const QString& path);

// The Save dialog of the drawing windows, opening in the projects folder
// with the title of message 70: the chosen path, "" when cancelled.
QString ChiediNomeSalvataggio(QWidget* parent, const QString& filtro, const QString& estensione);

// The panel window's Save of its document (the active engine document).
// With no NomeFile it asks for a name over the window (the suffix of the
// panel type goes before the extension ".tvx", and an existing file of the
// final name is only replaced when the user agrees). Then the drawing, then
// the companion data file with the sender's and the job's data; NomeFile,
// the window's caption and Modificato change only when the drawing was
// saved. True when saved.
bool SalvaDisegno(DocumentoPannello& documento, FinestraPannello* finestra = nullptr);

// Save as, for any window's Save: the file name is forgotten so that
// `salva` asks for a name, and taken back when nothing was saved under a
// new one. True when saved (nomeFile is then the new name).
bool SalvaConNome(QString& nomeFile, const std::function<bool()>& salva);

}  // namespace tavix::Grafica
