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

struct Cartella {
    QTemporaryDir dir;
    Cartella()
    {
        Glob() = VarGlob{};
        Message_Refresh(QStringLiteral(TAVIX_SOURCE_DIR "/data/messages/TavixEng.msg"));
        vlFileNew(nullptr, QString());
        for (int i = 1; i <= kPannelli; ++i) {
            batteria::test::Pannello p;
            p.nome = QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'));
            p.maschere = 50;
            p.cartella = dir.path();
            const QString disegno = batteria::test::SalvaPannello(p);
            DatiPannello r;
            Grafica::LeggiDatiPannello(Grafica::FileAssociato(disegno), r);
            Glob().Quadri.push_back(r);
        }
    }
};

Cartella& Pannelli()
{
    static Cartella c;
    return c;
}

void Composizione(benchmark::State& state, cad::EngineWindow* finestra)
{
    Pannelli();
    std::vector<int> documenti{vlFileNew(finestra, QString())};
    for (auto _ : state) {
        batteria::Componi(Glob(), documenti, finestra,
                          [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
    }
    vlDocDelete(documenti[0]);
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
    QCoreApplication::processEvents();
    Composizione(state, finestra);
    cad::Engine::instance().setFrontend(nullptr);
}
BENCHMARK(BM_ComposizioneInFinestra)->Unit(benchmark::kMillisecond);

void BM_Archivio(benchmark::State& state)
{
    Cartella& c = Pannelli();
    std::vector<int> documenti{vlFileNew(nullptr, QString())};
    batteria::Componi(Glob(), documenti, nullptr, [] {});
    Glob().NomeFile = c.dir.filePath(QStringLiteral("Batt_ZBT.tvx"));
    vlFileSave(1, Glob().NomeFile);
    qint64 byte = QFileInfo(Glob().NomeFile).size();
    for (int i = 1; i <= Glob().Quadri.size(); ++i)
        byte += QFileInfo(Glob().Quadri[i].FileDisegno).size();
    QString zip;
    for (auto _ : state)
        zip = batteria::CreaZipBatteria();
    state.counters["bytes_in"] = static_cast<double>(byte);
    state.counters["bytes_zip"] = static_cast<double>(QFileInfo(zip).size());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * byte);
    vlDocDelete(documenti[0]);
}
BENCHMARK(BM_Archivio)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
