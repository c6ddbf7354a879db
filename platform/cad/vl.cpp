/*
 * Passes the program's flat calls on to the one Engine instance: window calls go to its frontend,
 * drawing calls to the active document. Arguments are checked here, and engine results are turned
 * into the 1/0 or handle/-1 answers that callers expect. Some work spans several calls and keeps
 * its state in the Engine: the polyline being gathered, the entity walk, the last file result and
 * the progress indicator. So vlPolylineBegin comes before the vertices and vlAddPolyline ends
 * them, and a walk starts with 6 before it goes on with 7. Loading a file or changing the page
 * resets the walk.
 */
#include "platform/cad/vl.h"

#include "platform/cad/Codes.h"
#include "platform/cad/DxfImport.h"
#include "platform/cad/EngineTexts.h"
#include "platform/cad/Properties.h"
#include "platform/cad/UndoStep.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCad, "tavix.cad")

using namespace cad;

namespace {

Engine& E()
{
    return Engine::instance();
}
Document* D()
{
    return E().active();
}

// One NaN or infinity fails the whole list, so a caller can pass its coordinates together and
// refuse the call before building any geometry.
bool finite(std::initializer_list<double> v)
{
    for (double d : v)
        if (!std::isfinite(d))
            return false;
    return true;
}

int added(Document* d, Geometry g)
{
    return d->add(std::move(g));
}

// Answers the index of a named object, or for an empty name the current one.
template <class T>
int tableIndex(const std::vector<T>& t, const QString& name, int current)
{
    if (name.isEmpty())
        return current;
    return indexByName(t, name);
}

// Apply f to one entity or, for -1, to every selected entity.
template <class F>
int forTargets(Document* d, int entity, F f)
{
    if (!d)
        return -1;
    if (entity >= 0)
        return f(entity) ? 1 : -1;
    // A selection answers a count, so an empty one gives 0 and not a failure, while a single
    // entity gives 1 or -1. Any negative entity lands here, not just -1.
    int n = 0;
    for (int h : d->selection())
        n += f(h) ? 1 : 0;
    return n;
}

// Used when the frontend supplies no indicator, so that range and step calls still succeed without
// a window.
class SilentIndicator : public ProgressIndicator {
public:
    void setRange(int, int) override {}
    void step() override {}
};

// This only logs. The caller still returns its own failure value: -1, 0.0 or 0.
void reportBadProperty(const char* what, int id, int object)
{
    qCWarning(lcCad) << what << "property" << id << "of object" << object << "does not exist";
}

// Documents a document-range property refers to: a handle, or -1 / 0 for the active one.
Document* docFor(int id, int object)
{
    // Only ids 1 to 199 read a positive object as a document handle. With object 3, id 50 looks up
    // document 3, while id 250 stays with the active document and object 3 means something inside
    // it.
    if (id >= 1 && id < 200 && object > 0)
        return E().document(object);
    return D();
}

}  // namespace

// ---------------------------------------------------------------- windows

EngineWindow* vlWndCreate(QWidget* parent, int style, int x, int y, int w, int h)
{
    Frontend* f = E().frontend();
    // Headless callers get a null window, which vlWndResize later refuses with 0.
    return f ? f->createWindow(parent, style, x, y, w, h) : nullptr;
}

int vlWndResize(EngineWindow* wnd, int x, int y, int w, int h)
{
    Frontend* f = E().frontend();
    if (!f || !wnd)
        return 0;
    f->resizeWindow(wnd, x, y, w, h);
    return 1;
}

int vlWndAvailable()
{
    return E().frontend() ? 1 : 0;
}

int vlGetWinSize(QWidget* form, int& w, int& h)
{
    // The sizes are cleared first because the call answers 1 even without a frontend: the caller
    // then sees 0 by 0 and not its own old values.
    w = h = 0;
    if (Frontend* f = E().frontend())
        f->windowSize(form, w, h);
    return 1;
}

int vlToolBarCreate(QWidget* parent, int id, int x, int y, int sizeA, int sizeB, int& w, int& h)
{
    w = h = 0;
    Frontend* f = E().frontend();
    return f ? f->createToolBar(parent, id, x, y, sizeA, sizeB, w, h) : -1;
}

