// LeggiTabelleSbarre of a 10,000-row table (Windows-1252, about 700 KB) and
// the grid filled with those rows. Targets: 20 ms and 100 ms.

#include "platform/settings/TextCodec.h"
#include "viewer/BusbarTable.h"
#include "viewer/ErrorBox.h"
#include "viewer/FrmVoltaris.h"
#include "viewer/Startup.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

// Row i is rated 630 + i % 2000 amperes, so row 2000 is back at 630 A, and the profiles repeat
// every four rows. The en dash lies outside Latin-1 but takes one byte in Windows-1252.
QByteArray bigTable()
{
    static const char* profiles[] = {"RETT", "T2_1250", "T2_1600", "T3"};
    QString text = QStringLiteral("Descrizione;Corrente nominale;Documento;Profilo\r\n");
    for (int i = 0; i < kRows; ++i)
        text += QStringLiteral("Condotto sbarre in alluminio \u2013 numero %1;%2 A;"
                               "Scheda%1.pdf;%3\r\n")
                    .arg(i)
                    .arg(630 + i % 2000)
                    .arg(QLatin1String(profiles[i % 4]));
    return tavix::settings::EncodeWindows1252(text);
}

// Owns the folder the table lies in: QTemporaryDir removes it with the object, so path is usable
// only while the TableFile lives. The file is closed when the constructor ends, before a benchmark
// reads it.
struct TableFile {
    TableFile()
    {
        path = dir.filePath("TabellaSbarre_Ita.csv");
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bigTable());
    }
    QTemporaryDir dir;
    QString path;
};

void BM_LeggiTabelleSbarre(benchmark::State& st)
{
    TableFile table;
    st.counters["bytes"] = static_cast<double>(QFile(table.path).size());
    for (auto _ : st) {
        // The list dies inside the loop, so freeing the rows is timed too.
        const QList<lintor::BusbarEntry> entries = lintor::LeggiTabelleSbarre(table.path);
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(BM_LeggiTabelleSbarre)->Unit(benchmark::kMillisecond);

void BM_RiempiLista(benchmark::State& st)
{
    TableFile table;
    lintor::Lintor state;
    state.sbarre = lintor::LeggiTabelleSbarre(table.path);
    for (auto _ : st) {
        // Both building and destroying the window are timed; reading the table is not.
        lintor::FrmVoltaris window(state);  // Form_Load translates the window and fills the grid
        benchmark::DoNotOptimize(&window);
    }
}
BENCHMARK(BM_RiempiLista)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which chooses its platform plugin when it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tavix::SetErrorPresenter([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
