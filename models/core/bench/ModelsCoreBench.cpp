// Time of the outline generation into a headless document, of saving
// and opening a 20-figure model with its stored drawing on a keyed database
// (neither of which generates), and of importing a 10,000-entity DXF file.

#include "core/Messages.h"
#include "core/VarGlob.h"
#include "drawing/EntityHelpers.h"
#include "geometry/tests/Layouts.h"
#include "host/MessageBoxes.h"
#include "models/core/ApriModello.h"
#include "models/core/Figure.h"
#include "models/core/FinestraModelli.h"
#include "models/core/ImportaDxf.h"
#include "models/core/Profilo.h"
#include "models/core/SalvaModello.h"
#include "panel/templates/ComandoMaschera.h"
#include "platform/cad/vl.h"
#include "platform/db/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

// The model code reports to its window through these calls. They do nothing here, so no widget
// work enters the times.
struct Finestra : modelli::FinestraModelli {
    void selezionaPaginaProfilo() override {}
    void impostaTitolo(const QString&) override {}
    void abilitaComandi(bool, bool) override {}
    void mostraPaginaAttiva() override {}
};

// The path is joined to the source directory as it stands, so f starts with a slash. A file that
// cannot be opened gives an empty string, not an error.
QString leggi(const char* f)
{
    QFile file(QStringLiteral(TAVIX_SOURCE_DIR) + QLatin1String(f));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The editor's document the benchmarks work on.
modelli::DocumentoModello modello;

// Resets the engine, the globals and the model, so that no benchmark sees what another left. The
// new VarGlob replaces DbPrincipale too: a caller that needs a database must set it after this
// call.
void documento(const std::vector<Primitiva>& figure)
{
    cad::Engine::instance().reset();
    Glob() = VarGlob{};
    modello = modelli::DocumentoModello{};
    vlFileNew(nullptr, QString());
    vlPageAdd(QStringLiteral("Profilo"), 0, 0, 297, 210);
    vlLayerAdd(QStringLiteral("ModelliGenerati"), 0, 0, 0);
    for (const Primitiva& p : figure)
        modello.Primitive.push_back(p);
}

void genera(benchmark::State& state, const std::vector<Primitiva>& figure)
{
    Finestra f;
    for (auto _ : state) {
        // Each pass starts from a fresh document, so no pass meets the outline drawn by the one
        // before; building that document is kept out of the time.
        state.PauseTiming();
        documento(figure);
        state.ResumeTiming();
        modelli::RigeneraProfilo(modello, &f);
    }
}

void BM_GenModelloAllOverlapping20(benchmark::State& state)
{
    // Same number of figures as the neighbours benchmark, so the two times differ by how the
    // figures lie.
    genera(state, test::AllOverlapping(20));
}
void BM_GenModelloNeighbours20(benchmark::State& state)
{
    genera(state, test::Neighbours(20));
}

// A keyed main database holding the 20-figure model 100000, saved once.
struct Banco {
    QTemporaryDir dir;
    Finestra f;
    Banco()
    {
        // Goes first because it resets Glob(), which would drop the database assigned below.
        documento(test::Neighbours(20));
        auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QStringLiteral("banco"));
        d->executeScript(leggi("/data/db/models_schema.sql"));
        d->executeScript(leggi("/data/db/models_data.sql"));
        Glob().DbPrincipale = std::move(d);
        // The outline has to be on its page before the save, which stores that page as the model's
        // drawing.
        modelli::RigeneraProfilo(modello, &f);
        // Answers at once where the real dialog would wait for a user. An ID of 0 means a new
        // model, so a document that already has an ID is saved over itself.
        modelli::SetDialogoDescrizione([](QWidget*, modelli::Descrizione& d) {
            d.Descr = QStringLiteral("Banco");
            d.Marca = QStringLiteral("ACME");
            d.ID = d.IDCorrente;
            return true;
        });
        modelli::SalvaModello(modello, &f);
    }
    // The installed dialog is global and would otherwise stay in place for later benchmarks.
    ~Banco() { modelli::SetDialogoDescrizione({}); }
};

void BM_SaveFromTheOutlinePage(benchmark::State& state)
{
    // Built outside the loop: creating the database, generating the outline and the first save are
    // not timed.
    Banco b;
    for (auto _ : state)
        modelli::SalvaModello(modello, &b.f);
}

void BM_OpenWithStoredDrawing(benchmark::State& state)
{
    Banco b;
    // Chooses the model without a window. 100000 is the ID that Banco's save received as the first
    // of the user's range, so the two must stay in step.
    modelli::SetSceltaModello([](QWidget*, panel::SceltaModello& s) {
        s.IndModello = 100000;
        return true;
    });
    for (auto _ : state)
        modelli::mnuFileOpen_Click(modello, &b.f);
    modelli::SetSceltaModello({});
}

