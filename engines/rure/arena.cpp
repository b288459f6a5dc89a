// Clause records in the arena: creation of every kind, garbage marking, deletion, growth and
// shrinking of the arena, dereferencing with its checks.
#include <bit>
#include <new>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Sorts learned_lits in place, so the caller sees a changed order afterwards. The sort has to come
// first because the literals in slots 0 and 1 become the two watched ones when a large clause is
// created with watching on.
uint32_t rure_solver::zevodo_new_original_clause() {
    zevodo_sort_literals(static_cast<uint32_t>(learned_lits.size()), learned_lits.data());
    return new_clause(true, false, 0, static_cast<uint32_t>(learned_lits.size()), learned_lits.data());
}

// Keeps the order of learned_lits, so whoever fills that buffer picks the two watched literals by
// placing them first. Since it is not original, the clause also goes to the checker and the proof.
uint32_t rure_solver::zevodo_new_irredundant_clause() {
    return new_clause(false, false, 0, static_cast<uint32_t>(learned_lits.size()), learned_lits.data());
}

// The glue matters here: a value up to opt_tier1 sets the keep flag, and such a clause never
// becomes first_reducible.
uint32_t rure_solver::zevodo_new_redundant_clause(uint32_t glue) {
    return new_clause(false, true, glue, static_cast<uint32_t>(learned_lits.size()), learned_lits.data());
}

uint32_t rure_solver::zevodo_new_binary_clause(bool redundant, uint32_t a, uint32_t b) {
    return new_binary_clause(false, redundant, a, b);
}

// Two literals are stored purely as watches, anything else as an arena record. INVALID_REF is
// therefore the normal result for a binary clause and also the result of a failed allocation;
// internal_error is set in the second case. With watching on, the large path reads lits[0] and
// lits[1], so at least two literals are required.
uint32_t rure_solver::new_clause(bool original, bool redundant, uint32_t glue, uint32_t size_, const uint32_t* lits) {
    const uint32_t ref = size_ == 2 ? new_binary_clause(original, redundant, lits[0], lits[1])
                                    : new_large_clause(original, redundant, glue, size_, lits);
    zevodo_defrag_watches_if_needed();
    return ref;
}

// The clause exists only as two watch entries, each naming the other literal: for a = 4 and b = 7,
// watches[4] receives 7 and watches[7] receives 4. Both entries must carry the same flags, since
// either one stands for the whole clause. No arena record is made, hence INVALID_REF.
uint32_t rure_solver::new_binary_clause(bool original, bool redundant, uint32_t a, uint32_t b) {
    const uint16_t f = static_cast<uint16_t>(watch_unit::w_binary | (redundant ? watch_unit::w_redundant : 0));
    zevodo_push_vectors(watches[a], watch_unit(b, f));
    zevodo_push_vectors(watches[b], watch_unit(a, f));
    if (!redundant) {
        const uint32_t two[2] = {a, b};
        zevodo_mark_added_literals(2, two);
    }
    inc_clause(original, redundant);
    // Original clauses are given rather than derived, so they are not handed to the checker or the
    // proof here.
    if (!original) {
        zevodo_check_and_add_binary(a, b);
        zevodo_add_binary_to_proof(a, b);
    }
    return INVALID_REF;
}

uint32_t rure_solver::new_large_clause(bool original, bool redundant, uint32_t glue, uint32_t size_, const uint32_t* lits) {
    // The literals may live in learned_lits; the allocation never touches that buffer.
    const uint32_t ref = zevodo_allocate_clause(size_);
    // Leaving at this point keeps the state consistent: no watch, counter or proof entry has been
    // made for the clause yet.
    if (ref == INVALID_REF) return INVALID_REF;
    // Take the pointer only after the allocation, which may have moved the arena. For the same
    // reason, a clause pointer that a caller obtained before creating a large clause may be stale
    // afterwards, while references stay valid because they are offsets.
    clause* c = clause_at(ref);
    c->set_glue(glue);
    uint16_t fw = 0;
    if (glue <= opt_tier1) fw = static_cast<uint16_t>(fw | clause::f_keep);
    if (redundant) fw = static_cast<uint16_t>(fw | clause::f_redundant);
    c->set_flags_word(fw);
    c->set_searched(2);
    // Size and literals must be in the record before the steps below, since connecting, checking
    // and proof writing all read them back through c.
    c->set_size(size_);
    std::memcpy(c->lits_bytes(), lits, 4u * size_);
    // With watching on, just the first two literals are watched, each with the other as its
    // blocking literal. Otherwise the clause is entered in the list of every literal it contains.
    if (watching) {
        zevodo_watch_blocking(lits[0], lits[1], ref);
        zevodo_watch_blocking(lits[1], lits[0], ref);
    } else {
        zevodo_connect_clause(c);
    }
    if (redundant) {
        // New records are appended at the arena's end, so the first hit has the lowest reference
        // and later ones need not update it. last_irredundant works the other way round and is
        // overwritten each time.
        if (!c->keep() && first_reducible == INVALID_REF) first_reducible = ref;
    } else {
        zevodo_mark_added_literals(size_, lits);
        last_irredundant = ref;
    }
    inc_clause(original, redundant);
    if (!original) {
        zevodo_check_and_add_clause(c);
        zevodo_add_clause_to_proof(c);
    }
    return ref;
}

