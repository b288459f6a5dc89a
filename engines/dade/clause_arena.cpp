/*
 * Carries out the growth of the word block and the writing and moving of clauses in it.
 * ClauseAllocator::alloc asks the region for words, the region enlarges its block by realloc when
 * needed, and the clause is then written in place. Since realloc may move the block, Clause
 * references and data pointers last only until the next allocation, while CRef offsets stay valid.
 * During a rebuild, reloc copies a clause and leaves its new offset in the old one.
 */
#include "engines/dade/clause_arena.h"

#include "core/static_string.h"
#include "engines/dade/dade_log.h"

#include <algorithm>
#include <cstdlib>

namespace dade {

template <typename T>
RegionAllocator<T>::~RegionAllocator() {
    std::free(memory_);
}

void log_out_of_memory() {
    log_line(log_error, "xrealloc_mem", __LINE__,
             [] { return zt::ssb("%s", "OutOfMemoryException - xrealloc_mem: mem is null").c_str(); });
}

template <typename T>
bool RegionAllocator<T>::capacity(uint32_t min) {
    if (cap_ >= min) return true;
    const uint32_t prev = cap_;
    uint32_t grown = cap_;
    while (grown < min) {
        // Half plus an eighth plus 2, rounded down to even: 0 grows to 2, 8 to 14 and 100 to 164.
        // The 2 gets an empty block off zero.
        const uint32_t step = ((grown >> 1) + (grown >> 3) + 2) & ~1u;
        const uint32_t next = grown + step;
        if (next <= grown) {
            const uint32_t bad = next;
            log_line(log_error, "capacity", __LINE__, [bad, prev] {
                return zt::ssb("OutOfMemoryException - Capacity: new capacity (%d) < prev capacity (%d)",
                               static_cast<int>(bad), static_cast<int>(prev)).c_str();
            });
            failed_ = true;
            return false;
        }
        grown = next;
    }
    // Under a memory limit the block grows at most to the limit; a request beyond it fails like
    // a reallocation without memory.
    if (limit_words_ != 0 && grown > limit_words_) grown = static_cast<uint32_t>(std::max<uint64_t>(min, limit_words_));
    void* mem = limit_words_ != 0 && grown > limit_words_ ? nullptr
                                                          : std::realloc(memory_, static_cast<size_t>(grown) * sizeof(T));
    if (mem == nullptr) {
        log_out_of_memory();
        failed_ = true;
        return false;
    }
    memory_ = static_cast<T*>(mem);
    cap_ = grown;
    return true;
}

template <typename T>
CRef RegionAllocator<T>::alloc(uint32_t n) {
    const uint32_t prev = size_;
    const uint32_t next = size_ + n;
    // Unsigned addition wraps, so a sum below n shows the overflow.
    if (next < n) {
        log_line(log_error, "alloc", __LINE__, [next, prev] {
            return zt::ssb("OutOfMemoryException - Handle overflow: new size (%d) < prev size (%d)",
                           static_cast<int>(next), static_cast<int>(prev)).c_str();
        });
        failed_ = true;
        return cref_undef;
    }
    // A full 32-bit arena would make the last offset collide with cref_undef.
    if (next == cref_undef || !capacity(next)) {
        failed_ = true;
        return cref_undef;
    }
    size_ = next;
    return prev;
}

// The target's old block is freed and this arena ends empty; each side keeps its own word limit.
template <typename T>
void RegionAllocator<T>::moveTo(RegionAllocator& to) {
    if (&to == this) return;
    std::free(to.memory_);
    to.memory_ = memory_;
    to.size_ = size_;
    to.cap_ = cap_;
    to.wasted_ = wasted_;
    to.failed_ = failed_;
    memory_ = nullptr;
    size_ = cap_ = wasted_ = 0;
    failed_ = false;
}

template <typename T>
void RegionAllocator<T>::copyTo(RegionAllocator& to) const {
    if (&to == this) return;
    to.clear(true);
    if (!to.capacity(cap_)) return;
    if (size_ > 0) std::memcpy(to.memory_, memory_, static_cast<size_t>(size_) * sizeof(T));
    to.size_ = size_;
    to.wasted_ = wasted_;
}

template <typename T>
void RegionAllocator<T>::clear(bool release) {
    if (release) {
        std::free(memory_);
        memory_ = nullptr;
        cap_ = 0;
    }
    size_ = wasted_ = 0;
    failed_ = false;
}

template class RegionAllocator<uint32_t>;

// lits must lie outside this arena, since region.alloc may move the block before they are copied.
// A learnt clause of 3 literals takes 2 + 3 + 1 = 6 words.
CRef ClauseAllocator::alloc(const Lit* lits, uint32_t n, bool learnt) {
    const uint32_t extra = (learnt || extra_field) ? 1u : 0u;
    const CRef r = region.alloc(Clause::header_words + n + extra);
    if (r == cref_undef) return cref_undef;
    Clause& c = (*this)[r];
    c.header_ = Clause::deletable_bit | (extra << Clause::extra_shift) | (learnt ? Clause::learnt_bit : 0u);
    c.size_ = n;
    std::memcpy(c.lits(), lits, static_cast<size_t>(n) * sizeof(Lit));
    if (extra) c.set_activity(0.0f);
    return r;
}

bool ClauseAllocator::reloc(CRef& ref, ClauseAllocator& to) {
    Clause& c = (*this)[ref];
    if (c.moved()) {
        ref = c.relocation();
        return true;
    }
    const CRef nr = to.alloc(c.lits(), c.size(), c.learnt());
    if (nr == cref_undef) return false;
    Clause& d = to[nr];
    // The new offset takes the place of literal 0, so this comes after the literals were copied
    // and needs a clause of at least one literal. The old activity word behind them stays
    // readable.
    c.lits()[0] = static_cast<Lit>(nr);
    c.header_ |= Clause::moved_bit;
    ref = nr;
    d.set_mark(c.mark());
    if (d.learnt()) {
        d.set_activity(c.activity());
        d.set_lbd(c.lbd());
        d.set_simplified(c.simplified());
        d.header_ = (d.header_ & ~Clause::reserved_mask) | (c.header_ & Clause::reserved_mask);
        d.set_deletable(c.deletable());
    } else {
        d.set_seen(c.seen());
    }
    return true;
}

} // namespace dade
