#pragma once
// Records of one RURE solver instance: literal coding, the packed clause record of the arena, watch
// units, blocks and the watch store, assignment records, frames, queue links, per-variable flags,
// import entries, extension entries and the small pairs used by inprocessing.
//
// Packed records keep their byte layouts (clause header of 14 bytes with the literals at byte 14,
// 6-byte watch units, 13-byte assignment records); their fields are read and written only through
// accessors that copy (memcpy), never through misaligned pointers or references to packed members.
// Nothing here is thread-safe: every record belongs to one instance and its thread.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace rure {

constexpr uint32_t INVALID_LIT = 0xFFFFFFFFu;
constexpr uint32_t INVALID_IDX = 0xFFFFFFFFu;
constexpr uint32_t INVALID_REF = 0xFFFFFFFFu;
constexpr uint32_t REASON_UNIT = 0xFFFFFFFEu;
constexpr uint32_t NO_LEVEL = 0xFFFFFFFFu;
constexpr int DEDUCE_ERROR = -111;

inline uint32_t lit_var(uint32_t lit) { return lit >> 1; }
inline uint32_t lit_not(uint32_t lit) { return lit ^ 1u; }

// One opaque 16-byte word of the clause arena.
struct alignas(16) dsize_t {
    uint64_t lo = 0;
    uint64_t hi = 0;
};
static_assert(sizeof(dsize_t) == 16);

// Clause record at the start of its arena words: glue (u32, byte 0), flags word (u16, byte 4: bits 0-7
// garbage, keep, reason, redundant, shrunken, subsume, swept, vivify; bits 8-15 `used`), searched
// (u32, byte 6), size (u32, byte 10), then `size` literals from byte 14.
struct clause {
    enum flag_bit : uint16_t {
        f_garbage = 1u << 0,
        f_keep = 1u << 1,
        f_reason = 1u << 2,
        f_redundant = 1u << 3,
        f_shrunken = 1u << 4,
        f_subsume = 1u << 5,
        f_swept = 1u << 6,
        f_vivify = 1u << 7,
    };
    static constexpr uint32_t header_bytes = 14;

    unsigned char header[header_bytes];

    uint32_t glue() const { return get32(0); }
    void set_glue(uint32_t v) { set32(0, v); }
    uint16_t flags_word() const {
        uint16_t v;
        std::memcpy(&v, bytes() + 4, 2);
        return v;
    }
    void set_flags_word(uint16_t v) { std::memcpy(bytes() + 4, &v, 2); }
    bool flag(uint16_t bit) const { return (flags_word() & bit) != 0; }
    void set_flag(uint16_t bit, bool on) {
        const uint16_t w = flags_word();
        set_flags_word(on ? static_cast<uint16_t>(w | bit) : static_cast<uint16_t>(w & ~bit));
    }
    bool garbage() const { return flag(f_garbage); }
    bool keep() const { return flag(f_keep); }
    bool reason() const { return flag(f_reason); }
    bool redundant() const { return flag(f_redundant); }
    bool shrunken() const { return flag(f_shrunken); }
    uint8_t used() const { return static_cast<uint8_t>(flags_word() >> 8); }
    void set_used(uint8_t u) { set_flags_word(static_cast<uint16_t>((flags_word() & 0x00FFu) | (uint16_t(u) << 8))); }
    uint32_t searched() const { return get32(6); }
    void set_searched(uint32_t v) { set32(6, v); }
    uint32_t size() const { return get32(10); }
    void set_size(uint32_t v) { set32(10, v); }
    uint32_t lit(uint32_t i) const { return get32(header_bytes + 4 * i); }
    void set_lit(uint32_t i, uint32_t l) { set32(header_bytes + 4 * i, l); }
    void swap_lits(uint32_t i, uint32_t j) {
        const uint32_t a = lit(i);
        set_lit(i, lit(j));
        set_lit(j, a);
    }
    unsigned char* lits_bytes() { return bytes() + header_bytes; }
    const unsigned char* lits_bytes() const { return bytes() + header_bytes; }

