#pragma once
// The drawing document: pages, named tables, blocks and entities, with the
// current settings the program's calls work against.
//
// Entities live in store addressed by handle (slot index + 1). A handle is
// never reused within a document: erasing leaves an empty slot, undo keeps
// the slot count, and new entities always take a fresh slot at the end. A
// page walk goes by handle order, so entities appended during a walk (the
// parts of an explode) are visited by it.
//
// State that undo restores lives in DocState and is copied as a whole; the
// entities and blocks in it are shared pointers, copied on write, so a
// snapshot costs one pointer per entity and shares every unchanged entity.

#include "platform/cad/Entity.h"
#include "platform/cad/EntityStore.h"
#include "platform/cad/Tables.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace cad {

struct Page {
    QString name;
    int paper = 0;
    int orientation = 1;
    double width = 0, height = 0;
    Colour colour = 0x80FFFFFF;
};

struct TextParams {
    int align = 0;
    double height = 2.5;
    double angle = 0;  // degrees
    double widthScale = 1.0;
};

// Document properties 141..150: grid origin, steps, colours.
struct GridSettings {
    bool show = false;
    double originX = 0, originY = 0;
    double stepX = 10, stepY = 10;
    Colour colour = 0x80A9A9A9;
    double boldX = 10, boldY = 10;
    Colour boldColour = 0x80D3D3D3;
};

// How points are drawn: mode 0 a dot, 1 nothing, 2 a "+", 3 an "x", 4 a
// stroke upwards; 32 added circles it, 64 added squares it. The figure is
// size drawing units across; with a size of 0, 5 percent of the view's
// height; with a negative one, that many percent of it.
struct PointStyle {
    int mode = 0;
    double size = 0;
};

struct DocState {
    std::vector<Page> pages{Page{}};
    std::vector<Layer> layers;
    std::vector<LineStyle> lineStyles;
    std::vector<TextStyle> textStyles;
    std::vector<DimStyle> dimStyles;
    std::vector<HatchStyle> hatchStyles;
    std::vector<std::shared_ptr<Block>> blocks;
    EntityStore store;

    int activePage = 0;
    int curLayer = 0, curLineStyle = 0, curTextStyle = 0, curDimStyle = 0, curHatchStyle = 0;  // ids
    TextParams text;
    GridSettings grid;
    PointStyle points;
    int nextId = 1;  // for table objects and blocks
};

// Remove inserts that would make a block contain itself (directly or
// through other blocks): a drawing from outside may hold such a loop.
void breakBlockCycles(DocState& s);

// Drawings whose blocks expand to more entities than this are refused at
// load: every insert of a block counts all the entities it stands for.
constexpr std::uint64_t kMaxExpandedEntities = 10'000'000;
// The entities of the pages with every insert expanded (each insert counts
// too), saturating just above kMaxExpandedEntities. Linear in the size of
// the file however deep the blocks nest.
std::uint64_t expandedEntityCount(const DocState& s);

// How far from the origin a drawing reaches, in millimetres: a thousand
// kilometres. No panel, cabinet or plant drawing comes near it, a double
// still resolves a tenth of a micrometre there, and sums and products of
// such coordinates stay far inside a double's range, so boxes, widths and
// placements made of them are always finite.
constexpr double kMaxCoordinate = 1e9;

// A polygon made of straight segments, used where an outline is needed
// (hatch boundaries, non-uniform scaling of curves).
std::vector<Vertex> outlineOf(const Entity& e);

class Document {
public:
    static constexpr int kPendingPage = -1;  // entities of an unfinished block definition

    Document();

    // ---- pages ----
    int pageCount() const { return static_cast<int>(st_.pages.size()); }
    int activePage() const { return st_.activePage; }
    bool setActivePage(int index);
    int addPage(const Page& p);
    const Page& page(int index) const { return st_.pages[static_cast<std::size_t>(index)]; }
    Page& pageRef(int index) { return st_.pages[static_cast<std::size_t>(index)]; }

