/*
 * Copies a document's selection and pastes it into any document, translating table ids on the way.
 * Copying keeps the selected entities, a snapshot of the source's tables and a reference box.
 * Pasting then runs each entity through a fresh mapper, which finds or creates the matching
 * entries in the destination, and moves the result before adding it. The clipboard itself stays
 * unchanged, so one copy can be pasted repeatedly.
 */
#include "platform/cad/Clipboard.h"

#include <map>
#include <set>

namespace cad {

namespace {

// Maps the ids of a source document's objects to a destination's.
class IdMapper {
public:
    IdMapper(const DocState& src, Document& dst) : src_(src), dst_(dst) {}

    // Goes from source id to name to destination id: if id 7 is "Walls" here and "Walls" has id 3
    // there, 7 becomes 3 and the destination's own properties win. An id unknown to the source
    // falls back to the destination's first entry, or 0 if its table is empty.
    template <class T>
    int mapTable(const std::vector<T>& srcTable, std::vector<T>& dstTable, int id, std::map<int, int>& cache)
    {
        if (auto it = cache.find(id); it != cache.end())
            return it->second;
        int out = dstTable.empty() ? 0 : dstTable.front().id;
        const int si = indexById(srcTable, id);
        if (si >= 0) {
            const T& obj = srcTable[static_cast<std::size_t>(si)];
            const int di = indexByName(dstTable, obj.name);
            if (di >= 0) {
                out = dstTable[static_cast<std::size_t>(di)].id;
            } else {
                T copy = obj;
                // The source's id may already belong to another entry in the destination.
                copy.id = nextId();
                dstTable.push_back(copy);
                out = copy.id;
            }
        }
        cache[id] = out;
        return out;
    }

    Entity map(const Entity& e)
    {
        Entity out = e;
        out.layerId = mapTable(src_.layers, dst_.layersRef(), e.layerId, layers_);
        out.lineStyleId = mapTable(src_.lineStyles, dst_.lineStylesRef(), e.lineStyleId, lines_);
        if (auto* t = std::get_if<TextEnt>(&out.g))
            t->styleId = mapTable(src_.textStyles, dst_.textStylesRef(), t->styleId, texts_);
        if (auto* d = std::get_if<DimEnt>(&out.g))
            d->styleId = mapTable(src_.dimStyles, dst_.dimStylesRef(), d->styleId, dims_);
        if (auto* h = std::get_if<HatchEnt>(&out.g))
            h->styleId = mapTable(src_.hatchStyles, dst_.hatchStylesRef(), h->styleId, hatches_);
        if (auto* in = std::get_if<InsertEnt>(&out.g))
            in->blockId = mapBlock(in->blockId, 0);
        return out;
    }

private:
    int nextId() { return dst_.allocateId(); }

    int mapBlock(int id, int depth)
    {
        if (auto it = blocks_.find(id); it != blocks_.end())
            return it->second;
        const Block* b = nullptr;
        for (const auto& blk : src_.blocks)
            if (blk->id == id)
                b = blk.get();
        if (!b || depth > 16)
            return -1;
        const int existing = dst_.blockIndex(b->name);
        if (existing >= 0)
            return blocks_[id] = dst_.block(existing).id;
        std::vector<EntityPtr> parts;
        // An insert of this block met while its parts are being mapped gets -1 from the cache,
        // which ends the recursion.
        blocks_[id] = -1;  // guards against a block that holds itself
        for (const EntityPtr& p : b->entities) {
            if (!p)
                continue;
            Entity m = map(*p);
            // The source id is read from p, since map() has already put a destination id into m.
            if (auto* in = std::get_if<InsertEnt>(&m.g))
                in->blockId = mapBlock(std::get<InsertEnt>(p->g).blockId, depth + 1);
            parts.push_back(std::make_shared<Entity>(std::move(m)));
        }
        // Nested blocks are defined during the loop, so they exist before the block that inserts
        // them.
        const int index = dst_.defineBlock(b->name, b->base, std::move(parts));
        return blocks_[id] = index >= 0 ? dst_.block(index).id : -1;
    }

    const DocState& src_;
    Document& dst_;
    std::map<int, int> layers_, lines_, texts_, dims_, hatches_, blocks_;
};

}  // namespace

int Clipboard::copySelection(const Document& src)
{
    clear();
    for (int h = src.firstSelected(); h; h = src.nextSelected(h)) {
        const EntityPtr e = src.shared(h);
        entities_.push_back(e);
        box_.add(src.entityGeometryBox(*e));
    }
    // With only texts or dimensions selected the geometry box stays empty, so their full boxes
    // supply the reference corner.
    if (box_.empty())
        for (const EntityPtr& e : entities_)
            box_.add(src.entityBox(*e));
    tables_ = src.state();
    tables_.store.clear();
    return static_cast<int>(entities_.size());
}

std::vector<int> Clipboard::paste(Document& dst, Vec2 at) const
{
    std::vector<int> out;
    if (entities_.empty())
        return out;
    IdMapper mapper(tables_, dst);
    const Vec2 ref = box_.empty() ? Vec2{} : Vec2{box_.x1, box_.y1};
    // With the corner at (10, 5) and a target of (100, 50), everything shifts by (90, 45).
    const Affine m = Affine::translate(at.x - ref.x, at.y - ref.y);
    for (const EntityPtr& e : entities_) {
        Entity c = transformed(mapper.map(*e), m);
        c.page = dst.blockOpen() ? Document::kPendingPage : dst.activePage();
        out.push_back(dst.addEntity(std::move(c)));
    }
    dst.touch();
    return out;
}

void Clipboard::clear()
{
    entities_.clear();
    tables_ = DocState{};
    box_ = Box{};
}

}  // namespace cad
