#pragma once
// The engine's clipboard, shared by every document: copies of the selected
// entities together with the layers, styles and blocks they use, so a paste
// into another document can map them by name.

#include "platform/cad/Document.h"

#include <vector>

namespace cad {

class Clipboard {
public:
    // Copy the selection of a document; answers the number of entities.
    int copySelection(const Document& src);
    // Paste into the active page of dst so that the lower-left corner of the
    // copied geometry (texts and dimensions left out, as for block extents)
    // lands at 'at'. Layers and styles are matched by name (without case);
    // missing ones are created with the source's properties; blocks are
    // matched by name, missing ones defined. Answers the new handles.
    std::vector<int> paste(Document& dst, Vec2 at) const;
    bool empty() const { return entities_.empty(); }
    void clear();

private:
    std::vector<EntityPtr> entities_;
    DocState tables_;  // the source's tables and blocks (entity store left empty)
    Box box_;
};

}  // namespace cad