    // ---- tables ----
    // Add one (making it current); an existing name (without case) is reused
    // and made current. Answers the index.
    int addLayer(const QString& name, double width, Colour colour, Colour fill);
    int addLineStyle(const QString& name, const QString& description, bool* existed = nullptr);
    int addTextStyle(const QString& name, const QString& font);
    int addDimStyle(const QString& name);
    int addHatchStyle(const QString& name, const QString& definition);
    bool deleteLineStyle(int index);           // style 0 is never deleted
    int allocateId() { return st_.nextId++; }  // for objects added to the tables directly

    const std::vector<Layer>& layers() const { return st_.layers; }
    const std::vector<LineStyle>& lineStyles() const { return st_.lineStyles; }
    const std::vector<TextStyle>& textStyles() const { return st_.textStyles; }
    const std::vector<DimStyle>& dimStyles() const { return st_.dimStyles; }
    const std::vector<HatchStyle>& hatchStyles() const { return st_.hatchStyles; }
    std::vector<Layer>& layersRef()
    {
        ++layersRevision_;  // what blocks draw follows their layers
        return st_.layers;
    }
    std::vector<LineStyle>& lineStylesRef() { return st_.lineStyles; }
    std::vector<TextStyle>& textStylesRef() { return st_.textStyles; }
    std::vector<DimStyle>& dimStylesRef()
    {
        ++extentsRevision_;  // dimension boxes follow their style
        return st_.dimStyles;
    }
    std::vector<HatchStyle>& hatchStylesRef() { return st_.hatchStyles; }

    // Current objects, by index (-1 when the table is empty).
    int currentLayer() const { return indexById(st_.layers, st_.curLayer); }
    int currentLineStyle() const { return indexById(st_.lineStyles, st_.curLineStyle); }
    int currentTextStyle() const { return indexById(st_.textStyles, st_.curTextStyle); }
    int currentDimStyle() const { return indexById(st_.dimStyles, st_.curDimStyle); }
    int currentHatchStyle() const { return indexById(st_.hatchStyles, st_.curHatchStyle); }
    bool setCurrentLayer(int index);
    bool setCurrentLineStyle(int index);
    bool setCurrentTextStyle(int index);
    bool setCurrentDimStyle(int index);
    bool setCurrentHatchStyle(int index);

    // Objects an entity refers to; an id that no longer exists resolves to
    // the first object of the table (never null while the table has one).
    const Layer* layerOf(const Entity& e) const;
    const LineStyle* lineStyleOf(const Entity& e) const;
    int layerIndexOf(const Entity& e) const;
    int lineStyleIndexOf(const Entity& e) const;
    const TextStyle* textStyleById(int id) const;
    const DimStyle* dimStyleById(int id) const;
    const HatchStyle* hatchStyleById(int id) const;
    // Colour an entity is drawn with: its own, or its layer's.
    Colour drawColour(const Entity& e) const;
    // Whether an entity is drawn on the medium: it is visible and its layer
    // is drawn there, except that a part of a block (inBlock) on layer "0"
    // is drawn as its insert is.
    bool drawn(const Entity& e, Medium m, bool inBlock) const;

    TextParams& textParams() { return st_.text; }
    const TextParams& textParams() const { return st_.text; }
    GridSettings& grid() { return st_.grid; }
    const GridSettings& grid() const { return st_.grid; }

    // ---- blocks ----
    int blockCount() const { return static_cast<int>(st_.blocks.size()); }
    const Block& block(int index) const { return *st_.blocks[static_cast<std::size_t>(index)]; }
    const Block* blockById(int id) const;
    int blockIndexById(int id) const;
    int blockIndex(const QString& name) const;
    // Define (or redefine, for an existing name) a block from entities.
    int defineBlock(const QString& name, Vec2 base, std::vector<EntityPtr> entities);
    bool renameBlock(int index, const QString& name);
    // Delete a block; inserts of it on the pages are erased too.
    bool deleteBlock(int index);

    // Unfinished block definition: entities added while it is open go to
    // the pending page; endBlock turns them into a block.
    void beginBlock();
    bool blockOpen() const { return blockOpen_; }
    int endBlock(const QString& name, Vec2 base);               // -1 on failure (pending entities discarded)
    int lastDefinedBlock() const { return lastDefinedBlock_; }  // index or -1

