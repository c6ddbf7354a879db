#pragma once
// The entity slots of a document, addressed by handle - 1. Stored in chunks
// that copies of the store share until one of them changes a chunk, so an
// undo snapshot of a large drawing costs a few pointers per 512 entities.

#include "platform/cad/Entity.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace cad {

class EntityStore {
public:
    using Slot = std::shared_ptr<Entity>;
    static constexpr std::size_t kChunk = 512;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Slot& operator[](std::size_t i) const { return (*chunks_[i / kChunk])[i % kChunk]; }
    // The slot for writing; its chunk is copied first when shared.
    Slot& mut(std::size_t i) { return (*own(i / kChunk))[i % kChunk]; }

    void push_back(Slot e)
    {
        if (size_ % kChunk == 0) {
            chunks_.push_back(std::make_shared<Chunk>());
            chunks_.back()->reserve(kChunk);
        }
        own(chunks_.size() - 1)->push_back(std::move(e));
        ++size_;
    }
    // Grows with empty slots (never shrinks: handles stay taken).
    void growTo(std::size_t n)
    {
        while (size_ < n)
            push_back(nullptr);
    }
    void reserve(std::size_t n) { chunks_.reserve(n / kChunk + 1); }
    void clear()
    {
        chunks_.clear();
        size_ = 0;
    }
    // Keep only the slots for which keep(slot) is true (renumbers: for
    // building a new document only).
    template <class F>
    void filter(F keep)
    {
        EntityStore out;
        for (std::size_t i = 0; i < size_; ++i)
            if (keep((*this)[i]))
                out.push_back((*this)[i]);
        *this = std::move(out);
    }

    // Calls f(i) for every slot that holds another entity than the same
    // slot of other (added, erased or replaced), in order. Chunks both
    // stores still share are passed over unread.
    template <class F>
    void forEachDifference(const EntityStore& other, F f) const
    {
        const std::size_t n = std::max(size_, other.size_), common = std::min(size_, other.size_);
        for (std::size_t c = 0; c * kChunk < n; ++c) {
            const std::size_t lo = c * kChunk, hi = std::min(n, lo + kChunk);
            if (hi <= common && chunks_[c] == other.chunks_[c])
                continue;
            for (std::size_t i = lo; i < hi; ++i) {
                const Entity* a = i < size_ ? (*this)[i].get() : nullptr;
                const Entity* b = i < other.size_ ? other[i].get() : nullptr;
                if (a != b)
                    f(i);
            }
        }
    }

    class const_iterator {
    public:
        const_iterator(const EntityStore* s, std::size_t i) : s_(s), i_(i) {}
        const Slot& operator*() const { return (*s_)[i_]; }
        const_iterator& operator++()
        {
            ++i_;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }

    private:
        const EntityStore* s_;
        std::size_t i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

private:
    using Chunk = std::vector<Slot>;
    std::shared_ptr<Chunk>& own(std::size_t c)
    {
        auto& chunk = chunks_[c];
        if (chunk.use_count() > 1) {
            auto copy = std::make_shared<Chunk>();
            copy->reserve(kChunk);
            *copy = *chunk;
            chunk = std::move(copy);
        }
        return chunk;
    }

    std::vector<std::shared_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
};

}  // namespace cad
