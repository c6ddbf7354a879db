#pragma once
// The entities of a document's page, and their kinds, in walk order: what
// the DXF tests compare.

#include "platform/cad/Document.h"

#include <vector>

namespace cad::test {

inline std::vector<const Entity*> entities(const Document& doc)
{
    std::vector<const Entity*> out;
    doc.forEachOnPage([&](int, const Entity& e) { out.push_back(&e); });
    return out;
}

inline std::vector<Kind> kinds(const Document& doc)
{
    std::vector<Kind> out;
    doc.forEachOnPage([&](int, const Entity& e) { out.push_back(e.kind()); });
    return out;
}

inline std::vector<Kind> kinds(const std::vector<EntityPtr>& es)
{
    std::vector<Kind> out;
    for (const EntityPtr& e : es)
        out.push_back(e->kind());
    return out;
}

}  // namespace cad::test