    // Words a clause of `size` literals takes when created: floor((4 size + 14) / 16) + 1.
    static uint64_t words_for(uint64_t size) { return (4 * size + header_bytes) / 16 + 1; }

private:
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this); }
    uint32_t get32(uint32_t off) const {
        uint32_t v;
        std::memcpy(&v, bytes() + off, 4);
        return v;
    }
    void set32(uint32_t off, uint32_t v) { std::memcpy(bytes() + off, &v, 4); }
};

// Storage of a two-literal clause record (the binary conflict of propagation).
struct alignas(16) conflict_storage {
    dsize_t words[2];
};

// One unit of the watch store: a 32-bit value in two 16-bit halves and a 16-bit flags word
// (bit 0 binary, bit 1 redundant, bit 2 spare). Size 6, naturally aligned.
struct watch_unit {
    enum flag_bit : uint16_t { w_binary = 1, w_redundant = 2, w_spare = 4, w_mask = 7 };
    uint16_t value_lo = 0xFFFF;
    uint16_t value_hi = 0xFFFF;
    uint16_t flags = 0;

    watch_unit() = default;
    watch_unit(uint32_t v, uint16_t f) : value_lo(uint16_t(v & 0xFFFF)), value_hi(uint16_t(v >> 16)), flags(f) {}
    uint32_t value() const { return uint32_t(value_lo) | (uint32_t(value_hi) << 16); }
    void set_value(uint32_t v) {
        value_lo = uint16_t(v & 0xFFFF);
        value_hi = uint16_t(v >> 16);
    }
    bool binary() const { return (flags & w_binary) != 0; }
    bool redundant() const { return (flags & w_redundant) != 0; }
    bool spare() const { return (flags & w_spare) != 0; }
    bool is_free() const { return value() == INVALID_LIT; }
    bool same(const watch_unit& o) const { return value() == o.value() && (flags & w_mask) == (o.flags & w_mask); }
    static watch_unit free_unit() { return watch_unit(INVALID_LIT, 0); }
    // "%d (%s%s%s)": the value as a signed number, then b / r / p or "-" for each flag.
    std::string to_string() const;
};
static_assert(sizeof(watch_unit) == 6);

// The slice of the watch store that holds one literal's list; begin_index 0 means no slice.
struct watch_block {
    uint64_t begin_index = 0;
    uint64_t size = 0;
    uint64_t capacity = 0;

    bool inc_size();
    bool dec_size();
    uint64_t get_last_index() const;
    // "{ begin index = <%zd>, end index = <%zd>, size = [%zu] }"
    std::string to_string() const;
};

// All watch lists of an instance, back to back; index 0 is a reserved unit of no block.
struct watch_store {
    std::vector<watch_unit> stack_data;
    uint64_t usable = 0;

    watch_store();
    // Range-checked access: an index beyond the store logs an error and yields unit 0 / stores nothing.
    const watch_unit& get(uint64_t i) const;
    void set(uint64_t i, const watch_unit& u);
    // Appends `count` free units; marks the `count` units from index `at` free (`usable` unchanged
    // by both). Both copy whole runs of free units rather than writing unit by unit.
    void append_free(uint64_t count);
    void clear_units(uint64_t at, uint64_t count);
    uint64_t units() const { return stack_data.size(); }
    uint64_t capacity() const { return stack_data.capacity(); }
};

// Assignment record of one variable, packed: level, trail_pos, reason (u32 each), then six flags.
struct assigned_t {
    enum flag_bit : uint8_t {
        a_analyzed = 1,
        a_binary = 2,
        a_poisoned = 4,
        a_redundant = 8,
        a_removable = 16,
        a_shrinkable = 32,
        a_low_mask = 63,
    };
    unsigned char raw[13] = {};

