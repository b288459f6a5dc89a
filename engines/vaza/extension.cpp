// The extension stack of the external layer: entries of removed clauses with their witness
// literals, the model repair after a satisfiable solve, the walks over the entries and the restore
// of entries whose witnesses were used again.
#include "engines/vaza/external.h"

#include "engines/vaza/internal.h"
#include "engines/vaza/iterators.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

namespace vaza {

namespace {

// Numbers literals densely, two codes per variable: 1 gives 0, -1 gives 1, 3 gives 4, -3 gives 5.
// The complement is code ^ 1. lit must not be 0, since the subtraction would wrap.
size_t code_of(int lit) { return 2 * (static_cast<size_t>(std::abs(lit)) - 1) + (lit < 0 ? 1 : 0); }

void set_bit(std::vector<bool>& bits, size_t code) {
    if (bits.size() <= code) bits.resize(code + 1, false);
    bits[code] = true;
}

bool bit(const std::vector<bool>& bits, size_t code) { return code < bits.size() && bits[code]; }

// Value under the model bits; a variable beyond the bits counts as false.
bool true_in(const std::vector<bool>& model, int lit) {
    const size_t v = static_cast<size_t>(std::abs(lit));
    const bool value = v < model.size() && model[v];
    return lit < 0 ? !value : value;
}

} // namespace

// An entry lies on the stack as 0, witness literals, 0, clause literals. With pivot 3 and clause
// (3 -5) that is 0 3 0 3 -5, all in external numbers, so entries outlive a renumbering of the
// core's variables.
void External::push_zero_on_extension_stack() { extension_stack.push_back(0); }

void External::push_clause_literal_on_extension_stack(int ilit) { extension_stack.push_back(externalize(ilit)); }

// The witness bit lets internalize() notice a later use of the complement and taint it; without
// the bit the entry would not be picked for restoring by taint.
void External::push_witness_literal_on_extension_stack(int ilit) {
    const int elit = externalize(ilit);
    extension_stack.push_back(elit);
    set_bit(witness_bits, code_of(elit));
}

// Writes only the separating 0 and the clause part; the witness part must already be on the stack,
// as the overload with a pivot arranges.
void External::push_clause_on_extension_stack(Clause* c) {
    ++internal->stats.extension_clauses;
    internal->stats.extension_literals += c->size;
    push_zero_on_extension_stack();
    for (const int lit : *c) push_clause_literal_on_extension_stack(lit);
}

void External::push_clause_on_extension_stack(Clause* c, int pivot) {
    push_zero_on_extension_stack();
    push_witness_literal_on_extension_stack(pivot);
    push_clause_on_extension_stack(c);
}

void External::push_binary_clause_on_extension_stack(int pivot, int other) {
    ++internal->stats.extension_clauses;
    internal->stats.extension_literals += 2;
    push_zero_on_extension_stack();
    push_witness_literal_on_extension_stack(pivot);
    push_zero_on_extension_stack();
    push_clause_literal_on_extension_stack(pivot);
    push_clause_literal_on_extension_stack(other);
}

void External::push_external_clause_and_witness_on_extension_stack(const raw_clause& clause, const raw_clause& witness) {
    extension_stack.push_back(0);
    for (const int w : witness.literals) {
        init(std::abs(w));
        extension_stack.push_back(w);
        set_bit(witness_bits, code_of(w));
    }
    extension_stack.push_back(0);
    for (const int c : clause.literals) {
        init(std::abs(c));
        extension_stack.push_back(c);
    }
}

void External::extend() {
    internal->start(profile_module::extend);
    ++internal->stats.extend_calls;
    if (model_values.size() < static_cast<size_t>(max_var) + 1) model_values.resize(static_cast<size_t>(max_var) + 1, false);
    for (int v = 1; v <= max_var; ++v) {
        // A variable without an internal counterpart keeps the bit it had, or false if the vector
        // has just grown, until a flip below changes it.
        const int i = ext_to_int[static_cast<size_t>(v)];
        if (i != 0) model_values[static_cast<size_t>(v)] = internal->val(i) > 0;
    }
    // Backwards: clause literals down to the separating 0, then witness literals down to the
    // entry's leading 0.
    size_t i = extension_stack.size();
    // Newest entry first: a flip made for one entry may falsify a clause removed earlier, and that
    // clause is still to be visited. For 0 3 0 3 -5 with 3 false and 5 true, no clause literal is
    // true, so 3 is flipped to true and the clause holds.
    while (i > 0) {
        bool satisfied = false;
        while (i > 0) {
            const int lit = extension_stack[--i];
            if (lit == 0) break;
            if (!satisfied && true_in(model_values, lit)) satisfied = true;
        }
        // The witness part is walked even for a satisfied clause, because the leading 0 has to be
        // reached before the next entry starts.
        while (i > 0) {
            const int lit = extension_stack[--i];
            if (lit == 0) break;
            if (satisfied || true_in(model_values, lit)) continue;
            const size_t v = static_cast<size_t>(std::abs(lit));
            if (model_values.size() <= v) model_values.resize(v + 1, false);
            model_values[v] = !model_values[v];
            ++internal->stats.extend_flips;
        }
    }
    extended = true;
    internal->stop(profile_module::extend);
}

namespace {

// Calls fn(clause_first, clause_last, witness_first, witness_last) for every entry, oldest first.
template <typename F>
bool for_each_entry(const std::vector<int>& stack, F&& fn) {
    // For 0 3 0 3 -5 the callback gets clause bounds 3 to 5 and witness bounds 1 to 2, the ends
    // exclusive. i then stands on the next entry's leading 0 or at the end. A false from fn stops
    // the walk and is returned.
    size_t i = 0;
    const size_t n = stack.size();
    while (i < n) {
        const size_t w0 = ++i; // past the leading 0
        while (i < n && stack[i] != 0) ++i;
        const size_t w1 = i;
        const size_t c0 = ++i;
        while (i < n && stack[i] != 0) ++i;
        if (!fn(c0, i, w0, w1)) return false;
    }
    return true;
}

} // namespace

bool External::traverse_witnesses_forward(WitnessIterator& it) {
    // An unsatisfiable core has no model to repair, so nothing is presented and the walk counts as
    // complete.
    if (internal->unsat) return true;
    raw_clause clause, witness;
    return for_each_entry(extension_stack, [&](size_t c0, size_t c1, size_t w0, size_t w1) {
        clause.literals.assign(extension_stack.begin() + static_cast<std::ptrdiff_t>(c0),
                               extension_stack.begin() + static_cast<std::ptrdiff_t>(c1));
        witness.literals.assign(extension_stack.begin() + static_cast<std::ptrdiff_t>(w0),
                                extension_stack.begin() + static_cast<std::ptrdiff_t>(w1));
        return it.witness(clause, witness);
    });
}

bool External::traverse_witnesses_backward(WitnessIterator& it) {
    if (internal->unsat) return true;
    std::vector<size_t> starts; // entry bounds, collected once, walked newest first
    for_each_entry(extension_stack, [&](size_t c0, size_t c1, size_t w0, size_t w1) {
        starts.insert(starts.end(), {c0, c1, w0, w1});
        return true;
    });
    raw_clause clause, witness;
    // Bounds lie in groups of four; with two entries k is 8 and then 4, reading slots 4 to 7
    // before 0 to 3. k stops at 0, so the unsigned index does not wrap.
    for (size_t k = starts.size(); k >= 4; k -= 4) {
        const auto at = [this](size_t p) { return extension_stack.begin() + static_cast<std::ptrdiff_t>(p); };
        clause.literals.assign(at(starts[k - 4]), at(starts[k - 3]));
        witness.literals.assign(at(starts[k - 2]), at(starts[k - 1]));
        if (!it.witness(clause, witness)) return false;
    }
    return true;
}

namespace {

// Presents the root units of the frozen (or the non-frozen) variables, the true literal of each.
template <typename F>
bool for_each_root_unit(const External& ext, bool frozen_side, F&& fn) {
    if (ext.internal->unsat) return true;
    raw_clause unit;
    for (int v = 1; v <= ext.max_var; ++v) {
        // fixed() gives 0 for a variable without a root value, and the other side is mapped to 0
        // too, so one test skips both.
        const int f = ext.frozen(v) == frozen_side ? ext.fixed(v) : 0;
        if (f == 0) continue;
        unit.literals.assign(1, f > 0 ? v : -v);
        if (!fn(unit)) return false;
    }
    return true;
}

} // namespace

bool External::traverse_all_non_frozen_units_as_witnesses(WitnessIterator& it) {
    return for_each_root_unit(*this, false, [&it](const raw_clause& u) { return it.witness(u, u); });
}

bool External::traverse_all_frozen_units_as_clauses(ClauseIterator& it) {
    return for_each_root_unit(*this, true, [&it](const raw_clause& u) { return it.clause(u); });
}

bool External::has_tainted_literals() const {
    for (const bool b : tainted_bits)
        if (b) return true;
    return false;
}

// Feeds one clause back as add() would, literal by literal and closed by 0. internalize() may
// reactivate variables and set new taint bits, which the caller's loop examines.
// end_clause_literals() must come before current_clause is emptied, since it unmarks variables
// through it.
void External::restore_clause(const int* first, const int* last) {
    const bool chains = internal->lrat_chains();
    for (const int* p = first; p != last; ++p) {
        note_clause_literal(*p, chains);
        internal->add_original_lit(internalize(*p));
        ++internal->stats.restored_literals;
    }
    end_clause_literals(chains);
    internal->add_original_lit(0);
    current_clause.literals.clear();
    ++internal->stats.restored_clauses;
}

void External::do_restore_clauses() {
    const int64_t restore_all = param_int(vaza_param::restore_all);
    const bool flush = param_bool(vaza_param::restore_flush);
    internal->start(profile_module::restore);
    ++internal->stats.restore_calls;
    // A restored clause may itself mention the complement of a witness literal that stays on the
    // stack; such an entry is restored too, in a further pass, until no new taint appears.
    std::vector<int> restored;
    bool again = true;
    while (again) {
    restored.clear();
    size_t write = 0, i = 0;
    const size_t n = extension_stack.size();
    while (i < n) {
        // Kept entries are compacted in place, and write does not pass i. Setting write back to
        // entry drops what was copied of this one.
        const size_t entry = write;
        extension_stack[write++] = extension_stack[i++];
        bool tainted = false;
        while (i < n && extension_stack[i] != 0) {
            const int w = extension_stack[i++];
            // A taint bit stands for the literal that was used: using -3 while 3 is a witness sets
            // code 5, which is code_of(-3) here.
            if (bit(tainted_bits, code_of(-w))) tainted = true;
            extension_stack[write++] = w;
        }
        const size_t c0 = ++i;
        while (i < n && extension_stack[i] != 0) ++i;
        bool root_true = false;
        for (size_t k = c0; k < i && !root_true; ++k) root_true = fixed(extension_stack[k]) > 0;
        // A clause true at the root needs neither the core nor a repair, so with flush on it is
        // dropped for good, even when tainted or when restore_all is set.
        if (root_true && flush) {
            write = entry;
        } else if (tainted || restore_all != 0) {
            restored.insert(restored.end(), extension_stack.begin() + static_cast<std::ptrdiff_t>(c0),
                            extension_stack.begin() + static_cast<std::ptrdiff_t>(i));
            restored.push_back(0);
            write = entry;
        } else {
            extension_stack[write++] = 0;
            for (size_t k = c0; k < i; ++k) extension_stack[write++] = extension_stack[k];
        }
    }
    extension_stack.resize(write);
    extension_stack.shrink_to_fit();
    // Both bit sets are renewed before any clause goes back: restoring must see only witnesses
    // still on the stack, and taint found afterwards then comes from the restored clauses alone.
    tainted_bits.clear();
    witness_bits.clear();
    for_each_entry(extension_stack, [this](size_t, size_t, size_t w0, size_t w1) {
        for (size_t k = w0; k < w1; ++k) set_bit(witness_bits, code_of(extension_stack[k]));
        return true;
    });
    // Restored clauses go back in stack order, after the stack no longer holds them.
    size_t first = 0;
    for (size_t k = 0; k < restored.size(); ++k) {
        if (restored[k] != 0) continue;
        restore_clause(restored.data() + first, restored.data() + k);
        first = k + 1;
    }
    // A further pass follows only one that took at least one entry off the stack, so the loop
    // ends.
    again = !restored.empty() && has_tainted_literals();
    }
    tainted_bits.clear();
    internal->stop(profile_module::restore);
}

} // namespace vaza
