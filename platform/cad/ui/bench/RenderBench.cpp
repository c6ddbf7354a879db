// Redraw of generated drawings at zoom-all into a 1920x1080 image (and at a
// zoom where texts can be read), an edit with the repaint after it, every
// edit of a drawing window as the window repaints after it, and picking
// under the cursor.
//   platform_cad_ui_bench [--benchmark_filter=...]

#include "platform/cad/Codes.h"
#include "platform/cad/Engine.h"
#include "platform/cad/ui/Chrome.h"
#include "platform/cad/ui/EngineWindow.h"
#include "platform/cad/ui/Renderer.h"
#include "platform/cad/ui/SpatialIndex.h"
#include "platform/cad/ui/bench/SharedCases.h"
#include "platform/cad/vl.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <random>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

namespace {

using namespace cad;

// The entities of a panel-like drawing into the active document: lines,
// circles, polylines, texts and block inserts (a cut-out block of a few
// entities) spread over a 3 m x 2 m sheet.
void fillDrawing(int n)
{
    vlBlockBegin();
    vlAddRect(0, 0, 22, 22, 0, 2);
    vlAddCircle(0, 0, 8);
    vlAddLine(-11, 0, 11, 0);
    vlBlockAdd(QStringLiteral("Cutout"), 0, 0);
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> X(0, 3000), Y(0, 2000), S(2, 40);
    vlSetTextParam(2, 5.0);
    for (int i = 0; i < n; ++i) {
        const double x = X(rng), y = Y(rng), s = S(rng);
        switch (i % 5) {
        case 0: vlAddLine(x, y, x + s, y + s / 2); break;
        case 1: vlAddCircle(x, y, s / 2); break;
        case 2:
            vlPolylineBegin();
            vlVertex(x, y);
            vlVertex(x + s, y);
            vlVertex(x + s, y + s);
            vlVertex(x, y + s / 3);
            vlAddPolyline(0, -1);
            break;
        case 3: vlAddText(x, y, QStringLiteral("F%1").arg(i)); break;
        default: vlAddBlockIns(0, x, y, (i % 4) * 30.0, 1, 1); break;
        }
    }
}

// The drawing of n entities in a document of its own (no window).
Document& makeDrawing(int n)
{
    static std::map<int, int> docs;
    auto it = docs.find(n);
    if (it != docs.end()) {
        vlDocSetActive(it->second);
        return *Engine::instance().active();
    }
    docs[n] = vlFileNew(nullptr, QString());
    fillDrawing(n);
    return *Engine::instance().active();
}

// One entity moved in an undo step, by dx (turned back and forth).
void moveOne(Document& doc, int handle, double& dx)
{
    doc.beginUndoStep();
    doc.transform(handle, Affine::translate(dx, 0));
    doc.endUndoStep();
    dx = -dx;
}

// Minor page faults of the process so far.
long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The whole view painted, after one entity moved and the index was brought
// up to date with it, as the window does before each paint.
void BM_Redraw(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    ui::SpatialIndex index;
    index.update(doc);
    const int target = doc.slotCount() / 2;
    double dx = 1;
    const long faults = minorFaults();
    for (auto _ : state) {
        moveOne(doc, target, dx);
        index.update(doc);
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // Pages the process touched for the first time (fresh memory from the
    // system), a count the machine's load does not blur.
    state.counters["faults"] =
        benchmark::Counter(static_cast<double>(minorFaults() - faults), benchmark::Counter::kAvgIterations);
}

// The same redraw after a DXF drawing of some megabytes was opened in the
// process: what the load set up for its own allocations must not slow the
// redraws that follow it.
void BM_RedrawAfterDxfLoad(benchmark::State& state)
{
    static const bool loaded = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.dxf"));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        QByteArray dxf = "0\nSECTION\n2\nENTITIES\n";
        for (int i = 0; dxf.size() < (4 << 20); ++i)
            dxf += QStringLiteral("0\nLINE\n8\n0\n10\n%1\n20\n%2\n11\n%3\n21\n%4\n")
                       .arg(i % 1000)
                       .arg(i / 1000)
                       .arg(i % 1000 + 0.5)
                       .arg(i / 1000 + 0.5)
                       .toLatin1();
        dxf += "0\nENDSEC\n0\nEOF\n";
        f.write(dxf);
        f.close();
        const int previous = vlDocGetActive();
        const int doc = vlFileNew(nullptr, QString());
        const bool ok = vlFileLoad(2, path) == 1;
        vlDocDelete(doc);
        vlDocSetActive(previous);
        return ok;
    }();
    if (!loaded) {
        state.SkipWithError("the DXF drawing did not load");
        return;
    }
    BM_Redraw(state);
}
// Before any other: the load comes first in the process, as a user's first
// drawing may.
BENCHMARK(BM_RedrawAfterDxfLoad)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(BM_Redraw)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// A view of the part of the sheet between two corners.
ui::ViewTransform viewOver(Vec2 a, Vec2 c, QSize size)
{
    Box b;
    b.add(a);
    b.add(c);
    return ui::ViewTransform::fit(b, size);
}

// A zoom where the 5 mm texts are some 10 pixels high, as a user reads them.
void BM_RedrawLegible(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = viewOver({500, 500}, {1460, 1040}, img.size());
    ui::SpatialIndex index;
    for (auto _ : state) {
        index.update(doc);
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.counters["pxPerMm"] = v.scale;
}
BENCHMARK(BM_RedrawLegible)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One entity moved in an undo step, then the index brought up to date and
// the view repainted at zoom-all where the entity was and is, as the window
// does after an edit.
void BM_EditRepaint(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    ui::SpatialIndex index;
    index.update(doc);
    {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    const int target = doc.slotCount() / 2;
    double dx = 1;
    Box changed;
    index.takeDamage(changed);
    for (auto _ : state) {
        moveOne(doc, target, dx);
        index.update(doc);
        ui::RenderOptions opt;
        if (!index.takeDamage(opt.area))
            state.SkipWithError("index rebuilt");
        opt.area.add(Vec2{opt.area.x1 - 8 / v.scale, opt.area.y1 - 8 / v.scale});
        opt.area.add(Vec2{opt.area.x2 + 8 / v.scale, opt.area.y2 + 8 / v.scale});
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, opt, &index);
    }
}
BENCHMARK(BM_EditRepaint)->Arg(160000)->Unit(benchmark::kMillisecond);

// The index alone brought up to date after a one-entity edit (BM_IndexBuild
// builds it whole).
void BM_IndexAfterEdit(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    ui::SpatialIndex index;
    index.update(doc);
    const int target = doc.slotCount() / 2;
    double dx = 1;
    for (auto _ : state) {
        moveOne(doc, target, dx);
        index.update(doc);
        benchmark::DoNotOptimize(index.extents());
    }
}
BENCHMARK(BM_IndexAfterEdit)->Arg(160000)->Unit(benchmark::kMillisecond);

void BM_RedrawZoomedIn(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = viewOver({1000, 800}, {1300, 1000}, img.size());
    ui::SpatialIndex index;
    index.update(doc);
    std::vector<int> shown;
    index.query(v.visible(), shown);
    for (auto _ : state) {
        QPainter p(&img);
        ui::Renderer(doc).paint(p, v, ui::RenderOptions{}, &index);
    }
    state.counters["entities"] = static_cast<double>(shown.size());
}
BENCHMARK(BM_RedrawZoomedIn)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RedrawAllSelected(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    QImage img(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    const ui::ViewTransform v = ui::ViewTransform::fit(doc.pageExtents(), img.size());
    bench::RedrawAllSelected(state, doc, img, v);
}
BENCHMARK(BM_RedrawAllSelected)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---------------------------------------------------------------- the window

// A 1920x1080 drawing window at zoom-all on the drawing of n entities. The
// edits go through the window's commands and the repaints through its own
// paint, into an image.
class WindowBench {
public:
    explicit WindowBench(int n)
    {
        ui::installFrontend();
        form_ = std::make_unique<QWidget>();
        form_->resize(1920, 1080);
        win_ = vlWndCreate(form_.get(), 0, 0, 0, 1920, 1080);
        handle_ = vlFileNew(win_, QString());
        fillDrawing(n);
        win_->setGeometry(0, 0, 1920, 1080);
        win_->zoomAll();
        doc().clearHistory();
        paint();
        // A line near the middle of the sheet, to click on and to move.
        Box mid;
        mid.add(Vec2{1400, 900});
        mid.add(Vec2{1600, 1100});
        std::vector<int> near;
        win_->index().query(mid, near);
        for (int h : near)
            if (std::holds_alternative<LineEnt>(doc().entity(h)->g)) {
                target_ = h;
                break;
            }
        // A band of the sheet's full width holding about 1,000 entities,
        // from a corner left of the sheet to one right of it, where no
        // entity lies under the clicks.
        double y = 1000;
        for (double h = 5; h < 400; h *= 1.05) {
            bandA_ = {-60, y};
            bandB_ = {3060, y + h};
            Box b;
            b.add(bandA_);
            b.add(bandB_);
            if (ui::entitiesInBox(doc(), win_->index(), b, false).size() >= 1000)
                break;
        }
    }
    ~WindowBench()
    {
        vlDocDelete(handle_);
        form_.reset();
    }

    Document& doc() { return *Engine::instance().document(handle_); }
    EngineWindow& window() { return *win_; }
    int target() const { return target_; }
    Vec2 targetPoint()
    {
        const auto& l = std::get<LineEnt>(doc().entity(target_)->g);
        return (l.a + l.b) * 0.5;
    }
    // Move the selection (the target) by dx through the move command: its
    // base point is a line's start.
    void moveBy(double dx)
    {
        const Vec2 a = std::get<LineEnt>(doc().entity(target_)->g).a;
        win_->execute(cmd::Move);
        win_->commands().click(a + Vec2{dx, 0});
    }
    // The window paints as it would on screen.
    void paint() { win_->render(&screen_); }
    void selectTarget()
    {
        win_->commands().idleClick(targetPoint());
        paint();
    }
    void selectBand()
    {
        win_->commands().idleClick(bandA_);
        paint();  // the rubber band follows the cursor
        win_->commands().idleClick(bandB_);
        paint();
    }
    void deselect()
    {
        win_->commands().cancel();
        paint();
    }
    void command(int code)
    {
        win_->execute(code);
        paint();
    }
    // Back to the drawing as made: every edit undone, nothing selected.
    void restore()
    {
        while (doc().canUndo())
            command(cmd::Undo);
        deselect();
    }

    // Time each act, made after its prepare and with the window's repaint,
    // and count how the picture was repainted for it.
    void measure(benchmark::State& state, const std::function<void()>& prepare, const std::function<void()>& act)
    {
        quint64 partial = 0, whole = 0;
        std::size_t selected = 0;
        for (auto _ : state) {
            state.PauseTiming();
            prepare();
            const ui::ViewPicture::Counts before = win_->picture().counts();
            state.ResumeTiming();
            act();
            paint();
            state.PauseTiming();
            partial += win_->picture().counts().partial - before.partial;
            whole += win_->picture().counts().whole - before.whole;
            selected = static_cast<std::size_t>(doc().selectionCount());
            state.ResumeTiming();
        }
        state.counters["partial"] =
            benchmark::Counter(static_cast<double>(partial), benchmark::Counter::kAvgIterations);
        state.counters["whole"] = benchmark::Counter(static_cast<double>(whole), benchmark::Counter::kAvgIterations);
        state.counters["selected"] = static_cast<double>(selected);
        restore();  // the loop is over: not timed
    }

private:
    std::unique_ptr<QWidget> form_;
    EngineWindow* win_ = nullptr;
    int handle_ = 0;
    int target_ = 0;
    Vec2 bandA_, bandB_;
    QImage screen_{1920, 1080, QImage::Format_ARGB32_Premultiplied};
};

// The windows made so far, by drawing size; closed before the application ends.
std::map<int, std::unique_ptr<WindowBench>>& windowBenches()
{
    static std::map<int, std::unique_ptr<WindowBench>> benches;
    return benches;
}

WindowBench& windowBench(int n)
{
    auto& b = windowBenches()[n];
    if (!b)
        b = std::make_unique<WindowBench>(n);
    return *b;
}

// The edit kinds measured, each from the state its prepare makes.
enum Edit {
    kMove,
    kDeleteOne,
    kUndoDeleteOne,
    kRedoDeleteOne,
    kDelete1000,
    kUndoDelete1000,
    kRedoDelete1000,
    kUndoMove,
    kRedoMove,
    kSelectClick,
    kSelectBand,
    kSelectAll,
    kSelectNone,
};

void BM_WindowEdit(benchmark::State& state, Edit edit)
{
    WindowBench& b = windowBench(static_cast<int>(state.range(0)));
    double dx = 5;
    auto prepare = [&] {
        b.restore();
        switch (edit) {
        case kMove:
        case kDeleteOne: b.selectTarget(); break;
        case kUndoDeleteOne:
        case kRedoDeleteOne:
            b.selectTarget();
            b.command(cmd::Erase);
            break;
        case kDelete1000: b.selectBand(); break;
        case kUndoDelete1000:
        case kRedoDelete1000:
            b.selectBand();
            b.command(cmd::Erase);
            break;
        case kUndoMove:
        case kRedoMove:
            b.selectTarget();
            b.moveBy(dx);
            dx = -dx;
            b.paint();
            break;
        case kSelectAll: break;
        case kSelectNone:
            vlSelect(1, -1);
            b.paint();
            break;
        default: break;
        }
        if (edit == kRedoDeleteOne || edit == kRedoDelete1000 || edit == kRedoMove)
            b.command(cmd::Undo);
    };
    auto act = [&] {
        switch (edit) {
        case kMove:
            b.moveBy(dx);
            dx = -dx;
            break;
        case kDeleteOne:
        case kDelete1000: b.window().execute(cmd::Erase); break;
        case kUndoDeleteOne:
        case kUndoDelete1000:
        case kUndoMove: b.window().execute(cmd::Undo); break;
        case kRedoDeleteOne:
        case kRedoDelete1000:
        case kRedoMove: b.window().execute(cmd::Redo); break;
        case kSelectClick: b.window().commands().idleClick(b.targetPoint()); break;
        case kSelectBand: b.selectBand(); break;
        case kSelectAll:
            vlSelect(1, -1);  // as the program selects
            b.window().update();
            break;
        case kSelectNone: b.window().commands().cancel(); break;  // Esc
        }
    };
    b.measure(state, prepare, act);
}
#define WINDOW_EDIT(name)                                                                                              \
    BENCHMARK_CAPTURE(BM_WindowEdit, name, k##name)->Arg(160000)->Unit(benchmark::kMillisecond)->UseRealTime()
WINDOW_EDIT(Move);
WINDOW_EDIT(DeleteOne);
WINDOW_EDIT(UndoDeleteOne);
WINDOW_EDIT(RedoDeleteOne);
WINDOW_EDIT(Delete1000);
WINDOW_EDIT(UndoDelete1000);
WINDOW_EDIT(RedoDelete1000);
WINDOW_EDIT(UndoMove);
WINDOW_EDIT(RedoMove);
WINDOW_EDIT(SelectClick);
WINDOW_EDIT(SelectBand);
WINDOW_EDIT(SelectAll);
WINDOW_EDIT(SelectNone);
#undef WINDOW_EDIT

// The drawing printed fitted to an A4 PDF: the time and the file's size.
void BM_Pdf(benchmark::State& state)
{
    const Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    bench::PrintToA4Pdf(state, doc);
}
BENCHMARK(BM_Pdf)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Pick(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    ui::SpatialIndex index;
    index.update(doc);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> X(0, 3000), Y(0, 2000);
    // Five pixels at zoom-all on a 1920-pixel-wide view.
    const double tol = 5 * 3000.0 / 1920.0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ui::pickEntity(doc, index, {X(rng), Y(rng)}, tol));
}
BENCHMARK(BM_Pick)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_IndexBuild(benchmark::State& state)
{
    Document& doc = makeDrawing(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ui::SpatialIndex index;
        index.update(doc);
        benchmark::DoNotOptimize(index.extents());
    }
}
BENCHMARK(BM_IndexBuild)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    windowBenches().clear();
    benchmark::Shutdown();
    return 0;
}