    uint32_t level() const { return get32(0); }
    void set_level(uint32_t v) { set32(0, v); }
    uint32_t trail_pos() const { return get32(4); }
    void set_trail_pos(uint32_t v) { set32(4, v); }
    uint32_t reason() const { return get32(8); }
    void set_reason(uint32_t v) { set32(8, v); }
    uint8_t flags() const { return raw[12]; }
    bool flag(uint8_t bit) const { return (raw[12] & bit) != 0; }
    void set_flag(uint8_t bit, bool on) { raw[12] = on ? uint8_t(raw[12] | bit) : uint8_t(raw[12] & ~bit); }
    // Clears the six flags; the two top bits stay.
    void clear_low_flags() { raw[12] = uint8_t(raw[12] & ~a_low_mask); }
    bool analyzed() const { return flag(a_analyzed); }
    bool binary() const { return flag(a_binary); }
    bool redundant() const { return flag(a_redundant); }

private:
    uint32_t get32(int off) const {
        uint32_t v;
        std::memcpy(&v, raw + off, 4);
        return v;
    }
    void set32(int off, uint32_t v) { std::memcpy(raw + off, &v, 4); }
};
static_assert(sizeof(assigned_t) == 13);

struct frame {
    uint8_t level_marked = 0;
    uint32_t decision = 0;
    uint32_t trail_start = 0;
    uint32_t used = 0;
    uint32_t saved_used = 0;
};

struct index_links {
    uint32_t prev = 0;
    uint32_t next = 0;
    uint32_t stamp = 0;
};

// Focused-mode decision queue head.
struct queue_t {
    uint32_t first = INVALID_IDX;
    uint32_t last = INVALID_IDX;
    uint32_t stamp = 0;
    uint32_t search_idx = INVALID_IDX;
    uint32_t search_stamp = 0;
};

// Per-variable flag byte.
struct flags {
    enum flag_bit : uint8_t {
        active = 1,
        backbone_candidate_pos = 2,
        backbone_candidate_neg = 4,
        eliminate_candidate = 8,
        eliminated = 16,
        fixed = 32,
        subsume_candidate = 64,
        sweep_candidate = 128,
    };
    uint8_t bits = 0;
    bool has(uint8_t b) const { return (bits & b) != 0; }
    void set(uint8_t b) { bits = uint8_t(bits | b); }
    void clear(uint8_t b) { bits = uint8_t(bits & ~b); }
};

// Import entry of an external variable: bits 0-29 internal literal (or eliminated slot), bit 30
// imported, bit 31 eliminated.
struct import_t {
    uint32_t word = 0;
    uint32_t lit() const { return word & 0x3FFFFFFFu; }
    void set_lit(uint32_t l) { word = (word & 0xC0000000u) | (l & 0x3FFFFFFFu); }
    bool imported() const { return (word & 0x40000000u) != 0; }
    void set_imported(bool on) { word = on ? (word | 0x40000000u) : (word & ~0x40000000u); }
    bool eliminated() const { return (word & 0x80000000u) != 0; }
    void set_eliminated(bool on) { word = on ? (word | 0x80000000u) : (word & ~0x80000000u); }
};

// Extension stack entry: bit 31 starts a block (the witness literal), bits 0-30 a signed external literal.
struct extension_t {
    uint32_t word = 0;
    bool blocking() const { return (word & 0x80000000u) != 0; }
    int lit() const { return static_cast<int>(word << 1) >> 1; }
    static extension_t make(int lit, bool blocking) {
        extension_t e;
        e.word = (static_cast<uint32_t>(lit) & 0x7FFFFFFFu) | (blocking ? 0x80000000u : 0u);
        return e;
    }
};

struct litpair {
    uint32_t lits[2] = {INVALID_LIT, INVALID_LIT};
};

struct litwatch {
    uint32_t lit = INVALID_LIT;
    watch_unit watch;
};

struct data_rank {
    uint32_t data = 0;
    uint32_t key = 0;
};

enum class propagation_type : uint8_t { type_probing = 0, type_beyond_conflicts = 1, type_search = 2 };

} // namespace rure
