#pragma once
// The record lists the outline routines work on, as 1-based views: element 0
// is a placeholder and records 1..size()-1 are in use, as in the shared lists.
// The routines here take these views; the wrappers above this layer build
// them over the program's shared state.

#include "geometry/Records.h"

#include <span>

namespace tavix::Georut {

using FigureList = std::span<const Primitiva>;
using PolygonList = std::span<Poligono>;

// Number of records in use in a view (0 for an empty view).
template <typename T>
int Count(std::span<T> list)
{
    return list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

// True when side k exists in p: 1 <= k <= NLati and every array holds it.
bool HasSide(const Poligono& p, int k);

// True when every array of p has room for its NLati sides.
bool IsWellFormed(const Poligono& p);

}  // namespace tavix::Georut
