// The blocks of a DXF file and the inserts that place them.

#include "platform/cad/DxfReader.h"
#include "platform/cad/Shapes.h"

#include <algorithm>
#include <set>

namespace cad::dxf {

// Blocks of a name starting with '*' are drawings of dimensions and the
// like, kept only for what inserts them.
void Importer::dropUnusedAnonymousBlocks()
{
    std::set<int> used;
    auto note = [&](const Entity* e) {
        if (const auto* in = e ? std::get_if<InsertEnt>(&e->g) : nullptr)
            used.insert(in->blockId);
    };
    for (const auto& b : s.blocks)
        for (const EntityPtr& e : b->entities)
            note(e.get());
    for (const auto& e : s.store)
        note(e.get());
    s.blocks.erase(
        std::remove_if(s.blocks.begin(), s.blocks.end(),
                       [&](const auto& b) { return b->name.startsWith(QLatin1Char('*')) && !used.count(b->id); }),
        s.blocks.end());
}

void Importer::addBlock(const DL_BlockData& d)
{
    flush();
    const QString name = decode(d.name);
    const QString up = name.toUpper();
    // The model space's own block holds model space entities, placed
    // as the entities' section places them (some writers put them
    // there alone); a paper space's block is not drawn.
    skipBlock_ = name.isEmpty() || up.startsWith(QLatin1String("*PAPER_SPACE"));
    modelBlock_ = up.startsWith(QLatin1String("*MODEL_SPACE"));
    inBlock_ = true;
    block_.reset();
    if (skipBlock_ || modelBlock_)
        return;
    block_ = std::make_shared<Block>();
    block_->id = blockIdFor(name);
    block_->name = name;
    block_->base = {d.bpx, d.bpy};
}

void Importer::endBlock()
{
    flush();
    if (block_) {
        auto it = std::find_if(s.blocks.begin(), s.blocks.end(), [&](const auto& b) { return b->id == block_->id; });
        if (it != s.blocks.end())
            *it = block_;
        else
            s.blocks.push_back(block_);
    }
    block_.reset();
    inBlock_ = false;
    skipBlock_ = modelBlock_ = false;
}

void Importer::addInsert(const DL_InsertData& d)
{
    flush();
    const QString name = decode(d.name);
    if (name.isEmpty())
        return;
    const int cols = std::max(1, d.cols), rows = std::max(1, d.rows);
    if (static_cast<long long>(cols) * rows > lim_.maxArrayCount) {
        tooLarge = true;
        return;
    }
    // The entities before it are placed (their layers made) before
    // the block it names is.
    const Header h = header();
    const bool mirror = mirrored();
    const int id = blockIdFor(name);
    const double sx = d.sx == 0 ? 1.0 : d.sx, sy = d.sy == 0 ? 1.0 : d.sy;
    const Affine rot = Affine::rotate(degToRad(d.angle));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const Vec2 off = rot.mapVector({c * d.colSp, r * d.rowSp});
            const InsertEnt in{{d.ipx + off.x, d.ipy + off.y}, id, d.angle, sx, sy};
            outputWith(h, mirror ? mirrorX(in) : Geometry(in));
        }
}

int Importer::blockIdFor(const QString& name)
{
    const QString key = name.toUpper();
    auto it = blocks_.find(key);
    if (it != blocks_.end())
        return it->second;
    const int id = s.nextId++;
    blocks_[key] = id;
    return id;
}

}  // namespace cad::dxf
