#pragma once
// Clause arena of the DADE solver: every clause lives inline in one growable array of 32-bit words
// and is named by the word offset of its header (CRef). Removal only marks a clause and counts its
// words as wasted; garbage collection rebuilds the arena compactly. Not thread-safe.
//
// Clause layout: word 0 header, word 1 size, words 2..1+size literals, then (extra size 1 only)
// the activity as an IEEE single. A failed growth never writes past the block: the allocator
// reports it through its error flag and alloc() returns cref_undef.
#include "engines/dade/types.h"

#include <cstdint>
#include <cstring>

namespace dade {

class Clause {
public:
    // Header bit fields.
    static constexpr uint32_t mark_mask = 0x3u;
    static constexpr uint32_t learnt_bit = 1u << 2;
    static constexpr uint32_t deletable_bit = 1u << 3;
    static constexpr uint32_t extra_shift = 4;
    static constexpr uint32_t extra_mask = 0x3u << extra_shift;
    static constexpr uint32_t seen_bit = 1u << 6;
    static constexpr uint32_t moved_bit = 1u << 7;
    static constexpr uint32_t reserved_mask = 0x7u << 8;
    static constexpr uint32_t tier_bit = 1u << 8;   // set on clauses placed in the permanent tier
    static constexpr uint32_t simplified_bit = 1u << 11;
    static constexpr uint32_t lbd_shift = 12;
    static constexpr uint32_t lbd_max = 0x7FFFFu;
    static constexpr uint32_t lbd_mask = lbd_max << lbd_shift;
    static constexpr uint32_t header_words = 2;

    uint32_t size() const { return size_; }
    void shrink_to(uint32_t n) {   // keeps the activity word behind the last literal
        if (has_extra()) {
            uint32_t* w = words();
            w[header_words + n] = w[header_words + size_];
        }
        size_ = n;
    }
    Lit* lits() { return reinterpret_cast<Lit*>(words() + header_words); }
    const Lit* lits() const { return reinterpret_cast<const Lit*>(words() + header_words); }
    Lit& operator[](uint32_t i) { return lits()[i]; }
    Lit operator[](uint32_t i) const { return lits()[i]; }

    uint32_t mark() const { return header_ & mark_mask; }
    void set_mark(uint32_t m) { header_ = (header_ & ~mark_mask) | (m & mark_mask); }
    bool learnt() const { return (header_ & learnt_bit) != 0; }
    void set_learnt(bool b) { set_bit(learnt_bit, b); }
    bool deletable() const { return (header_ & deletable_bit) != 0; }
    void set_deletable(bool b) { set_bit(deletable_bit, b); }
    uint32_t extra() const { return (header_ & extra_mask) >> extra_shift; }
    bool has_extra() const { return (header_ & extra_mask) != 0; }
    bool seen() const { return (header_ & seen_bit) != 0; }
    void set_seen(bool b) { set_bit(seen_bit, b); }
    bool moved() const { return (header_ & moved_bit) != 0; }
    bool tier() const { return (header_ & tier_bit) != 0; }
    void set_tier(bool b) { set_bit(tier_bit, b); }
    bool simplified() const { return (header_ & simplified_bit) != 0; }
    void set_simplified(bool b) { set_bit(simplified_bit, b); }
    uint32_t lbd() const { return (header_ & lbd_mask) >> lbd_shift; }
    void set_lbd(uint32_t n) {
        if (n > lbd_max) n = lbd_max;
        header_ = (header_ & ~lbd_mask) | (n << lbd_shift);
    }
    uint32_t header() const { return header_; }

    // Activity word (only when extra size is 1); read through memcpy to stay alias-safe.
    float activity() const {
        float f;
        std::memcpy(&f, words() + header_words + size_, sizeof f);
        return f;
    }
    void set_activity(float f) { std::memcpy(words() + header_words + size_, &f, sizeof f); }
    // Words this clause occupies: 2 + size + extra size.
    uint32_t total_words() const { return header_words + size_ + extra(); }