int vlToolBarButton(int code)
{
    Frontend* f = E().frontend();
    return f ? f->addToolBarButton(code) : -1;
}

int vlToolBarButtonEnable(QWidget* form, int code, int enable)
{
    Frontend* f = E().frontend();
    return f && form ? f->enableToolBarButton(form, code, enable != 0) : 0;
}

int vlStatBarCreate(QWidget* parent, int& height)
{
    height = 0;
    Frontend* f = E().frontend();
    return f ? f->createStatusBar(parent, height) : -1;
}

int vlStatBarResize()
{
    if (Frontend* f = E().frontend())
        f->resizeStatusBar();
    return 1;
}

// ---------------------------------------------------------------- documents

int vlFileNew(EngineWindow* wnd, const QString&)
{
    return E().newDocument(wnd);
}

int vlFileOpen(EngineWindow* wnd, const QString& name)
{
    // Opening by name: a new document in the window, loaded from the file.
    if (name.isEmpty())
        return -1;
    // This relies on newDocument making the new document the active one, since vlFileLoad takes no
    // handle and loads into whichever document is active.
    const int doc = E().newDocument(wnd);
    // The ending alone picks the reader, in either case of letters: "plan.DXF" is loaded as type
    // 2, and a name with another ending goes to the native reader as type 1.
    if (!vlFileLoad(name.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive) ? 2 : 1, name)) {
        // Without this, a failed load would leave an empty document behind in the window.
        E().deleteDocument(doc);
        return -1;
    }
    return doc;
}

int vlDocGetActive()
{
    // The handle is asked for only when a document is active, so "none" is always answered as -1.
    return E().active() ? E().activeHandle() : -1;
}
int vlDocSetActive(int doc)
{
    return E().setActive(doc) ? 1 : 0;
}
int vlDocDelete(int doc)
{
    return E().deleteDocument(doc) ? 1 : 0;
}
EngineWindow* vlDocWindow(int doc)
{
    return E().windowOf(doc);
}

int vlFileLoad(int type, const QString& path)
{
    Document* d = D();
    if (!d)
        return 0;
    FileResult r;
    if (type == 1) {
        r = loadNative(*d, path);
    } else if (type == 2) {
        r = importDxfFile(*d, path);
    } else {
        // An unknown type is given a FileResult like a reader's own failure, so the log and
        // vlFileStatus explain it in the same way.
        r = FileResult{
            FileStatus::NotThisFormat, text::FileNotThisFormat, QStringLiteral("file type %1").arg(type), {}};
    }
    // Success is recorded as well as failure, so vlFileStatus describes the latest attempt. With
    // no active document the call has already returned and the earlier result stays.
    E().lastFile = r;
    // The cursor holds a handle from the contents before the load. It is dropped even when the
    // load failed, so that a walk is not carried on over changed contents.
    E().walk = {};
    if (!r.ok())
        qCWarning(lcCad) << "cannot load" << path << builtinText(r.textId) << reasonsText(r, builtinText) << r.detail;
    return r.ok() ? 1 : 0;
}

int vlFileSave(int type, const QString& path)
{
    Document* d = D();
    // Only the native format can be written. A refused type leaves lastFile as it was.
    if (!d || type != 1)
        return 0;
    const FileResult r = saveNative(*d, path);
    E().lastFile = r;
    // The document takes the new path only once the file is written, so a failed save keeps the
    // earlier one.
    if (r.ok())
        d->path = path;
    return r.ok() ? 1 : 0;
}

int vlFileIsNative(const QString& path)
{
    return hasNativeHeader(path) ? 1 : 0;
}

FileResult vlFileStatus()
{
    return E().lastFile;
}

void vlUndoClear()
{
    if (Document* d = D())
        d->clearHistory();
}

// The step is tied to the document that is active at construction; activating another one later
// does not change the handle it was given.
vlUndoStep::vlUndoStep() : step_(std::make_unique<UndoStep>(E().activeHandle())) {}