// An original clause raises three counters, since it counts as added and as redundant or
// irredundant too.
void rure_solver::inc_clause(bool original, bool redundant) {
    stats.inc(redundant ? stat_id::clauses_redundant : stat_id::clauses_irredundant);
    stats.inc(stat_id::clauses_added);
    if (original) stats.inc(stat_id::clauses_original);
}

// Lowers just the count of present clauses; clauses_added and clauses_original are running totals
// and stay as they are.
void rure_solver::dec_clause(bool redundant) {
    stats.dec(redundant ? stat_id::clauses_redundant : stat_id::clauses_irredundant);
}

// Gives the bytes from this record to the next. A shrunken clause has a smaller size() but still
// occupies its old space, so the size alone would lead into the middle of the record; the scan for
// INVALID_LIT recovers the true end.
uint64_t rure_solver::footprint_bytes(const clause* c) const {
    uint64_t end = clause::header_bytes + 4ull * c->size();
    if (c->shrunken()) {
        // Up to and including the marker found at or after the slot behind the last literal.
        const auto* base = reinterpret_cast<const dsize_t*>(c);
        // Bytes from this record to the end of the used arena. It stops the scan there if no
        // marker turns up.
        const uint64_t limit = (arena.data() + arena.size() - base) * 16ull;
        uint64_t at = end;
        while (at + 4 <= limit) {
            uint32_t l;
            std::memcpy(&l, reinterpret_cast<const unsigned char*>(c) + at, 4);
            at += 4;
            if (l == INVALID_LIT) break;
        }
        end = at;
    }
    // Records start on 16-byte words, so the end is rounded up: 40 becomes 48, and 48 stays 48.
    return (end + 15) / 16 * 16;
}

// The clause must not be garbage already, or its counter would drop twice and its deletion would
// be reported twice. The record itself stays readable, with size and literals intact, until the
// arena is compacted. This helper leaves arena_garbage alone; the caller has to book the bytes.
void rure_solver::mark_clause_as_garbage2(clause* c) {
    if (!c->redundant()) zevodo_mark_removed_literals(c);
    zevodo_remove_checker_clause(c);
    zevodo_delete_clause_from_proof(c);
    dec_clause(c->redundant());
    c->set_flag(clause::f_garbage, true);
}

void rure_solver::zevodo_mark_clause_as_garbage(clause* c) {
    mark_clause_as_garbage2(c);
    stats.add(stat_id::arena_garbage, footprint_bytes(c));
}

// Expects a clause whose bytes were booked by zevodo_mark_clause_as_garbage, and its footprint
// must not have changed since, or arena_garbage drifts. No memory is released; the result is the
// address just behind the record, which lets a walk over the arena continue.
clause* rure_solver::zevodo_delete_clause(clause* c) {
    const uint64_t bytes = footprint_bytes(c);
    stats.sub(stat_id::arena_garbage, bytes);
    stats.inc(stat_id::clauses_deleted);
    return reinterpret_cast<clause*>(reinterpret_cast<unsigned char*>(c) + bytes);
}

// Does the bookkeeping only: the two watch entries are not touched here, so the caller has to drop
// them.
void rure_solver::zevodo_delete_binary(bool redundant, uint32_t a, uint32_t b) {
    if (!redundant) {
        for (const uint32_t l : {a, b}) {
            flags& f = var_flags[l >> 1];
            // A variable that is already a candidate is not counted again, and a fixed one needs
            // no elimination. Literals 6 and 7 both map to variable 3.
            if (!f.has(flags::eliminate_candidate) && !f.has(flags::fixed)) {
                f.set(flags::eliminate_candidate);
                stats.inc(stat_id::variables_removed);
            }
        }
    }
    zevodo_remove_checker_binary(a, b);
    zevodo_delete_binary_from_proof(a, b);
    dec_clause(redundant);
    stats.inc(stat_id::clauses_deleted);
}

