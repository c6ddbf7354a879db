#pragma once
// Room on the heap for a file's load. A load makes an allocation or two for
// each entity, a hundred thousand and more in a row. In a fresh process
// every new page of the heap then costs a fault when first touched, and
// those faults weigh more than the reading. For the life of a HeapRoom the
// heap holds a free stretch of the expected size whose pages come as huge
// pages: a fault for every 2 MB instead of every 4 kB.
//
// The allocator's settings are left as they were: the room is made of
// ordinary allocations, given back to the heap, behind one kept to the end
// so the heap does not shrink over them. Only with glibc's allocator and on
// its main heap; elsewhere nothing is done.

#include <cstddef>

namespace cad {

class HeapRoom {
public:
    explicit HeapRoom(std::size_t bytes);
    ~HeapRoom();
    HeapRoom(const HeapRoom&) = delete;
    HeapRoom& operator=(const HeapRoom&) = delete;

    // Huge pages for a block of our own of that many bytes, touched as it
    // fills (the whole 2 MB pages inside it).
    static void adviseHuge(const void* p, std::size_t bytes);

private:
    void* fence_ = nullptr;  // the allocation that holds the room open
};

}  // namespace cad
