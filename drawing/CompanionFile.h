#pragma once
// The companion data file (.tvd) beside every panel drawing: the general
// data, the cabinet, the usable zone, the panel geometry and the origin,
// 42 lines in the text form of DataFile.h (lines 41 and 42 optional on
// reading).

#include "core/VarGlob.h"
#include "drawing/DocumentoPannello.h"

#include <QByteArray>
#include <QString>

namespace tavix::Grafica {

// Lines 3 to 42, in the file's order.
struct DatiAssociati {
    DatiMittente Mittente;
    DatiLavoro Lavoro;
    double Larmadio = 0, Parmadio = 0, Harmadio = 0;
    Georut::Zona Zona;  // the limits on lines 22-27, Doppia on line 35
    int iSerie = 0, Origine = 0;
    double Lpann = 0, Hpann = 0, lut = 0, hut = 0, spazioint = 0;
    QString DescrPannello;
    int IDpann = 0, LatoApertura = 0;
    double OrigineX = 0, OrigineY = 0;
    double SpazioSotto = 0, SpazioSopra = 0;

    // The values of a panel document (its job data included) and the sender's.
    static DatiAssociati Di(const DocumentoPannello& documento, const DatiMittente& mittente);
    // Gives them back to the document and the sender's data.
    void In(DocumentoPannello& documento, DatiMittente& mittente) const;
};

// The file's bytes for the drawing at nomeFile.
QByteArray ScriviDatiAssociati(const QString& nomeFile, const DatiAssociati& dati);

// The largest data file read (companion data file, battery list): real ones
// hold a few kilobytes, so a bigger one is no data file of this program and
// is refused before it is read.
inline constexpr qint64 kMaxFileDati = 16 * 1024 * 1024;

enum class Lettura {
    Letto,
    NonLeggibile,  // missing, unreadable, or no regular file (a folder, a pipe, a device)
    TroppoGrande,  // more than kMaxFileDati bytes
};

// Reads the whole data file at path into out (emptied otherwise). Never
// waits on a pipe or a device and never reads more than kMaxFileDati bytes.
// For a file not read, *motivo (when given) gets the system's reason.
Lettura LeggiFileDati(const QString& path, QByteArray& out, QString* motivo = nullptr);

// Writes the file at path in one piece (the old file stays when writing
// fails); throws tavix::Failure: MsgFileNonScritto, the path and the reason
// (the system's text, or MsgFileIncompleto when the disk took less than all).
inline constexpr int MsgFileNonScritto = 21440;
inline constexpr int MsgFileIncompleto = 21441;
void ScriviFile(const QString& path, const QByteArray& bytes);

// Reads the file at path into the values of lines 3 to 42 (the panel
// document's, its job data included, and the sender's) and gives its version number, or
// -1: when the file is missing or unreadable, its header is not the
// program's, line 2 names another drawing than the document's NomeFile
// (file names compared without case, folders ignored), a value is missing
// or malformed, or the zone is inverted (the values read are kept then).
// Nothing is changed on the other failures. A file of 40 lines gives
// SpazioSotto = SpazioSopra = (Hpann - hut) / 2. No message is shown.
int LeggiFileAssociato(const QString& path, DocumentoPannello& documento, DatiMittente& mittente);

// One battery record from the file at path: after the header check,
// FileDati, and lines 2, 16, 17, 19-21, 28-31, 36, 37, 39, 40 as far as
// they read (IDpann stays 0 when the header is not the program's or the
// file ends before line 37). Line 2 is not compared. No message; esito
// says whether the file's bytes could be read at all.
struct PannelloLetto {
    Lettura esito = Lettura::NonLeggibile;
    DatiPannello dati;
};
PannelloLetto LeggiPannello(const QString& path);

// The same into a record: IDpann 0 first, then the values read.
Lettura LeggiDatiPannello(const QString& path, DatiPannello& record);

}  // namespace tavix::Grafica
