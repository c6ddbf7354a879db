#include "platform/cad/HeapRoom.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <sys/mman.h>

namespace cad {

namespace {

constexpr std::size_t kHuge = std::size_t{2} << 20;
// The room is taken in pieces below the size up to which glibc learns to
// serve requests from the heap instead of mapping each on its own.
constexpr std::size_t kPiece = std::size_t{16} << 20;

}  // namespace

void HeapRoom::adviseHuge(const void* p, std::size_t bytes)
{
    const auto from = (reinterpret_cast<std::uintptr_t>(p) + kHuge - 1) / kHuge * kHuge;
    const auto to = (reinterpret_cast<std::uintptr_t>(p) + bytes) / kHuge * kHuge;
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

HeapRoom::HeapRoom(std::size_t bytes)
{
#if defined(__GLIBC__)
    if (bytes < 2 * kHuge)
        return;
    bytes = std::min<std::size_t>(bytes, std::size_t{1} << 30);
    // A block larger than a piece, mapped and given back: from then on
    // glibc serves requests of a piece from the heap (as it does once any
    // block of that size was freed). Nothing is touched but its header.
    void* large = std::malloc(kPiece + (std::size_t{64} << 10));
    asm volatile("" : : "r"(large) : "memory");  // made and freed, not left out by the compiler
    std::free(large);
    std::vector<char*> pieces;
    pieces.reserve(bytes / kPiece + 2);
    for (std::size_t got = 0; got < bytes + kPiece; got += kPiece) {
        char* p = static_cast<char*>(std::malloc(kPiece));
        if (!p)
            break;
        pieces.push_back(p);
    }
    // The pieces must follow one another on the heap: each just past the
    // one before (a header apart). Else (mapped on their own, another
    // arena) they are only given back.
    bool contiguous = pieces.size() >= 2;
    for (std::size_t i = 1; contiguous && i < pieces.size(); ++i)
        contiguous = pieces[i] > pieces[i - 1] && pieces[i] - pieces[i - 1] <= static_cast<std::ptrdiff_t>(kPiece + 64);
    if (!contiguous) {
        for (char* p : pieces)
            std::free(p);
        return;
    }
    // The last piece stays, between the room and the top of the heap: the
    // others, freed, join into one free stretch the load's allocations are
    // cut from, and the heap does not give it back meanwhile.
    fence_ = pieces.back();
    pieces.pop_back();
    for (char* p : pieces)
        std::free(p);
    adviseHuge(pieces.front(), static_cast<std::size_t>(static_cast<char*>(fence_) - pieces.front()));
#else
    (void)bytes;
#endif
}

HeapRoom::~HeapRoom()
{
    // What the load left unused joins the top of the heap, which glibc
    // trims as it always does.
    std::free(fence_);
}

}  // namespace cad