    CRef relocation() const { return static_cast<CRef>(lits()[0]); }

private:
    friend class ClauseAllocator;
    uint32_t* words() { return reinterpret_cast<uint32_t*>(this); }
    const uint32_t* words() const { return reinterpret_cast<const uint32_t*>(this); }
    void set_bit(uint32_t bit, bool b) { header_ = b ? (header_ | bit) : (header_ & ~bit); }

    uint32_t header_;
    uint32_t size_;
};

// The error line of a block that cannot grow for lack of memory (or beyond its memory limit).
void log_out_of_memory();

// Growable block of words. Capacity grows by about 5/8 per step; a 32-bit overflow or a failed
// realloc leaves the block as it was and sets the error flag.
template <typename T>
class RegionAllocator {
public:
    RegionAllocator() = default;
    explicit RegionAllocator(uint32_t start_cap) { capacity(start_cap); }
    RegionAllocator(const RegionAllocator&) = delete;
    RegionAllocator& operator=(const RegionAllocator&) = delete;
    ~RegionAllocator();

    uint32_t size() const { return size_; }
    uint32_t cap() const { return cap_; }
    uint32_t wasted() const { return wasted_; }
    bool failed() const { return failed_; }
    // Largest capacity in words the block may grow to (0: no limit); growing beyond it fails as a
    // failed reallocation does.
    uint64_t limit_words() const { return limit_words_; }
    void set_limit_words(uint64_t words) { limit_words_ = words; }

    // Grows until at least min words fit; false (block untouched) when that is impossible.
    bool capacity(uint32_t min);
    // Reserves n words at the end; cref_undef (nothing changed) when they cannot be had.
    CRef alloc(uint32_t n);
    void free(uint32_t n) { wasted_ += n; }

    T* data() { return memory_; }
    const T* data() const { return memory_; }
    T& operator[](uint32_t r) { return memory_[r]; }
    const T& operator[](uint32_t r) const { return memory_[r]; }

    void moveTo(RegionAllocator& to);
    void copyTo(RegionAllocator& to) const;
    void clear(bool release = false);

private:
    T* memory_ = nullptr;
    uint32_t size_ = 0;
    uint32_t cap_ = 0;
    uint32_t wasted_ = 0;
    uint64_t limit_words_ = 0;
    bool failed_ = false;
};

// The clause arena: region plus the extra-field flag (problem clauses carry no activity word
// while it is false, which is always the case here).
class ClauseAllocator {
public:
    ClauseAllocator() = default;
    explicit ClauseAllocator(uint32_t start_cap) : region(start_cap) {}

    // Allocates a clause over lits[0..n); cref_undef when the arena cannot grow.
    CRef alloc(const Lit* lits, uint32_t n, bool learnt);

    Clause& operator[](CRef r) { return *reinterpret_cast<Clause*>(region.data() + r); }
    const Clause& operator[](CRef r) const { return *reinterpret_cast<const Clause*>(region.data() + r); }

    void free(CRef r) { region.free((*this)[r].total_words()); }
    // Moves the clause at ref into `to` once (later calls only rewrite ref). False when `to`
    // cannot grow; ref is then left unchanged.
    bool reloc(CRef& ref, ClauseAllocator& to);

    uint32_t size() const { return region.size(); }
    uint32_t wasted() const { return region.wasted(); }
    uint32_t cap() const { return region.cap(); }
    bool failed() const { return region.failed(); }
    bool capacity(uint32_t min) { return region.capacity(min); }

    void moveTo(ClauseAllocator& to) {
        to.extra_field = extra_field;
        region.moveTo(to.region);
    }
    void copyTo(ClauseAllocator& to) const {
        to.extra_field = extra_field;
        region.copyTo(to.region);
    }

    bool extra_field = false;
    RegionAllocator<uint32_t> region;
};

} // namespace dade