// Returns the index of the first new 16-byte word, which serves as the clause reference. On
// failure arena.size() is unchanged, abort_flag and internal_error are set and INVALID_REF comes
// back.
uint32_t rure_solver::zevodo_allocate_clause(uint32_t size_) {
    const uint64_t needed = clause::words_for(size_);
    uint64_t capacity = arena.capacity();
    const uint64_t used = arena.size();
    if (capacity - used < needed) {
        // Kept only to compare addresses in the report; after the reserve it may no longer point
        // to the arena.
        const dsize_t* old_begin = arena.data();
        const uint64_t old_capacity = capacity;
        uint64_t new_capacity = capacity;
        // Doubles until the request fits: with capacity 8, used 7 and needed 4, one step to 16
        // leaves 9 free words. Zero starts at 2, as doubling it would loop forever. The limit is
        // tested before each step, so the last attempt uses exactly arena_max_words.
        while (new_capacity - used < needed) {
            if (new_capacity >= arena_max_words) {
                const unsigned exponent = static_cast<unsigned>(std::bit_width(arena_max_words) - 1);
                const uint64_t max_bytes = arena_max_words * 16;
                rlog(l_critical, "zevodo_allocate_clause", __LINE__, [&] {
                    const std::string bytes = zt::ssb("%zu bytes (%zu GB)", max_bytes, max_bytes >> 30).c_str();
                    return zt::ssb("maximum arena capacity sof 2^%u %zu-byte-words %s exhausted  (consider a configuration without '--compact')",
                                   exponent, size_t(16), bytes).c_str();
                });
                abort_flag.store(1);
                internal_error = true;
                return INVALID_REF;
            }
            new_capacity = new_capacity == 0 ? 2 : 2 * new_capacity;
            if (new_capacity > arena_max_words) new_capacity = arena_max_words;
        }
        try {
            arena.reserve(new_capacity);
        } catch (const std::bad_alloc&) {
            rlog(l_critical, "zevodo_allocate_clause", __LINE__, [new_capacity] {
                return zt::ssb("out-of-memory allocating %zu bytes", new_capacity * 16).c_str();
            });
            abort_flag.store(1);
            internal_error = true;
            return INVALID_REF;
        }
        stats.inc(stat_id::arena_resized);
        stats.inc(stat_id::arena_enlarged);
        report_resized("enlarged arena", old_begin, old_capacity);
    }
    // Capacity is sufficient by now, so this only extends the used part, and the old end becomes
    // the new reference.
    arena.resize(used + needed);
    return static_cast<uint32_t>(used);
}

void rure_solver::zevodo_shrink_arena() {
    const uint64_t capacity = arena.capacity();
    const uint64_t used = arena.size();
    if (!quiet_mode) {
        const std::string cap_text = bytes_text(capacity * 16);
        rure_phase("arena", stat_id::arena_resized,
                   zt::ssb("capacity of <%zu> %d-byte-words = %s", capacity, 16, cap_text).c_str());
        const double filled = capacity == 0 ? 0.0 : 100.0 * double(used) / double(capacity);
        rure_phase("arena", stat_id::arena_resized,
                   zt::ssb("filled %.0f%% with <%zu> %d-byte-words = %zu (bytes)", filled, used, 16, used * 16).c_str());
    }
    // With capacity 1024, 257 used words keep the arena as it is, while 256 or fewer let it
    // shrink.
    if (capacity / 4 < used) {
        if (!quiet_mode) rure_phase("arena", stat_id::arena_resized, "not shrinking since more than 25% filled");
        return;
    }
    stats.inc(stat_id::arena_resized);
    stats.inc(stat_id::arena_shrunken);
    const dsize_t* old_begin = arena.data();
    // The excess must be given up first because reserve never lowers a capacity. Reserving then
    // rounds up to a power of two, for example 200 used words to 256, with 1 as the minimum for an
    // empty arena. Clause pointers may be stale afterwards; references are not.
    arena.shrink_to_fit();
    arena.reserve(used == 0 ? 1 : std::bit_ceil(used));
    report_resized("shrunken arena", old_begin, capacity);
}

// Can only cut the arena or leave it alone. Asking for 120 words when 100 are used logs a distance
// of -20, sets internal_error and changes nothing.
bool rure_solver::set_arena_end(uint64_t new_end) {
    const uint64_t old_end = arena.size();
    if (new_end > old_end) {
        const int64_t distance = static_cast<int64_t>(old_end) - static_cast<int64_t>(new_end);
        rlog(l_error, "set_arena_end", __LINE__, [new_end, distance] {
            return zt::ssb("Error in m_arena.set_end(): new size = %zd, end pos = %zd",
                           static_cast<int64_t>(new_end), distance)
                .c_str();
        });
        internal_error = true;
        return false;
    }
    arena.resize(new_end);
    return true;
}

