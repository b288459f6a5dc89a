/*
 * Supplies the compact encodings that the solver computes with. Literals and truth values are
 * small integers, so negation and evaluation are single bit operations. A Clause is only a pointer
 * into the words of a ClauseAllocator, which hands out offsets and grows by reallocating. Offsets
 * therefore survive growth, while Clause views and literal references do not and must be fetched
 * again after an allocation.
 */
#pragma once
// Literal and truth-value codes, the clause record and the clause arena of the embedded CDCL core.
#include "bxpr/glu/containers.h"

#include <cstdint>
#include <stdexcept>

namespace glu {

// 2 * variable + sign (sign 1 = negative); the absent literal is -2.
struct Lit {
    int x;
    bool operator==(Lit o) const { return x == o.x; }
    bool operator!=(Lit o) const { return x != o.x; }
    bool operator<(Lit o) const { return x < o.x; }
};
// mkLit(3, true) is 7; its negation is 6, and var gives 3 for both.
inline Lit mkLit(int var, bool sign = false) { return Lit{var + var + static_cast<int>(sign)}; }
inline Lit operator~(Lit p) { return Lit{p.x ^ 1}; }
inline bool sign(Lit p) { return (p.x & 1) != 0; }
inline int var(Lit p) { return p.x >> 1; }
inline constexpr Lit lit_Undef{-2};
inline constexpr int var_Undef = -1;

// One byte: 0 true, 1 false, 2 (bit 1 set) undefined.
struct lbool {
    uint8_t value;
    // Any two values with bit 1 set are equal, so both 2 and 3 count as undefined.
    bool operator==(lbool b) const { return (value & 2) ? (b.value & 2) != 0 : value == b.value; }
    bool operator!=(lbool b) const { return !(*this == b); }
    // Flips true and false. Undefined turns from 2 into 3, which still compares equal to l_Undef.
    lbool operator^(bool b) const { return lbool{static_cast<uint8_t>(value ^ static_cast<uint8_t>(b))}; }
};
inline constexpr lbool l_True{0};
inline constexpr lbool l_False{1};
inline constexpr lbool l_Undef{2};

using CRef = uint32_t;
// No clause can have this offset, because alloc refuses to let the arena grow past 0xFFFFFFFF
// words and each clause takes at least four.
inline constexpr CRef CRef_Undef = 0xFFFFFFFFu;

// Clause view over arena words: word 0 and 1 hold flags and the size, word 2 the LBD, then the
// literals, then (learnt clauses) the activity.
class Clause {
public:
    // Also the mask for the low 21 bits of word 1; the flags start right above it.
    static constexpr uint32_t max_size = (1u << 21) - 1;

    // Word 0 holds the deletion mark in bits 0-1, learnt in 2, the leading count in 3-21,
    // deletable in 22 and the extra words in 23-24.
    unsigned deletion() const { return w_[0] & 3u; }
    void set_deletion(unsigned d) { w_[0] = (w_[0] & ~3u) | (d & 3u); }
    bool learnt() const { return (w_[0] >> 2) & 1u; }
    unsigned leadingNonSelectors() const { return (w_[0] >> 3) & 0x7FFFFu; }
    void set_leadingNonSelectors(unsigned n) { w_[0] = (w_[0] & ~(0x7FFFFu << 3)) | ((n & 0x7FFFFu) << 3); }
    bool deletable() const { return (w_[0] >> 22) & 1u; }
    void set_deletable(bool b) { w_[0] = (w_[0] & ~(1u << 22)) | (uint32_t(b) << 22); }
    unsigned extraWords() const { return (w_[0] >> 23) & 3u; }

    uint32_t size() const { return w_[1] & max_size; }
    // n is not masked, so it must not exceed max_size or it would spill into the flags.
    void shrink_to(uint32_t n) { w_[1] = (w_[1] & ~max_size) | n; }
    bool usedInAnalysis() const { return (w_[1] >> 21) & 1u; }
    void set_usedInAnalysis(bool b) { w_[1] = (w_[1] & ~(1u << 21)) | (uint32_t(b) << 21); }
    bool moved() const { return (w_[1] >> 22) & 1u; }
    void set_moved(bool b) { w_[1] = (w_[1] & ~(1u << 22)) | (uint32_t(b) << 22); }
    unsigned promotion() const { return (w_[1] >> 23) & 3u; }
    void set_promotion(unsigned p) { w_[1] = (w_[1] & ~(3u << 23)) | ((p & 3u) << 23); }
    bool unaryWatched() const { return (w_[1] >> 25) & 1u; }
    void set_unaryWatched(bool b) { w_[1] = (w_[1] & ~(1u << 25)) | (uint32_t(b) << 25); }

    unsigned lbd() const { return w_[2] & 0x1FFFu; }
    // Larger values collapse to 4096: 4095 is stored as it is, 5000 becomes 4096.
    void set_lbd(unsigned l) { w_[2] = (w_[2] & ~0x1FFFu) | (l > 4095u ? 4096u : l); }