// 4,000 lines, 2,000 arcs, 1,000 closed polylines of four bulged sides,
// 2,800 texts and 200 inserts of a block holding an insert of another.
QByteArray dxf10000()
{
    QByteArray o;
    // A DXF group is two lines, the code and then its value; the whole file is built from this
    // pair.
    auto g = [&o](int code, const QByteArray& v) { o += QByteArray::number(code) + '\n' + v + '\n'; };
    auto n = [](double v) { return QByteArray::number(v, 'g', 12); };
    g(0, "SECTION");
    // INNER is a circle of radius 2 with a line along its diameter; OUTER is a line of length 10
    // plus INNER inserted at (5, 5). One insert of OUTER therefore stands for three drawn entities
    // on two levels.
    g(2, "BLOCKS");
    g(0, "BLOCK");
    g(8, "0");
    g(2, "INNER");
    g(70, "0");
    g(10, "0");
    g(20, "0");
    g(30, "0");
    g(0, "CIRCLE");
    g(8, "0");
    g(10, "0");
    g(20, "0");
    g(30, "0");
    g(40, "2");
    g(0, "LINE");
    g(8, "0");
    g(10, "-2");
    g(20, "0");
    g(30, "0");
    g(11, "2");
    g(21, "0");
    g(31, "0");
    g(0, "ENDBLK");
    g(8, "0");
    g(0, "BLOCK");
    g(8, "0");
    g(2, "OUTER");
    g(70, "0");
    g(10, "0");
    g(20, "0");
    g(30, "0");
    g(0, "LINE");
    g(8, "0");
    g(10, "0");
    g(20, "0");
    g(30, "0");
    g(11, "10");
    g(21, "0");
    g(31, "0");
    g(0, "INSERT");
    g(8, "0");
    g(2, "INNER");
    g(10, "5");
    g(20, "5");
    g(30, "0");
    g(0, "ENDBLK");
    g(8, "0");
    g(0, "ENDSEC");
    g(0, "SECTION");
    g(2, "ENTITIES");
    // Integer division gives the row and the remainder the column: i = 250 runs from (50, 2) to
    // (50.5, 2.5). The rows end at y = 39.5, below the arcs, which begin at 50.
    for (int i = 0; i < 4000; ++i) {
        g(0, "LINE");
        g(8, "A");
        g(10, n(i % 100));
        g(20, n(i / 100));
        g(30, "0");
        g(11, n(i % 100 + 0.5));
        g(21, n(i / 100 + 0.5));
        g(31, "0");
    }
    for (int i = 0; i < 2000; ++i) {
        g(0, "ARC");
        g(8, "B");
        g(10, n(i % 50));
        g(20, n(50 + i / 50));
        g(30, "0");
        g(40, "0.4");
        g(50, "0");
        g(51, "90");
    }
    for (int i = 0; i < 1000; ++i) {
        // A grid of 40 columns with step 3: i = 41 gives (3, 103). The squares have side 2, which
        // leaves a gap of 1 for the bulges.
        const double x = i % 40 * 3, y = 100 + i / 40 * 3;
        g(0, "LWPOLYLINE");
        g(8, "0");
        g(90, "4");
        // Flag 1 closes the polyline, so the bulge after the fourth vertex belongs to the side
        // back to the first. A bulge is the tangent of a quarter of the arc's angle: 0.3 gives
        // about 67 degrees.
        g(70, "1");
        g(10, n(x));
        g(20, n(y));
        g(42, "0.3");
        g(10, n(x + 2));
        g(20, n(y));
        g(42, "0.3");
        g(10, n(x + 2));
        g(20, n(y + 2));
        g(42, "0.3");
        g(10, n(x));
        g(20, n(y + 2));
        g(42, "0.3");
    }
    for (int i = 0; i < 2800; ++i) {
        g(0, "TEXT");
        g(8, "T");
        g(10, n(i % 70 * 4));
        g(20, n(200 + i / 70 * 4));
        g(30, "0");
        g(40, "1.5");
        g(1, "T" + QByteArray::number(i));
    }
    // Placed below the rest, going down: i = 25 gives (75, -65). These 200 bring the entities to
    // 10,000.
    for (int i = 0; i < 200; ++i) {
        g(0, "INSERT");
        g(8, "0");
        g(2, "OUTER");
        g(10, n(i % 20 * 15));
        g(20, n(-50 - i / 20 * 15));
        g(30, "0");
    }
    g(0, "ENDSEC");
    g(0, "EOF");
    return o;
}

void BM_ImportaDxf10000(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("grande.dxf"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(dxf10000()) < 0)
        state.SkipWithError("the file cannot be written");
    f.close();
    auto d = db::Database::create(dir.filePath(QStringLiteral("main.db")), QString());
    d->executeScript(leggi("/data/db/models_schema.sql"));
    d->execute(
        QStringLiteral("CREATE TABLE STline (ID INTEGER PRIMARY KEY, nome TEXT, imess INTEGER, Descrizione TEXT)"));
    d->executeScript(leggi("/data/db/lines_data.sql"));
    // The lambda holds path by reference, so it has to be removed before this function returns.
    ui::SetOpenFilePresenter([&path](const ui::OpenFileRequest&) { return path; });
    Finestra w;
    int pagina1 = 0;
    for (auto _ : state) {
        state.PauseTiming();
        documento({});
        // Set again on each pass because documento() has just cleared the globals; d keeps the
        // database open meanwhile.
        Glob().DbPrincipale = d;
        state.ResumeTiming();
        modelli::mnuFiImport_Click(modello, &w, nullptr, {});
        state.PauseTiming();
        // The count reads the active page, so page 1 is made active first, outside the timed part.
        // The counter shows that the time belongs to an import that really drew something.
        vlPageActive(0, 1);
        pagina1 = static_cast<int>(Grafica::EntitaPagina().size());
        state.ResumeTiming();
    }
    state.counters["entities"] = pagina1;
    ui::SetOpenFilePresenter({});
    // Gives up the global hold on the database. Then d, declared after dir, is destroyed before
    // it, so the file is closed when the directory is removed.
    Glob() = VarGlob{};
}

}  // namespace

BENCHMARK(BM_ImportaDxf10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenModelloAllOverlapping20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenModelloNeighbours20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromTheOutlinePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWithStoredDrawing)->Unit(benchmark::kMillisecond);
