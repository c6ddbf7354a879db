// Time of the search over 100,000 files in 500 folders (warm cache), and of
// listing the models of a Jet file through the separate reader, its process
// start included.

#include "core/VarGlob.h"
#include "models/recovery/DbVecchio.h"
#include "models/recovery/Recupero.h"
#include "models/recovery/TrovaFiles.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

// Gives "" when the file cannot be opened. f is joined directly to the source folder, so it must
// begin with "/".
QString leggi(const char* f)
{
    QFile file(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// 500 folders, 25 at the top with 19 below each, 200 files in each; one
// models database among them.
const QTemporaryDir& albero()
{
    // Static, so the tree is built at the first call and shared by later ones; it is removed when
    // the program ends.
    static QTemporaryDir dir;
    static bool fatto = false;
    if (!fatto) {
        fatto = true;
        int cartelle = 0;
        for (int i = 0; i < 25; ++i) {
            const QString alto = dir.filePath(QStringLiteral("cartella%1").arg(i));
            for (int j = 0; j < 20; ++j) {
                const QString c = j == 0 ? alto : alto + QStringLiteral("/sotto%1").arg(j);
                QDir().mkpath(c);
                ++cartelle;
                for (int k = 0; k < 200; ++k) {
                    // Opening for writing creates an empty file, which is enough because the
                    // search looks at names and types, not at contents.
                    QFile f(c + QStringLiteral("/file%1.dat").arg(k));
                    (void)f.open(QIODevice::WriteOnly);
                }
            }
        }
        // Renaming one of the files, rather than adding one, keeps the total at 25 x 20 x 200 =
        // 100,000 and leaves exactly one match.
        QFile(dir.filePath(QStringLiteral("cartella7/sotto3/file5.dat")))
            .rename(dir.filePath(QStringLiteral("cartella7/sotto3/ModelliPersonali.mdb")));
    }
    return dir;
}

void BM_TrovaFiles(benchmark::State& state)
{
    const QString root = albero().path();
    std::atomic_bool stop{false};
    modelli::TrovaFiles(root, modelli::NomiDbModelli(), stop);  // warm the cache
    for (auto _ : state) {
        const QStringList t = modelli::TrovaFiles(root, modelli::NomiDbModelli(), stop);
        if (t.size() != 1)
            state.SkipWithError("the database was not found");
    }
}
BENCHMARK(BM_TrovaFiles)->Unit(benchmark::kMillisecond);

void BM_ElencoJet(benchmark::State& state)
{
    QTemporaryDir dir;
    auto main = db::Database::create(dir.filePath(QStringLiteral("main.db")), QString());
    main->executeScript(leggi("/data/db/models_schema.sql"));
    // The opening compares the older tables with the main database's columns, so a main database
    // with the schema must be in place first.
    Glob().DbPrincipale = main;
    modelli::LettoreJetCorrente().programma = QStringLiteral(TAVIX_PROGRAM_DIR "/tavix-jet-export");
    const QString jet = QStringLiteral(TAVIX_SOURCE_DIR "/models/recovery/tests/data/jet/modelli_2003.mdb");
    // The opened database goes out of scope within the turn, so deleting its temporary copy is
    // timed too.
    for (auto _ : state) {
        int rifiuto = 0;
        auto v = modelli::ApriDbVecchio(jet, &rifiuto);
        if (!v || modelli::ElencaModelli(v->db()).size() != 6)
            state.SkipWithError("the Jet file was not listed");
    }
    // Drops the global reference to the main database before its temporary folder is removed at
    // the end of the function.
    Glob() = VarGlob{};
}
BENCHMARK(BM_ElencoJet)->Unit(benchmark::kMillisecond);

}  // namespace