void rure_solver::report_resized(const char* name, const dsize_t* old_begin, uint64_t old_capacity) {
    if (quiet_mode) return;
    const uint64_t cap = arena.capacity();
    const std::string bytes = bytes_text(cap * 16);
    rure_phase("arena", stat_id::arena_resized,
               zt::ssb("%s from <%zu> to <%zu> %d-byte-words = %s {%s}", name, old_capacity, cap, 16, bytes,
                       old_begin == arena.data() ? "in place" : "moved").c_str());
}

// Tests something only in debug mode and otherwise accepts every pointer. It reads the size from
// the record, so the start must already be known to lie inside the arena; checked_clause_at
// ensures this by testing the bound first.
bool rure_solver::zevodo_clause_in_arena(const clause* c) const {
    if (!debug_mode) return true;
    const auto addr = reinterpret_cast<uintptr_t>(c);
    const auto begin = reinterpret_cast<uintptr_t>(arena.data());
    if (addr % 8 != 0 || addr < begin) return false;
    const uint64_t end = begin + arena.size() * 16;
    return addr + clause::words_for(c->size()) * 16 <= end;
}

// Enters the clause in the full occurrence lists, one entry per literal, without a blocking
// literal. new_large_clause uses this form while watching is off.
void rure_solver::zevodo_connect_clause(clause* c) {
    const uint32_t ref = reference_of(c);
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = c->lit(i);
        if (l >= 2 * vars) return;
        zevodo_push_vectors(watches[l], watch_unit(ref, 0));
    }
}

namespace {
// Texts of the dereference checks: [0] for a mutable instance, [1] for a constant one.
constexpr const char* beyond_arena_text[2] = {
    "Clause reference (%d) >= arena size [%zu]. (returned null)",
    "Clause const reference (%d) >= arena size [%zu]. (returned null)"};
constexpr const char* invalid_reference_text[2] = {
    "Invalid reference in dereference clause: ref = <%d>",
    "Invalid reference in dereference clause - const ref = <%d>"};
constexpr const char* not_in_arena_text[2] = {
    "Error: clause is not in arena: ref = <%d> (returned null)",
    "Error: clause is not in arena - const ref = <%d> (returned null)"};
} // namespace

// Despite the name, the upper bound is still tested; what is skipped is the INVALID_REF test and
// the debug check. const_form merely selects the message text.
const clause* rure_solver::unchecked_clause_at(uint32_t ref, bool const_form) const {
    if (ref >= arena.size()) {
        rlog(l_error, "zevodo_unchecked_dereference_clause", __LINE__,
             [&] { return zt::ssb(beyond_arena_text[const_form], int(ref), arena.size()).c_str(); });
        internal_error = true;
        return nullptr;
    }
    return reinterpret_cast<const clause*>(arena.data() + ref);
}

// The order matters: INVALID_REF gets its own message, then the bound is tested, and only then may
// the record be read. Each failure sets internal_error and yields null, so callers have to test
// the result.
const clause* rure_solver::checked_clause_at(uint32_t ref, bool const_form) const {
    if (ref == INVALID_REF) {
        rlog(l_error, "zevodo_dereference_clause", __LINE__,
             [ref, const_form] { return zt::ssb(invalid_reference_text[const_form], int(ref)).c_str(); });
        internal_error = true;
        return nullptr;
    }
    const clause* c = unchecked_clause_at(ref, const_form);
    if (c == nullptr) return nullptr;
    if (!zevodo_clause_in_arena(c)) {
        rlog(l_error, "zevodo_dereference_clause", __LINE__,
             [ref, const_form] { return zt::ssb(not_in_arena_text[const_form], int(ref)).c_str(); });
        internal_error = true;
        return nullptr;
    }
    return c;
}

// Casting const away is fine because this overload is only callable on a mutable solver, which
// owns the arena.
clause* rure_solver::zevodo_unchecked_dereference_clause(uint32_t ref) {
    return const_cast<clause*>(unchecked_clause_at(ref, false));
}

clause* rure_solver::zevodo_dereference_clause(uint32_t ref) {
    return const_cast<clause*>(checked_clause_at(ref, false));
}

const clause* rure_solver::zevodo_unchecked_dereference_clause(uint32_t ref) const {
    return unchecked_clause_at(ref, true);
}

const clause* rure_solver::zevodo_dereference_clause(uint32_t ref) const {
    return checked_clause_at(ref, true);
}

} // namespace rure