// Defaulted here and not in the header, because unique_ptr needs the complete UndoStep to delete
// it and the header only declares that class.
vlUndoStep::~vlUndoStep() = default;

// ---------------------------------------------------------------- pages

int vlPageAdd(const QString& name, int paper, int orientation, double w, double h)
{
    Document* d = D();
    if (!d)
        return -1;
    Page p;
    p.name = name;
    p.paper = paper;
    p.orientation = orientation;
    // A size that is not finite becomes 0 and the page is still added, unlike the entity calls,
    // which refuse such numbers.
    p.width = std::isfinite(w) ? w : 0;
    p.height = std::isfinite(h) ? h : 0;
    return d->addPage(p);
}

int vlPageActive(int mode, int n)
{
    Document* d = D();
    if (!d)
        return -1;
    if (mode != 0)
        return -1;
    if (!d->setActivePage(n))
        return -1;
    // The walk runs over the active page, so its cursor means nothing on another one. A refused
    // change returns earlier and leaves the walk alone.
    E().walk = {};
    return n;
}

int vlPageIndex(const QString& name, int n)
{
    Document* d = D();
    if (!d)
        return -1;
    // With an empty name n chooses: 0 is the active page, another number in range answers itself.
    // Of 3 pages with page 2 active, n = 0 gives 2, n = 1 gives 1 and n = 3 gives -1.
    if (name.isEmpty())
        return n == 0 ? d->activePage() : (n > 0 && n < d->pageCount() ? n : -1);
    for (int i = 0; i < d->pageCount(); ++i)
        if (d->page(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int vlPageCount()
{
    return D() ? D()->pageCount() : 0;
}

// ---------------------------------------------------------------- layers

int vlLayerAdd(const QString& name, double width, int colour, int fill)
{
    Document* d = D();
    // An empty name is refused because vlLayerIndex takes it to mean the current layer, so such a
    // layer could not be found by name.
    if (!d || name.isEmpty() || !std::isfinite(width))
        return -1;
    return d->addLayer(name, width, static_cast<Colour>(colour), static_cast<Colour>(fill));
}

int vlLayerIndex(const QString& name, int)
{
    Document* d = D();
    return d ? tableIndex(d->layers(), name, d->currentLayer()) : -1;
}

int vlLayerActive(int index)
{
    Document* d = D();
    return d && d->setCurrentLayer(index) ? 1 : 0;
}

// ---------------------------------------------------------------- styles

int vlStLineAdd(const QString& name, const QString& description)
{
    Document* d = D();
    if (!d || name.isEmpty())
        return -1;
    return d->addLineStyle(name, description);
}

int vlStLineIndex(const QString& name, int)
{
    Document* d = D();
    return d ? tableIndex(d->lineStyles(), name, d->currentLineStyle()) : -1;
}

int vlStLineActive(int index)
{
    Document* d = D();
    return d && d->setCurrentLineStyle(index) ? 1 : 0;
}

int vlStLineCount()
{
    return D() ? static_cast<int>(D()->lineStyles().size()) : 0;
}
int vlStLineDelete(int index)
{
    return D() && D()->deleteLineStyle(index) ? 1 : 0;
}

int vlStTextIndex(const QString& name, int)
{
    Document* d = D();
    return d ? tableIndex(d->textStyles(), name, d->currentTextStyle()) : -1;
}

// Texts are drawn with the built-in stroke font; nothing to reload.
int vlStTextReload()
{
    return D() ? 1 : 0;
}

int vlSetTextParam(int param, double value)
{
    Document* d = D();
    if (!d || !std::isfinite(value))
        return 0;
    // This is a reference into the document, so the assignments below take effect there at once.
    TextParams& t = d->textParams();
    switch (param) {
    case 1: {
        // Clamping comes before rounding so that a huge value cannot overflow the conversion to
        // int. The limits lie one step outside the valid 0 to 8 and are refused below: 1e20
        // becomes 9 and fails, 3.4 becomes 3 and is stored.
        const int a = static_cast<int>(std::lround(std::clamp(value, -1.0, 9.0)));
        if (a < 0 || a > 8)
            return 0;
        t.align = a;
        return 1;
    }
    case 2:
        if (!(value > 0))
            return 0;
        t.height = value;
        return 1;
    case 3: t.angle = value; return 1;
    case 4:
        // Only zero is refused; a negative width factor is stored as given.
        if (value == 0)
            return 0;
        t.widthScale = value;
        return 1;
    }
    return 0;
}

int vlGetTextParams(TextParams& params)
{
    const Document* d = D();
    if (!d)
        return 0;
    // The caller gets its own copy, so later vlSetTextParam calls do not touch it and
    // vlSetTextParams can put it back whole.
    params = d->textParams();
    return 1;
}

int vlSetTextParams(const TextParams& params)
{
    Document* d = D();
    if (!d)
        return 0;
    d->textParams() = params;
    return 1;
}

int vlStDimAdd(const QString& name)
{
    Document* d = D();
    if (!d || name.isEmpty())
        return -1;
    return d->addDimStyle(name);
}

int vlStDimIndex(const QString& name, int)
{
    Document* d = D();
    return d ? tableIndex(d->dimStyles(), name, d->currentDimStyle()) : -1;
}

int vlStDimActive(int index)
{
    return D() && D()->setCurrentDimStyle(index) ? 1 : 0;
}

int vlStHatchAdd(const QString& name, const QString& definition)
{
    Document* d = D();
    if (!d || name.isEmpty())
        return -1;
    return d->addHatchStyle(name, definition);
}

int vlStHatchIndex(const QString& name, int)
{
    Document* d = D();
    return d ? tableIndex(d->hatchStyles(), name, d->currentHatchStyle()) : -1;
}

int vlStHatchActive(int index)
{
    return D() && D()->setCurrentHatchStyle(index) ? 1 : 0;
}

// ---------------------------------------------------------------- entities

int vlAddLine(double x1, double y1, double x2, double y2)
{
    Document* d = D();
    if (!d || !finite({x1, y1, x2, y2}))
        return -1;
    return added(d, LineEnt{{x1, y1}, {x2, y2}});
}

int vlAddCircle(double xc, double yc, double r)
{
    Document* d = D();
    if (!d || !finite({xc, yc, r}) || !(r > 0))
        return -1;
    return added(d, CircleEnt{{xc, yc}, r});
}

int vlAddArc(double xc, double yc, double r, double a1, double a2)
{
    Document* d = D();
    if (!d || !finite({xc, yc, r, a1, a2}) || !(r > 0))
        return -1;
    // Angles arrive in degrees and are stored in radians, as a start and a sweep and not as two
    // ends. From 30 to 90 degrees the start is pi/6 and the sweep pi/3.
    const double start = normAngle(degToRad(a1));
    const double sweep = normAngle(degToRad(a2) - degToRad(a1));
    if (sweep == 0.0)
        return -1;  // a zero sweep is no arc
    return added(d, ArcEnt{{xc, yc}, r, start, sweep});
}

int vlAddArc3P(double x1, double y1, double x2, double y2, double x3, double y3)
{
    Document* d = D();
    if (!d || !finite({x1, y1, x2, y2, x3, y3}))
        return -1;
    const auto a = arcFrom3Points({x1, y1}, {x2, y2}, {x3, y3});
    // The helper may find no arc through the points. That case is tested first, so the result is
    // read only when there is one.
    if (!a || a->sweep == 0.0)
        return -1;
    return added(d, ArcEnt{a->c, a->r, a->start, a->sweep});
}

int vlAddRect(double xc, double yc, double w, double h, double angle, double radius)
{
    Document* d = D();
    if (!d || !finite({xc, yc, w, h, angle, radius}))
        return -1;
    // The angle is converted to radians here. The angles of texts, hatches and block inserts are
    // stored by their calls as given.
    return added(d, RectEnt{{xc, yc}, w, h, degToRad(angle), radius});
}

int vlPolylineBegin()
{
    // Vertices left from an unfinished polyline are dropped. They are gathered in the Engine, so a
    // document is needed only when vlAddPolyline is called.
    E().polyline.clear();
    E().polylineOpen = true;
    return 1;
}

int vlVertex(double x, double y)
{
    return vlVertexR(x, y, 0.0);
}

int vlVertexR(double x, double y, double r)
{
    if (!E().polylineOpen || !finite({x, y, r}))
        return -1;
    // The third value is stored as a radius for now. Whether it is really a bulge depends on the
    // kind, which is known only in vlAddPolyline.
    E().polyline.push_back(Vertex{{x, y}, r, 0.0});
    return static_cast<int>(E().polyline.size()) - 1;
}

int vlAddPolyline(int kind, int closed)
{
    Document* d = D();
    // The vertices are taken and the polyline is closed before anything is checked, so a failed
    // call ends it too and the next one needs vlPolylineBegin again.
    std::vector<Vertex> v = std::move(E().polyline);
    E().polyline.clear();
    const bool wasOpen = E().polylineOpen;
    E().polylineOpen = false;
    if (!d || !wasOpen || v.empty())
        return -1;
    // An unknown kind is not an error; it is drawn as kind 0.
    if (kind != 0 && kind != 7 && kind != 8 && kind != 9)
        kind = 0;
    PolylineEnt p;
    p.smooth = kind;
    p.closed = closed != 0;
    // A vertex given as (x, y, 1) was stored with radius 1 and bulge 0, and the swap leaves radius
    // 0 and bulge 1.
    if (kind == 9)  // the value given with each vertex is its bulge
        for (Vertex& x : v)
            std::swap(x.radius, x.bulge);
    // Kind 7 has one radius for the whole polyline, taken from the first vertex. It must be read
    // before the vertices are moved into the entity below.
    if (kind == 7)
        p.radius = v.front().radius;
    p.v = std::move(v);
    return added(d, std::move(p));
}

int vlAddText(double x, double y, const QString& text)
{
    Document* d = D();
    if (!d || !finite({x, y}))
        return -1;
    // The parameters are copied into the entity, so changing them later affects new texts and not
    // this one. The style is kept by its id, not by the index that vlStTextIndex answers.
    const TextParams& tp = d->textParams();
    TextEnt t;
    t.p = {x, y};
    t.text = text;
    t.height = tp.height;
    t.widthScale = tp.widthScale;
    t.align = tp.align;
    t.angle = tp.angle;
    t.styleId = d->state().curTextStyle;
    return added(d, std::move(t));
}

int vlAddHatch(int entity, double scale, double angle)
{
    Document* d = D();
    // A current hatch style is required for both ways below, the single entity and the selection.
    if (!d || !finite({scale, angle}) || d->currentHatchStyle() < 0)
        return -1;
    if (entity >= 0) {
        const Entity* e = d->entity(entity);
        if (!e)
            return -1;
        HatchEnt h;
        h.scale = scale;
        h.angle = angle;
        h.styleId = d->state().curHatchStyle;
        auto loop = outlineOf(*e);
        // An entity whose outline has fewer than two points cannot be hatched.
        if (loop.size() < 2)
            return -1;
        h.loops.push_back(std::move(loop));
        return added(d, std::move(h));
    }
    return d->addHatchOfSelection(scale, angle);
}

namespace {
// The shared end of the dimension calls: it gives the dimension the document's current style. The
// callers have already checked the coordinates, so they are not checked again here.
int addDim(DimEnt dim)
{
    Document* d = D();
    if (!d)
        return -1;
    dim.styleId = d->state().curDimStyle;
    return added(d, std::move(dim));
}
}  // namespace

namespace {
// What pos means depends on the type: the y of the dimension for a horizontal one, the x for a
// vertical one and the offset for a parallel one.
int addLinearDim(DimType type, double x1, double y1, double x2, double y2, double pos)
{
    if (!finite({x1, y1, x2, y2, pos}))
        return -1;
    DimEnt dim;
    dim.type = type;
    dim.p1 = {x1, y1};
    dim.p2 = {x2, y2};
    dim.pos = pos;
    return addDim(dim);
}
}  // namespace

int vlAddDimHor(double x1, double y1, double x2, double y2, double y)
{
    return addLinearDim(DimType::Horizontal, x1, y1, x2, y2, y);
}

int vlAddDimVer(double x1, double y1, double x2, double y2, double x)
{
    return addLinearDim(DimType::Vertical, x1, y1, x2, y2, x);
}

int vlAddDimPar(double x1, double y1, double x2, double y2, double offset)
{
    return addLinearDim(DimType::Parallel, x1, y1, x2, y2, offset);
}

int vlAddDimAng(double xc, double yc, double x1, double y1, double x2, double y2, double radius)
{
    if (!finite({xc, yc, x1, y1, x2, y2, radius}))
        return -1;
    DimEnt dim;
    dim.type = DimType::Angular;
    dim.c = {xc, yc};
    dim.p1 = {x1, y1};
    dim.p2 = {x2, y2};
    dim.pos = radius;
    return addDim(dim);
}

int vlAddDimRad(double xc, double yc, double xr, double yr, double offset)
{
    if (!finite({xc, yc, xr, yr, offset}))
        return -1;
    DimEnt dim;
    dim.type = DimType::Radial;
    dim.c = {xc, yc};
    dim.p1 = {xr, yr};
    dim.pos = offset;
    return addDim(dim);
}

int vlAddDimDiam(double xc, double yc, double xr, double yr)
{
    if (!finite({xc, yc, xr, yr}))
        return -1;
    DimEnt dim;
    dim.type = DimType::Diameter;
    dim.c = {xc, yc};
    dim.p1 = {xr, yr};
    return addDim(dim);
}

int vlAddDimOrd(double x, double y, double xText, double yText, int showY)
{
    if (!finite({x, y, xText, yText}))
        return -1;
    DimEnt dim;
    dim.type = showY ? DimType::OrdinateY : DimType::OrdinateX;
    dim.p1 = {x, y};
    dim.p2 = {xText, yText};
    return addDim(dim);
}

int vlAddBlockIns(int block, double x, double y, double angle, double sx, double sy)
{
    Document* d = D();
    // A zero scale is refused in either direction, while a negative one passes.
    if (!d || !finite({x, y, angle, sx, sy}) || sx == 0 || sy == 0)
        return -1;
    // Block -1 stands for the block defined last. There may be none, so the range check has to
    // come after this.
    if (block == -1)
        block = d->lastDefinedBlock();
    if (block < 0 || block >= d->blockCount())
        return -1;
    // The entity refers to the block by its id; the index the caller used is not kept.
    return added(d, InsertEnt{{x, y}, d->block(block).id, angle, sx, sy});
}

// ---------------------------------------------------------------- walk and properties

int vlGetEntity(int what, int selectedOnly, int)
{
    Document* d = D();
    if (!d)
        return -1;
    Engine::Walk& w = E().walk;
    if (what == 6) {
        // The choice is remembered for the whole walk, so the selectedOnly argument of later calls
        // with 7 has no effect.
        w.selectedOnly = selectedOnly != 0;
        w.cursor = 0;
    } else if (what != 7) {
        return -1;
    }
    const int h = w.selectedOnly ? d->nextSelected(w.cursor) : d->nextOnPage(w.cursor);
    // Handles start at 1, so 0 can mean "no further entity" here and "before the first" in the
    // cursor.
    if (h == 0) {
        // Storing the 0 would make the next call with 7 start over from the first entity.
        w.cursor = d->slotCount();
        return -1;
    }
    w.cursor = h;
    return h;
}

int vlEntValid(int entity)
{
    const Document* d = D();
    return d && d->isValid(entity) ? 1 : 0;
}

int vlPropGetInt(int id, int object)
{
    Document* d = docFor(id, object);
    int v = -1;
    // A missing document, an unknown property and a value that does not convert to an integer all
    // end in the same log line and -1.
    if (!d || !propToInt(getProperty(*d, id, object), v)) {
        reportBadProperty("integer", id, object);
        return -1;
    }
    return v;
}

double vlPropGetDbl(int id, int object)
{
    Document* d = docFor(id, object);
    double v = 0.0;
    if (!d || !propToDouble(getProperty(*d, id, object), v)) {
        reportBadProperty("real", id, object);
        return 0.0;
    }
    return v;
}

int vlPropGet(int id, int object, QString& value)
{
    // Cleared first so that a failed read leaves an empty string and not the caller's old text.
    value.clear();
    Document* d = docFor(id, object);
    // A missing document is given the same empty value as a missing property, so one check covers
    // both.
    const PropValue v = d ? getProperty(*d, id, object) : PropValue{};
    if (std::holds_alternative<std::monostate>(v)) {
        reportBadProperty("text", id, object);
        return 0;
    }
    value = propToString(v);
    return 1;
}

namespace {
int put(int id, int object, const PropValue& v)
{
    // The reply belongs to the Engine and not to a document, so it is handled before the lookup
    // and works with no document open.
    if (id == prop::EngineTextReply) {  // the answer to msg::GetString
        E().setReply(propToString(v));
        return 1;
    }
    Document* d = docFor(id, object);
    if (!d || !putProperty(*d, id, object, v)) {
        reportBadProperty("writable", id, object);
        return 0;
    }
    return 1;
}
}  // namespace

int vlPropPutInt(int id, int object, int value)
{
    return put(id, object, value);
}
int vlPropPutDbl(int id, int object, double value)
{
    // Refused before put, so nothing reaches the property and nothing is logged.
    if (!std::isfinite(value))
        return 0;
    return put(id, object, value);
}
int vlPropPut(int id, int object, const QString& value)
{
    return put(id, object, value);
}

// ---------------------------------------------------------------- selection and editing

int vlSelect(int flag, int entity)
{
    Document* d = D();
    if (!d)
        return 0;
    // Here -1 means the whole active page, not the current selection as in the editing calls
    // below.
    if (entity == -1) {
        d->selectAllOnPage(flag != 0);
        return 1;
    }
    if (!d->isValid(entity))
        return 0;
    d->select(entity, flag != 0);
    return 1;
}

int vlErase(int entity)
{
    // Inside the lambda D() needs no null check: forTargets calls it only after finding a
    // document.
    return forTargets(D(), entity, [](int h) { return D()->erase(h); });
}

int vlMove(int entity, double dx, double dy)
{
    if (!finite({dx, dy}))
        return -1;
    return forTargets(D(), entity, [&](int h) { return D()->transform(h, Affine::translate(dx, dy)); });
}

int vlCopy(int entity, double dx, double dy)
{
    if (!finite({dx, dy}))
        return -1;
    Document* d = D();
    if (!d)
        return -1;
    if (entity >= 0)
        return d->copy(entity, Affine::translate(dx, dy));
    // For a selection the answer is the handle of the last copy, not a count as in vlMove. An
    // empty selection gives -1.
    int last = -1;
    for (int h : d->selection())
        last = d->copy(h, Affine::translate(dx, dy));
    return last;
}

int vlMirror(int entity, double x1, double y1, double x2, double y2)
{
    // Two equal points define no line to mirror in.
    if (!finite({x1, y1, x2, y2}) || (x1 == x2 && y1 == y2))
        return -1;
    const Affine m = Affine::mirrorLine({x1, y1}, {x2, y2});
    return forTargets(D(), entity, [&](int h) { return D()->transform(h, m); });
}

int vlExplode(int entity)
{
    Document* d = D();
    if (!d)
        return -1;
    int parts = 0;
    const int r = forTargets(d, entity, [&](int h) {
        const Entity* e = d->entity(h);
        // Only block inserts can be exploded. Others answer false, so forTargets does not count
        // them.
        if (!e || !std::holds_alternative<InsertEnt>(e->g))
            return false;
        parts += static_cast<int>(d->explode(h).size());
        return true;
    });
    // The count from forTargets only tells failure; the answer is the number of parts. Two inserts
    // of 3 and 4 parts selected with a line give 7. A line given by its handle gives -1, but a
    // selection without inserts gives 0.
    return r < 0 ? -1 : parts;
}

int vlCbCopy()
{
    Document* d = D();
    return d ? E().clipboard().copySelection(*d) : 0;
}

int vlCbPaste(double x, double y)
{
    Document* d = D();
    if (!d || !finite({x, y}))
        return 0;
    return static_cast<int>(E().clipboard().paste(*d, {x, y}).size());
}

// ---------------------------------------------------------------- blocks

int vlBlockBegin()
{
    Document* d = D();
    if (!d)
        return 0;
    d->beginBlock();
    return 1;
}

int vlBlockAdd(const QString& name, double x, double y)
{
    Document* d = D();
    if (!d)
        return -1;
    // Bad coordinates still reach endBlock, so the definition begun by vlBlockBegin is ended on
    // this path as well.
    if (!finite({x, y}))
        return d->endBlock(QString(), {});
    return d->endBlock(name, {x, y});
}

int vlBlockIndex(const QString& name, int n)
{
    Document* d = D();
    if (!d)
        return -1;
    // Blocks have no current one, so with an empty name n = 0 means block 0, unlike in
    // vlPageIndex.
    if (name.isEmpty())
        return n >= 0 && n < d->blockCount() ? n : -1;
    return d->blockIndex(name);
}

int vlBlockCount()
{
    return D() ? D()->blockCount() : 0;
}
int vlBlockExtents(int index, double& x1, double& y1, double& x2, double& y2)
{
    const Document* d = D();
    if (!d || index < 0 || index >= d->blockCount())
        return 0;
    const Block& b = d->block(index);
    const Box box = d->blockBox(b.id, true);
    if (box.empty())
        return 0;
    // The box is given relative to the base point: x from 10 to 30 with the base at 10 is answered
    // as 0 to 20. On failure the four outputs are left untouched.
    x1 = box.x1 - b.base.x;
    y1 = box.y1 - b.base.y;
    x2 = box.x2 - b.base.x;
    y2 = box.y2 - b.base.y;
    return 1;
}

int vlBlockDelete(int index)
{
    return D() && D()->deleteBlock(index) ? 1 : 0;
}

// ---------------------------------------------------------------- commands

int vlExecute(int code)
{
    // With a frontend the answer is 1 whatever the command did, since execute reports nothing back
    // here.
    if (Frontend* f = E().frontend()) {
        f->execute(code);
        return 1;
    }
    Document* d = D();
    if (!d)
        return 0;
    // Headless: only what needs no window.
    if (code == cmd::Undo)
        return d->undo() ? 1 : 0;
    if (code == cmd::Redo)
        return d->redo() ? 1 : 0;
    // Other commands are accepted headless and do nothing, so callers need not treat that case
    // specially.
    return 1;
}

int vlUpdate()
{
    return D() ? 1 : 0;
}

int vlRedraw()
{
    if (Frontend* f = E().frontend())
        f->redraw();
    return 1;
}

int vlSetFocus()
{
    if (Frontend* f = E().frontend())
        f->setFocus();
    return 1;
}

int vlBringIntoView(double x1, double y1, double x2, double y2)
{
    // The box grows to hold both points, so the corners may be given in either order.
    Box b;
    b.add(Vec2{x1, y1});
    b.add(Vec2{x2, y2});
    Frontend* f = E().frontend();
    return f && !b.empty() && f->bringIntoView(b) ? 1 : 0;
}

void vlSetMsgHandler(MsgHandler handler)
{
    E().setMsgHandler(std::move(handler));
}

// ---------------------------------------------------------------- progress

int vlIndicCreate(EngineWindow* wnd, const QString& text)
{
    Frontend* f = E().frontend();
    E().indicator = f ? f->createIndicator(wnd, text) : nullptr;
    // After this call there is always an indicator, a silent one if need be, so the range and step
    // calls answer 0 only before a create or after a destroy.
    if (!E().indicator)
        E().indicator = std::make_unique<SilentIndicator>();
    return 1;
}

int vlIndicSetRange(int low, int high)
{
    if (!E().indicator)
        return 0;
    E().indicator->setRange(low, high);
    return 1;
}

int vlIndicStep()
{
    if (!E().indicator)
        return 0;
    E().indicator->step();
    return 1;
}

int vlIndicDestroy()
{
    E().indicator.reset();
    return 1;
}
