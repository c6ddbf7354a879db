/*
 * Walks a folder tree with the POSIX directory calls, collects the files with wanted names, and
 * chooses one of the paths found. TrovaFiles runs a Ricerca, whose cartella() reads a folder
 * through leggi(), sorts the entries and calls itself for the subfolders; a false result passes up
 * through the levels and ends the walk. ScegliCandidato depends on the order of that walk, since
 * later matches win.
 */
#include "models/recovery/TrovaFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavix::modelli {

namespace {

struct Voce {
    std::string nome;
    bool cartella = false;
};

// Name order without regard to case; equal names in any other case keep a
// fixed order by their bytes.
bool primaDi(const Voce& a, const Voce& b)
{
    // "Foto" and "foto" compare equal here, so their bytes decide and "Foto" comes first; without
    // this their order after the sort would be unspecified.
    const int c = strcasecmp(a.nome.c_str(), b.nome.c_str());
    return c != 0 ? c < 0 : a.nome < b.nome;
}

class Ricerca {
public:
    // The flag and the callback are held by reference and must outlive this object.
    Ricerca(const QStringList& nomi, const std::atomic_bool& stop, const std::function<void(const QString&)>& trovato)
        : stop_(stop), trovato_(trovato)
    {
        for (const QString& n : nomi)
            nomi_.push_back(QFile::encodeName(n).toStdString());
    }

    // False once the walk is to end.
    bool cartella(const std::string& path, bool radice = false)
    {
        // The folder is read whole and closed before the walk goes down, so a deep tree does not
        // hold a descriptor open per level.
        std::vector<Voce> voci;
        if (!leggi(path, voci, radice))
            return true;  // unreadable: skipped, the walk goes on
        std::sort(voci.begin(), voci.end(), primaDi);
        for (const Voce& v : voci) {
            const std::string pieno = (path == "/" ? path : path + '/') + v.nome;
            if (v.cartella) {
                if (!cartella(pieno))
                    return false;
            } else if (corrisponde(v.nome)) {
                trovati_ << QFile::decodeName(QByteArray::fromStdString(pieno));
                if (trovato_)
                    trovato_(trovati_.back());
            }
            if (stop_.load())
                return false;
        }
        return true;
    }

    QStringList trovati_;

private:
    bool corrisponde(const std::string& nome) const
    {
        return std::any_of(nomi_.begin(), nomi_.end(),
                           [&](const std::string& n) { return strcasecmp(n.c_str(), nome.c_str()) == 0; });
    }

    // The folders to walk (not hidden) and the regular files of path;
    // symbolic links are neither.
    // The root may itself be a link (a home folder often is).
    static bool leggi(const std::string& path, std::vector<Voce>& voci, bool radice)
    {
        // O_NOFOLLOW also refuses a folder replaced by a link after its parent was listed.
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (radice ? 0 : O_NOFOLLOW));
        if (fd < 0)
            return false;
        // On success the stream owns the descriptor and closedir() closes it; on failure it must
        // be closed by hand.
        DIR* d = ::fdopendir(fd);
        if (!d) {
            ::close(fd);
            return false;
        }
        while (const dirent* e = ::readdir(d)) {
            const char* n = e->d_name;
            if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0')))
                continue;
            unsigned char tipo = e->d_type;
            // Some file systems do not report the type in the entry, so it is asked for. What is
            // neither folder nor regular file becomes DT_LNK, which the tests below pass over.
            if (tipo == DT_UNKNOWN) {
                struct stat st;
                if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                tipo = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
            }
            if (tipo == DT_DIR && n[0] != '.')
                voci.push_back({n, true});
            else if (tipo == DT_REG)
                voci.push_back({n, false});
        }
        ::closedir(d);
        return true;
    }

    std::vector<std::string> nomi_;
    const std::atomic_bool& stop_;
    const std::function<void(const QString&)>& trovato_;
};

QString canonico(const QString& path)
{
    // The canonical path is empty for a file that does not exist; the absolute one then stands in.
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QFileInfo(path).absoluteFilePath() : c;
}

}  // namespace

QStringList NomiDbModelli()
{
    return {QStringLiteral("ModelliPersonali.mdb"), QStringLiteral("modelli.mdb")};
}

QStringList TrovaFiles(const QString& root, const QStringList& nomi, const std::atomic_bool& stop,
                       const std::function<void(const QString&)>& trovato)
{
    Ricerca r(nomi, stop, trovato);
    std::string radice = QFile::encodeName(root).toStdString();
    // "/home/a//" becomes "/home/a", while "/" stays as it is.
    while (radice.size() > 1 && radice.back() == '/')
        radice.pop_back();
    r.cartella(radice, true);
    return r.trovati_;
}

QString ScegliCandidato(const QStringList& trovati, const QStringList& nomi, const QStringList& esclusi)
{
    QStringList fuori;
    for (const QString& e : esclusi)
        if (!e.isEmpty())
            fuori << canonico(e);
    // The name outranks the position: with a/ModelliPersonali.mdb, b/modelli.mdb and
    // c/ModelliPersonali.mdb found in that order, c is chosen, and if c is excluded, a rather than
    // b.
    for (const QString& nome : nomi) {
        for (auto it = trovati.crbegin(); it != trovati.crend(); ++it) {
            if (QFileInfo(*it).fileName().compare(nome, Qt::CaseInsensitive) == 0 && !fuori.contains(canonico(*it)))
                return *it;
        }
    }
    return QString();
}

}  // namespace tavix::modelli
