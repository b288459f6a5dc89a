// Construction, parameter reads from the instance's snapshot, cached options and texts.
#include "engines/rure/rure_solver.h"

#include <algorithm>
#include <cstdio>

#include "core/param_manager.h"
#include "core/param_store.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/rure/logging.h"

namespace rure {

namespace {

// Without a root or a parameter manager the answer is false, so a solver can be constructed before
// either exists.
bool manager_debug_build() {
    const zt::global_root* root = zt::global_root::s_instance;
    const zt::store::i_param_manager* pm = root != nullptr ? root->param_manager() : nullptr;
    return pm != nullptr && pm->is_debug_build();
}

} // namespace

// Value 12 with the binary and redundant bits set reads "12 (br-)".
std::string watch_unit::to_string() const {
    char text[64];
    std::snprintf(text, sizeof(text), "%d (%s%s%s)", static_cast<int>(value()), binary() ? "b" : "-",
                  redundant() ? "r" : "-", spare() ? "p" : "-");
    return text;
}

// Only the count changes; no unit is written and the block does not grow. On false the caller has
// to find room elsewhere before storing a unit.
bool watch_block::inc_size() {
    if (size < capacity) {
        ++size;
        return true;
    }
    rlog(l_warning, "inc_size", __LINE__, [this] {
        return zt::ssb("Unable to increase size because size[%zd] >= capacity(%zd).", size, capacity).c_str();
    });
    return false;
}

bool watch_block::dec_size() {
    if (size > 0) {
        --size;
        return true;
    }
    rlog(l_warning, "dec_size", __LINE__,
         [] { return zt::ssb("%s", "Unable to decrease size because watch_block is empty.").c_str(); });
    return false;
}

// With begin index 40 and size 3 this is 42. An empty block gives its begin index, the same as a
// block of one unit, so callers that must tell them apart have to look at size.
uint64_t watch_block::get_last_index() const {
    if (size == 0) {
        rlog(l_warning, "get_last_index", __LINE__,
             [] { return zt::ssb("%s", "Unable to get last index because watch_block is empty.").c_str(); });
        return begin_index;
    }
    return begin_index + size - 1;
}

// The printed end index is one past the last unit: begin 40 and size 3 show 43, while
// get_last_index gives 42.
std::string watch_block::to_string() const {
    char text[128];
    std::snprintf(text, sizeof(text), "{ begin index = <%zd>, end index = <%zd>, size = [%zu] }",
                  static_cast<size_t>(begin_index), static_cast<size_t>(begin_index + size), static_cast<size_t>(size));
    return text;
}

// Index 0 is taken by a dummy unit from the start. get() falls back on it for a bad index, so it
// must stay in place.
watch_store::watch_store() {
    stack_data.reserve(4096);
    stack_data.push_back(watch_unit(0, 0));
}

namespace {
// A run of free units that appends and clears copy from.
constexpr uint64_t free_run_units = 256;
struct free_run {
    watch_unit units[free_run_units];
};
const free_run free_units{};
} // namespace

// Copies whole runs instead of pushing single units: a count of 600 is added as 256, 256 and 88.
void watch_store::append_free(uint64_t count) {
    while (count > 0) {
        const uint64_t k = count < free_run_units ? count : free_run_units;
        stack_data.insert(stack_data.end(), free_units.units, free_units.units + k);
        count -= k;
    }
}

// The range is not checked here; at + count must lie within the stack, because the copy writes
// through a raw pointer.
void watch_store::clear_units(uint64_t at, uint64_t count) {
    watch_unit* const to = stack_data.data() + at;
    for (uint64_t done = 0; done < count;) {
        const uint64_t k = count - done < free_run_units ? count - done : free_run_units;
        std::copy(free_units.units, free_units.units + k, to + done);
        done += k;
    }
}

// The result refers into the vector, so it must not be held across an append, which may move the
// units. A bad index is logged and yields the unit at 0.
const watch_unit& watch_store::get(uint64_t i) const {
    if (i < stack_data.size()) return stack_data[i];
    rlog(l_error, "get", __LINE__, [&] {
        return zt::ssb("Invalid index <%zd> of stack_data into watch_store. (stack_data size = %zd). Return default unit.",
                       i, stack_data.size()).c_str();
    });
    return stack_data[0];
}

void watch_store::set(uint64_t i, const watch_unit& u) {
    if (i < stack_data.size()) {
        stack_data[i] = u;
        return;
    }
    // An index past the end is logged and the value dropped; the stack is never extended here.
    rlog(l_error, "set", __LINE__, [&] {
        return zt::ssb("Invalid index <%zd> of stack_data into watch_store for setting value. (stack_data size = %zd).",
                       i, stack_data.size()).c_str();
    });
}

// A value outside the enumeration falls through the switch to "wrong_mode". The texts are
// literals, so the pointers stay valid.
const char* configuration_mode_name(configuration_mode mode) {
    switch (mode) {
    case configuration_mode::none: return "none";
    case configuration_mode::def: return "default";
    case configuration_mode::basic: return "basic";
    case configuration_mode::plain: return "plain";
    case configuration_mode::sat: return "sat";
    case configuration_mode::unsat: return "unsat";
    case configuration_mode::user: return "user";
    }
    return "wrong_mode";
}

// Names the result codes, among them those that zevodo_search sets itself: 0, 10, 20, 101, 102 and
// 103.
const char* status_word(int status) {
    switch (status) {
    case 0: return "UNKNOWN";
    case 10: return "SAT";
    case 20: return "UNSAT";
    case 21: return "UNSAT_CORE";
    case 30: return "OPTIMUM";
    case 101: return "ERROR";
    case 102: return "TIMEOUT";
    case 103: return "ABORT";
    default: return "wrong_status";
    }
}

rure_solver::rure_solver() : stats(this) {
    // No parameters are attached yet, so the build kind alone decides; use_params sets the mode
    // again with the parameter included.
    debug_mode = manager_debug_build();
    stats.init_statistics();
}

rure_solver::~rure_solver() {
    destroy();
}

// This and the next readers work without a snapshot too and then give false, 0, 0.0 or an empty
// string.
bool rure_solver::pbool(rure_param::id id) const {
    return params ? params->get_bool(id) : false;
}

// Narrows the stored 64-bit value to 32 bits; parameters that may exceed that range have to be
// read with pint64.
int32_t rure_solver::pint(rure_param::id id) const {
    return params ? static_cast<int32_t>(params->get_int64(id)) : 0;
}

int64_t rure_solver::pint64(rure_param::id id) const {
    return params ? params->get_int64(id) : 0;
}

double rure_solver::pdouble(rure_param::id id) const {
    return params ? params->get_double(id) : 0.0;
}

std::string rure_solver::pstring(rure_param::id id) const {
    return params ? params->get_string(id) : std::string();
}

// Copies the options into plain members so that frequent reads need no lookup. A later change in
// the store does not reach these members until this is called again, whereas code that calls pbool
// or pint directly sees the store itself.
void rure_solver::use_params(const std::shared_ptr<zt::store::param_store>& store) {
    params = store;
    debug_mode = pbool(rure_param::debug_mode_use) || manager_debug_build();
    quiet_mode = pbool(rure_param::quiet_mode_use);
    metrics_mode = pbool(rure_param::metrics_use);
    proof_mode = pbool(rure_param::proof_use);
    check_mode = pint(rure_param::check_level) > 0;
    minimize_mode = pbool(rure_param::minimize_use);
    shrink_level = pint(rure_param::shrink);
    input_lits_counter = pint(rure_param::input_lits_counter);
    search_tick_counter = pint(rure_param::glob_search_tick_counter);
    // Has to follow the assignment of debug_mode above, since overflow checks on the counters are
    // tied to it.
    stats.set_check_overflow(debug_mode);

    opt_bump_use = pbool(rure_param::bump_use);
    opt_bump_reasons_use = pbool(rure_param::bump_reasons_use);
    opt_bump_reasons_limit = pint(rure_param::bump_reasons_limit);
    opt_bump_reasons_rate = pint(rure_param::bump_reasons_rate);
    // Without a snapshot every decision takes the initial phase.
    opt_force_phase_use = !params || pbool(rure_param::force_phase_use);
    opt_target_mode = pint(rure_param::target_mode);
    opt_phase_saving_use = pbool(rure_param::phase_saving_use);
    opt_phase_use = pbool(rure_param::phase_use);
    opt_tier1 = static_cast<uint32_t>(pint(rure_param::tier1));
    opt_tier2 = static_cast<uint32_t>(pint(rure_param::tier2));
    opt_on_fly_strengthen_use = pbool(rure_param::on_fly_strengthen_use);
    opt_chrono_use = pbool(rure_param::chrono_use);
    opt_chrono_levels = static_cast<uint32_t>(pint(rure_param::chrono_levels));
    opt_decay = static_cast<double>(pint(rure_param::decay));
    opt_promote_use = pbool(rure_param::promote_use);
    opt_log_level = pint(rure_param::log_level);
    opt_verbose_level = pint(rure_param::verbose_level);
    opt_check_vectors_use = pbool(rure_param::check_vectors_use);
    opt_defrag_size = pint(rure_param::defrag_size);
    opt_defrag_lim = pint(rure_param::defrag_lim);
    opt_check_level = pint(rure_param::check_level);
    opt_tumble_use = pbool(rure_param::tumble_use);
    opt_minimize_depth = static_cast<uint32_t>(pint(rure_param::minimize_depth));
    opt_minimize_ticks = pint(rure_param::minimize_ticks);
}

// Expects use_params to have run, because the debug mode and the check level are taken from the
// cached members.
void rure_solver::init_search_state() {
    stats.set_check_overflow(debug_mode);
    profiles.init();
    if (profiles.enabled()) profiles.start_module(kis_profile_module::total);
    scinc = 1.0;
    // A fresh heap replaces the old one, so no score from an earlier run is carried over, in line
    // with scinc going back to 1.0.
    scores = std::make_shared<heap_t>();
    scores->check_level = opt_check_level;
    if (size > 0) scores->resize_heap(size);
    zevodo_init_queue();
    frames.clear();
    // The bottom frame stands for level 0. It has no decision literal and records the current
    // trail size, so literals already on the trail lie below that mark.
    frames.push_back(frame{0, INVALID_LIT, static_cast<uint32_t>(trail.size()), 0, 0});
    watching = true;
    first_reducible = INVALID_REF;
    last_irredundant = INVALID_REF;
    zevodo_init_checker();
}

// Gives one of three forms: the bare number "7", with the exported literal "7(-4)", or with value
// and level "7(-4)=1@3" when it is assigned.
std::string rure_solver::lit_to_string(uint32_t lit) const {
    char text[160];
    // During compaction the raw number is used, so neither the export map nor the values are read
    // while variables are being renumbered.
    if (!params || compacting || opt_log_level < 2) {
        std::snprintf(text, sizeof(text), "%d", static_cast<int>(lit));
        return text;
    }
    int n = std::snprintf(text, sizeof(text), "%d(%d)", static_cast<int>(lit), export_literal(lit));
    // Bounds n before it is used as an offset, so the second part is written only into what is
    // left of the buffer.
    if (lit < values.size() && values[lit] != 0 && n > 0 && n < int(sizeof(text))) {
        std::snprintf(text + n, sizeof(text) - size_t(n), "=%d@%u", int(values[lit]), var_level(lit));
    }
    return text;
}

// An ordinary clause reads like "irr <size=3> reason clause[index=128]"; a redundant one starts
// with its glue instead of "irr".
std::string rure_solver::clause_to_string(const clause* c) const {
    char text[160];
    std::string out;
    // The static conflict clause is recognised by its address and gets its own text without size
    // or index.
    if (c == conflict) {
        std::snprintf(text, sizeof(text), "static %s binary conflict clause", c->redundant() ? "redundant" : "irredundant");
        return text;
    }
    if (c->redundant()) {
        std::snprintf(text, sizeof(text), "redundant glue <%u>", c->glue());
        out = text;
    } else {
        out = "irr";
    }
    std::snprintf(text, sizeof(text), " <size=%u>", c->size());
    out += text;
    if (c->reason()) out += " reason";
    if (c->garbage()) out += " garbage";
    out += " clause";
    const auto* w = reinterpret_cast<const dsize_t*>(c);
    // The index is shown only if the pointer lies inside the arena, and it counts dsize_t units,
    // not bytes.
    if (!arena.empty() && w >= arena.data() && w < arena.data() + arena.size()) {
        std::snprintf(text, sizeof(text), "[index=%d]", static_cast<int>(w - arena.data()));
        out += text;
    }
    return out;
}

namespace {

// Appends the `count` literals that lit_of(i) gives, as lits_to_string describes.
template <class LitOf>
void append_literals(const rure_solver& s, zt::static_string_t<2042>& text, uint32_t count, LitOf lit_of,
                     const std::vector<uint32_t>& counts) {
    char item[156];
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t lit = lit_of(i);
        text.append(" ");
        if (!counts.empty()) {
            // A literal beyond the end of counts is shown with 0 instead of being read out of
            // range. With an empty counts vector the prefix is left out altogether.
            std::snprintf(item, sizeof(item), "%u * ", lit < counts.size() ? counts[lit] : 0u);
            text.append(item);
        }
        text.append(s.lit_to_string(lit));
        if (i + 1 < count) text.append(",");
    }
}

} // namespace

