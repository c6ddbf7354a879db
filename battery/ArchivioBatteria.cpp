#include "battery/ArchivioBatteria.h"

#include "battery/Batteria.h"
#include "core/Errors.h"
#include "drawing/FileNames.h"
#include "platform/cad/vl.h"
#include "platform/zip/ZipWriter.h"

#include <QFileInfo>

#include <vector>

namespace tavix::batteria {

namespace {

constexpr int kLivello = 9;
constexpr int kFileNonTrovato = 53;      // the number a missing file reports
constexpr int kNonUnDisegno = 321;       // a file of another format
constexpr int kArchivioNonScritto = 75;  // the archive could not be written

// The members come from paths read out of data and list files: only a
// panel drawing of this program may leave the user's computer.
void Controlla(const QString& path)
{
    const QFileInfo fi(path);
    if (path.isEmpty() || !fi.exists())
        throw Failure(kFileNonTrovato, QStringLiteral("File non trovato: %1").arg(path));
    if (!fi.isFile() || fi.suffix().compare(QStringLiteral("tvx"), Qt::CaseInsensitive) != 0 || !vlFileIsNative(path))
        throw Failure(kNonUnDisegno, QStringLiteral("Il file non è un disegno Tavix: %1").arg(path));
}

}  // namespace

QString CommentoArchivio()
{
    return QStringLiteral("Zipfile created with Tavix and libzip");
}

QString CreaZipBatteria(const Batteria& b)
{
    std::vector<QString> file;
    for (int i = 1; i <= b.Quadri.size(); ++i)
        file.push_back(b.Quadri[i].FileDisegno);
    file.push_back(b.NomeFile);

    std::vector<zip::Member> membri;
    std::vector<QString> presi;
    for (const QString& f : file) {
        Controlla(f);
        const QString nome = zip::UnusedName(QFileInfo(f).fileName(), presi);
        presi.push_back(nome);
        membri.push_back({f, nome});
    }
    const QString archivio = Grafica::FileZip(b.NomeFile);
    const zip::WriteResult e = zip::WriteArchive(archivio, CommentoArchivio(), membri, kLivello);
    if (!e.ok)
        throw Failure(kArchivioNonScritto, archivio + QStringLiteral(": ") + e.error);
    return archivio;
}

}  // namespace tavix::batteria