    Lit& operator[](uint32_t i) { return reinterpret_cast<Lit*>(w_ + 3)[i]; }
    Lit operator[](uint32_t i) const { return reinterpret_cast<const Lit*>(w_ + 3)[i]; }
    // The slot is found through size(), so it moves when the clause shrinks. Only learnt clauses
    // have one.
    float& activity() { return *reinterpret_cast<float*>(w_ + 3 + size()); }
    float activity() const { return *reinterpret_cast<const float*>(w_ + 3 + size()); }
    CRef relocation() const { return w_[3]; }
    // The new reference overwrites the first literal, so once moved() is set the old copy serves
    // only to forward to the new one.
    void relocate(CRef c) {
        set_moved(true);
        w_[3] = c;
    }

    // Words a clause occupies in the arena (one word of slack included).
    static uint32_t words(uint32_t n, bool learnt) { return 4u + n + (learnt ? 1u : 0u); }

private:
    friend class ClauseAllocator;
    explicit Clause(uint32_t* w) : w_(w) {}
    uint32_t* w_;
};

// Region of 32-bit words holding all clauses; references are word offsets.
class ClauseAllocator {
public:
    ClauseAllocator() = default;
    explicit ClauseAllocator(uint32_t start_cap) { capacity(start_cap); }
    // Copies only the words in use but keeps the capacity. References remain valid in the copy
    // because they are offsets.
    ClauseAllocator(const ClauseAllocator& o) : size_(o.size_), wasted_(o.wasted_) {
        if (o.cap_ != 0) {
            mem_ = xrealloc<uint32_t>(nullptr, o.cap_);
            cap_ = o.cap_;
            std::memcpy(mem_, o.mem_, static_cast<size_t>(o.size_) * sizeof(uint32_t));
        }
    }
    ClauseAllocator& operator=(const ClauseAllocator&) = delete;
    ~ClauseAllocator() { std::free(mem_); }

    // Capacity reached from 0 by the growth rule when asked for `words`.
    static uint32_t grown_capacity(uint32_t cap, uint64_t need) {
        while (cap < need) {
            // Grows by about five eighths, rounded down to an even number. The added 2 gets it
            // started from 0: 2, 4, 8, 14, 24, so a request for 20 yields 24.
            const uint32_t delta = ((cap >> 1) + (cap >> 3) + 2) & ~1u;
            // Checked in 64 bits before adding, since the 32-bit sum would wrap.
            if (static_cast<uint64_t>(cap) + delta > 0xFFFFFFFFull) throw std::bad_alloc();
            cap += delta;
        }
        return cap;
    }
    void capacity(uint64_t need) {
        if (cap_ >= need) return;
        const uint32_t cap = grown_capacity(cap_, need);
        mem_ = xrealloc(mem_, cap);
        cap_ = cap;
    }

    // Both limits are checked before anything changes. lits must not point into this arena,
    // because growing it may move the words being read.
    CRef alloc(const Lit* lits, uint32_t n, bool learnt) {
        if (n > Clause::max_size) throw std::length_error("clause too long for the clause record");
        const uint64_t need = static_cast<uint64_t>(size_) + Clause::words(n, learnt);
        if (need > 0xFFFFFFFFull) throw std::bad_alloc();
        capacity(need);
        const CRef r = size_;
        size_ = static_cast<uint32_t>(need);
        uint32_t* w = mem_ + r;
        // A new clause starts out deletable and unmarked, with one extra word recorded if it is
        // learnt.
        w[0] = (uint32_t(learnt) << 2) | (1u << 22) | ((learnt ? 1u : 0u) << 23);
        w[1] = n;
        w[2] = 0;
        for (uint32_t i = 0; i < n; ++i) w[3 + i] = static_cast<uint32_t>(lits[i].x);
        if (learnt) {
            const float zero = 0.0f;
            std::memcpy(w + 3 + n, &zero, sizeof zero);
        }
        return r;
    }
    // Only adds the clause's words to the wasted total; nothing is reused or erased, so the record
    // stays readable.
    void free_clause(CRef r) {
        Clause c = (*this)[r];
        wasted_ += 4u + c.size() + (c.extraWords() != 0 ? 1u : 0u);
    }
    Clause operator[](CRef r) { return Clause(mem_ + r); }
    const Clause operator[](CRef r) const { return Clause(mem_ + r); }

    uint32_t size() const { return size_; }
    uint32_t wasted() const { return wasted_; }
    uint32_t cap() const { return cap_; }
    // Hands the buffer over and leaves this arena empty. The target's old buffer is freed first,
    // so it must be a different arena.
    void moveTo(ClauseAllocator& to) {
        std::free(to.mem_);
        to.mem_ = mem_, to.size_ = size_, to.cap_ = cap_, to.wasted_ = wasted_;
        mem_ = nullptr, size_ = cap_ = wasted_ = 0;
    }

private:
    uint32_t* mem_ = nullptr;
    uint32_t size_ = 0;
    uint32_t cap_ = 0;
    uint32_t wasted_ = 0;
};

} // namespace glu