void rure_solver::lits_to_string(zt::static_string_t<2042>& text, uint32_t count, const uint32_t* lits,
                                 const std::vector<uint32_t>& counts) const {
    // An empty list gets a visible marker, so the message does not just break off.
    if (count == 0 || lits == nullptr) {
        text.append("(lits=empty)");
        return;
    }
    append_literals(
        *this, text, count, [lits](uint32_t i) { return lits[i]; }, counts);
}

void rure_solver::watch_to_string(zt::static_string_t<2042>& text, uint32_t lit,
                                  const watch_unit* watch) const {
    // A binary watch is complete in one unit, whose value is the other literal. Otherwise the
    // clause reference sits in the unit after it, so the pointer must be to the first of the two.
    if (watch->binary()) {
        text.append("binary clause { ");
        text.append(lit_to_string(lit));
        text.append(", ");
        text.append(lit_to_string(watch->value()));
        text.append(" }");
        return;
    }
    const clause* c = zevodo_dereference_clause(watch[1].value());
    if (c == nullptr) {
        text.append("(clause=empty)");
        return;
    }
    text.append(clause_to_string(c));
    append_literals(*this, text, c->size(), [c](uint32_t i) { return c->lit(i); }, {});
}

// The low bit is the sign: if export_lits[3] is 12, literal 6 gives 12 and literal 7 gives -12. A
// variable without an entry gives 0.
int rure_solver::export_literal(uint32_t lit) const {
    const uint32_t v = lit >> 1;
    if (v >= export_lits.size()) return 0;
    const int e = export_lits[v];
    return (lit & 1u) ? -e : e;
}

} // namespace rure