    // ---- entities ----
    int slotCount() const { return static_cast<int>(st_.store.size()); }
    bool isValid(int handle) const
    {
        return handle >= 1 && handle <= slotCount() && st_.store[static_cast<std::size_t>(handle - 1)] != nullptr;
    }
    const Entity* entity(int handle) const
    {
        return isValid(handle) ? st_.store[static_cast<std::size_t>(handle - 1)].get() : nullptr;
    }
    EntityPtr shared(int handle) const
    {
        return isValid(handle) ? st_.store[static_cast<std::size_t>(handle - 1)] : nullptr;
    }
    // Entity for changing; copied first when a snapshot shares it.
    Entity* edit(int handle);
    // Add with the current layer, line style and page (or the pending block).
    int add(Geometry g);
    // Add a complete entity as it stands.
    int addEntity(Entity e);
    bool erase(int handle);

    // Page walk in handle order: first/next entity on a page (active page if
    // page < 0), or on the selection. 0 when none is left.
    int firstOnPage(int page = -1) const { return nextOnPage(0, page); }
    int nextOnPage(int after, int page = -1) const;
    int firstSelected() const { return nextSelected(0); }
    int nextSelected(int after) const;
    // Call f(handle, entity) for every entity of a page (active if page < 0).
    void forEachOnPage(const std::function<void(int, const Entity&)>& f, int page = -1) const;

    // ---- selection (not part of undo or the file) ----
    bool isSelected(int handle) const;
    void select(int handle, bool on);
    void selectAllOnPage(bool on);
    std::vector<int> selection() const;
    int selectionCount() const { return selectedCount_; }
    // Whether each handle is selected, by handle - 1; handles past its end
    // are not. Changes with selectionChanges().
    const std::vector<char>& selectionFlags() const { return selected_; }
    // A counter that changes whenever the selection does.
    quint64 selectionChanges() const { return selectionChanges_; }

    // ---- edits (entity < 0 means the selection) ----
    bool transform(int handle, const Affine& m);  // move, rotate, mirror, scale in place
    int copy(int handle, const Affine& m);        // adds a transformed copy, answers it
    // Replace an insert by its parts, appended at the end; answers the new handles.
    std::vector<int> explode(int handle);
    // Hatch the outline of the selected entities with the current hatch style.
    int addHatchOfSelection(double scale, double angle);

    // ---- extents ----
    // An entity's box, whether it is drawn or not (a block's parts that are
    // never drawn left out); an insert of a block that draws nothing has its
    // insertion point.
    Box entityBox(const Entity& e) const;
    Box entityGeometryBox(const Entity& e) const;        // texts and dimensions left out
    Box blockBox(int blockId, bool geometryOnly) const;  // in block coordinates
    // What is drawn on a page (active if page < 0), on the medium: entities
    // not drawn, on layers not drawn, and inserts of blocks that draw
    // nothing have no part in it. What zoom all and a fitted print show.
    Box pageExtents(int page = -1, Medium m = Medium::Screen) const;
    Box extents() const;  // every page, on screen

    // ---- undo ----
    // One step groups every change made between begin and end; steps nest
    // (the program's edits inside a command's callbacks join its step).
    // Changes made outside any step (the program placing templates from a
    // dialog, say) become a step of their own at the next step, undo or redo:
    // restoring an older snapshot must never silently drop them.
    // clearHistory() forgets everything up to now, including such changes.
    void beginUndoStep();
    void endUndoStep();
    bool inUndoStep() const { return stepDepth_ > 0; }
    bool canUndo() const { return !undo_.empty() || hasLooseChanges(); }
    bool canRedo() const { return !redo_.empty() && !hasLooseChanges(); }
    bool undo();
    bool redo();
    void clearHistory();

