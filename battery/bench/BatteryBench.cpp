// The battery's two long steps on 20 saved 600 x 2000 panels with 50
// cut-outs each: the composition on documents without a window (target
// under 100 ms) and the archive of the 20 drawings and the battery drawing
// at level 9 (target under 200 ms; the bytes archived are reported). The
// composition in an engine window, which paints each panel as it passes,
// is given for reference.

#include "battery/ArchivioBatteria.h"
#include "battery/Composizione.h"
#include "battery/tests/PannelliDiProva.h"
#include "core/Messages.h"
#include "drawing/CompanionFile.h"
#include "drawing/FileNames.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/vl.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace tavix;

namespace {

constexpr int kPannelli = 20;

// The panels are saved to a temporary folder and read back from their companion files, so Quadri
// holds records as a listing would give them. The folder goes with the object.
struct Cartella {
    QTemporaryDir dir;
    batteria::Batteria batteria;  // the 20 panels
    Cartella()
    {
        Glob() = VarGlob{};
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        vlFileNew(nullptr, QString());
        for (int i = 1; i <= kPannelli; ++i) {
            batteria::test::Pannello p;
            // Padded to two digits: "P01" to "P20".
            p.nome = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            p.maschere = 50;
            p.cartella = dir.path();
            const QString disegno = batteria::test::SalvaPannello(p);
            DatiPannello r;
            Grafica::LeggiDatiPannello(Grafica::FileAssociato(disegno), r);
            batteria.Quadri.push_back(r);
        }
    }
};

Cartella& Pannelli()
{
    // Built at the first call and shared by all the benchmarks, which the library may call several
    // times each; the 20 panels are saved only once, outside the timed loops.
    static Cartella c;
    return c;
}

void Composizione(benchmark::State& state, cad::EngineWindow* finestra)
{
    batteria::Batteria& b = Pannelli().batteria;
    b.hDwg = vlFileNew(finestra, QString());
    std::vector<int> temporanei;
    // Each pass composes into the same document, because Componi begins by erasing it; from the
    // second pass on, the time includes erasing the previous composition. Componi also leaves
    // temporanei empty for the next pass.
    for (auto _ : state) {
        batteria::Componi(b, temporanei, finestra,
                          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    vlDocDelete(b.hDwg);
}

void BM_ComposizioneSenzaFinestra(benchmark::State& state)
{
    Composizione(state, nullptr);
}
BENCHMARK(BM_ComposizioneSenzaFinestra)->Unit(benchmark::kMillisecond);

void BM_ComposizioneInFinestra(benchmark::State& state)
{
    cad::ui::installFrontend();
    QWidget forma;
    forma.resize(1200, 800);
    forma.show();
    cad::EngineWindow* finestra = vlWndCreate(&forma, 0, 0, 0, 1200, 800);
    // Handles the events of showing the window before the timing starts.
    QCoreApplication::processEvents();
    Composizione(state, finestra);
    // Detaches the front end again, since the benchmarks that follow work without a window.
    cad::Engine::instance().setFrontend(nullptr);
}
BENCHMARK(BM_ComposizioneInFinestra)->Unit(benchmark::kMillisecond);

void BM_Archivio(benchmark::State& state)
{
    Cartella& c = Pannelli();
    batteria::Batteria& b = c.batteria;
    b.hDwg = vlFileNew(nullptr, QString());
    std::vector<int> temporanei;
    // Preparation, not timed: it only provides a battery drawing to archive.
    batteria::Componi(b, temporanei, nullptr, [] {});
    b.NomeFile = c.dir.filePath(QStringLiteral("Batt_ZBT.tvx"));
    // The drawing has to be on disk, because CreaZipBatteria refuses a member that does not exist.
    vlFileSave(1, b.NomeFile);
    // The size before compression: the battery drawing plus every panel drawing.
    qint64 byte = QFileInfo(b.NomeFile).size();
    for (int i = 1; i <= b.Quadri.size(); ++i)
        byte += QFileInfo(b.Quadri[i].FileDisegno).size();
    QString zip;
    for (auto _ : state)
        zip = batteria::CreaZipBatteria(b);
    state.counters["bytes_in"] = static_cast<double>(byte);
    state.counters["bytes_zip"] = static_cast<double>(QFileInfo(zip).size());
    // The rate counts input bytes, not archive bytes: 10 passes over 3 MB count as 30 MB.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * byte);
    vlDocDelete(b.hDwg);
}
BENCHMARK(BM_Archivio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which chooses its platform when constructed. A value already
    // set is respected, so the window can be shown on a real screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes Qt's own options out of argv before the benchmark library reads the rest, and must
    // exist before a benchmark creates a widget.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