    // Replace the whole content (load, import); handles restart from 1.
    void replaceState(DocState s);
    // Leaves out of a state being loaded every entity, of its pages and of
    // its blocks, that reaches beyond kMaxCoordinate: a point or size of it,
    // or what it draws (a text's strokes, a dimension, a block where an
    // insert places it; a block is judged once the blocks it places are).
    // The page's slots left out are told to pageSlotLeftOut, by their
    // position in s.store before; the rest keep their order. Answers how
    // many were left out in all. For a state with its block loops broken.
    static std::size_t leaveOutOfRange(DocState& s, const std::function<void(std::size_t)>& pageSlotLeftOut = {});
    const DocState& state() const { return st_; }
    // A counter that changes with every edit: views and caches compare it.
    quint64 revision() const { return revision_; }
    void touch() { ++revision_; }
    // A counter that changes when the boxes of entities may change without
    // the entities themselves changing: a block or a dimension style was
    // edited, or the whole state replaced. Block boxes are cached against it.
    quint64 extentsRevision() const { return extentsRevision_; }
    // How many of the revision's changes were changes of single entities
    // (added, erased or edited): while both counters moved alike, nothing
    // but entities changed, and a view need only redraw where they were.
    // An undo or redo of a step that changed nothing but entities counts as
    // one such change: it restores entities only.
    quint64 entityChanges() const { return entityChanges_; }

    QString path;           // file the document was loaded from or saved to
    int currentVertex = 0;  // polyline vertex that vertex properties address

private:
    // entitiesOnly: s differs from the state only in its entities (and in
    // what a revision does not count, such as the current layer).
    void restore(const DocState& s, bool entitiesOnly);
    bool hasLooseChanges() const { return stepDepth_ == 0 && revision_ != baseRevision_; }
    void recordLooseChanges();
    void markHistoryBase();
    struct Step;
    void pushStep(Step s);
    std::shared_ptr<Block> editBlock(int index);
    void ensureDefaults();
    // What a box takes in: everything, geometry only, or what is drawn on
    // screen or on paper.
    enum class BoxOf { Everything, Geometry, Screen, Paper };
    Box entityBoxImpl(const Entity& e, BoxOf what, int depth) const;
    bool withinRange(const Entity& e) const;
    Box blockBoxImpl(int blockId, BoxOf what, int depth) const;

    DocState st_;
    std::vector<char> selected_;
    int selectedCount_ = 0;
    quint64 selectionChanges_ = 0;
    bool blockOpen_ = false;
    int lastDefinedBlock_ = -1;
    int stepDepth_ = 0;
    DocState stepStart_;
    quint64 stepStartRevision_ = 0;
    quint64 stepStartEntityChanges_ = 0;
    struct Step {
        DocState before, after;
        bool entitiesOnly = false;  // nothing but entities changed between them
    };
    // Whether the revisions since (revision, entityChanges) changed nothing
    // but entities.
    bool entitiesOnlySince(quint64 revision, quint64 entityChanges) const
    {
        return revision_ - revision == entityChanges_ - entityChanges;
    }
    std::vector<Step> undo_, redo_;
    quint64 revision_ = 1;
    quint64 extentsRevision_ = 1;
    quint64 layersRevision_ = 1;  // changes whenever the layers may have
    quint64 entityChanges_ = 0;
    // The state at the last history boundary, the start of loose changes.
    DocState base_;
    quint64 baseRevision_ = 1;
    quint64 baseEntityChanges_ = 0;
    struct CachedBox {
        quint64 extentsRevision = 0, layersRevision = 0;
        Box box;
    };
    mutable std::unordered_map<long long, CachedBox> blockBoxCache_;
};

// Transform of an entity: the geometry mapped by m, converting kinds where
// the shape cannot stay of its kind (a circle scaled unevenly becomes a
// polyline, a horizontal dimension turned off-axis becomes a parallel one).
Entity transformed(const Entity& e, const Affine& m);
// Parts of a block placed by an insert transform (nested inserts stay
// inserts when their placement can be expressed as one).
void explodeBlock(const Document& doc, const Block& b, const Affine& m, const Entity& insertHeader,
                  std::vector<Entity>& out, int depth = 0);

}  // namespace cad
