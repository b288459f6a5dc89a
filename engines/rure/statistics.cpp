/*
 * Describes the counters in one constant table, copies it into the store, and turns live values
 * into log lines. init_statistics has to run first, because it creates the show switches, all off,
 * that set_show_type_flag can then turn on. print_statistics filters the entries and passes each
 * one that remains to print_stat_param, which takes a figure from derived, lays it out with
 * stat_line and logs it. Figures are worked out at that moment from the current counters and are
 * not stored. The overflow and underflow reporters are reached from the inline counting methods
 * and do nothing but log.
 */
#include "engines/rure/statistics.h"

#include <cmath>
#include <cstdio>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

// One constant table row. init_statistics copies it into the stat_desc of the same id, where the
// strings become the store's own std::string copies.
struct stat_row {
    // Decides which slot the row fills, so a row's position in the table has no effect on the
    // store.
    stat_id id;
    const char* name;
    stat_type type;
    // Compared with the verbosity in print_statistics: at verbosity 1, levels 0 and 1 pass and
    // level 2 does not. The rows use levels 0 to 2.
    uint32_t level;
    // Printed after the figure. An empty string also makes stat_line show two decimals instead of
    // a whole number.
    const char* unit;
    // Divisor for figures D and E. The rows write it as a raw number that has to agree with
    // stat_id, so stat_id(30) means conflicts.
    stat_id base;
    // Label printed before the kind at the end of the line. It is plain text and is not evaluated.
    const char* formula;
    // Selects the arithmetic in derived; this, not the label, determines the number printed.
    figure derive;
};

// A new counter needs an enum value, a row here, and matching changes to stat_id_count and the row
// count asserted below. In rows with figure F or G, base names the counter that derived reads
// directly (conflicts or sweep), so editing base there would not alter the figure.
const stat_row c_rows[] = {
    {stat_id::common, "common", stat_type::counter, 0, "", stat_id(0), "common", figure::D},
    {stat_id::allocated_collected, "allocated_collected", stat_type::metric, 2, "%", stat_id(0), "resident set", figure::A},
    {stat_id::ands_eliminated, "ands_eliminated", stat_type::statistic, 1, "%", stat_id(41), "eliminated", figure::D},
    {stat_id::ands_extracted, "ands_extracted", stat_type::metric, 1, "%", stat_id(64), "extracted", figure::D},
    {stat_id::arena_enlarged, "arena_enlarged", stat_type::metric, 1, "%", stat_id(6), "resize", figure::D},
    {stat_id::arena_garbage, "arena_garbage", stat_type::metric, 1, "%", stat_id(0), "resident set", figure::A},
    {stat_id::arena_resized, "arena_resized", stat_type::metric, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::arena_shrunken, "arena_shrunken", stat_type::metric, 1, "%", stat_id(6), "resize", figure::D},
    {stat_id::backbone_computations, "backbone_computations", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::backbone_implied, "backbone_implied", stat_type::metric, 1, "", stat_id(14), "per unit", figure::E},
    {stat_id::backbone_probes, "backbone_probes", stat_type::metric, 2, "", stat_id(0), "per variable", figure::H},
    {stat_id::backbone_propagations, "backbone_propagations", stat_type::metric, 2, "%", stat_id(91), "propagations", figure::D},
    {stat_id::backbone_rounds, "backbone_rounds", stat_type::metric, 2, "", stat_id(8), "per backbone", figure::E},
    {stat_id::backbone_ticks, "backbone_ticks", stat_type::counter, 2, "%", stat_id(128), "ticks", figure::D},
    {stat_id::backbone_units, "backbone_units", stat_type::statistic, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::best_saved, "best_saved", stat_type::metric, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::chronological, "chronological", stat_type::statistic, 1, "%", stat_id(30), "conflicts", figure::D},
    {stat_id::clauses_added, "clauses_added", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_deleted, "clauses_deleted", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_improved, "clauses_improved", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_irredundant, "clauses_irredundant", stat_type::counter, 2, "", stat_id(0), "", figure::C},
    {stat_id::clauses_kept2, "clauses_kept2", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_kept3, "clauses_kept3", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_learned, "clauses_learned", stat_type::metric, 1, "%", stat_id(30), "conflicts", figure::D},
    {stat_id::clauses_original, "clauses_original", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_promoted1, "clauses_promoted1", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_promoted2, "clauses_promoted2", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_reduced, "clauses_reduced", stat_type::metric, 2, "%", stat_id(17), "added", figure::D},
    {stat_id::clauses_redundant, "clauses_redundant", stat_type::counter, 2, "", stat_id(0), "", figure::C},
    {stat_id::compacted, "compacted", stat_type::metric, 1, "%", stat_id(92), "reductions", figure::D},
    {stat_id::conflicts, "conflicts", stat_type::counter, 0, "", stat_id(0), "per second", figure::B},
    {stat_id::decisions, "decisions", stat_type::counter, 0, "", stat_id(30), "per conflict", figure::E},
    {stat_id::definitions_checked, "definitions_checked", stat_type::metric, 1, "%", stat_id(43), "attempts", figure::D},
    {stat_id::definits_eliminated, "definits_eliminated", stat_type::statistic, 1, "%", stat_id(41), "eliminated", figure::D},
    {stat_id::definits_extracted, "definits_extracted", stat_type::metric, 1, "%", stat_id(64), "extracted", figure::D},
    {stat_id::definition_units, "definition_units", stat_type::statistic, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::defragmentations, "defragmentations", stat_type::metric, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::dense_garbage_colls, "dense_garbage_colls", stat_type::metric, 2, "%", stat_id(61), "collections", figure::D},
    {stat_id::dense_propagations, "dense_propagations", stat_type::metric, 1, "%", stat_id(91), "propagations", figure::D},
    {stat_id::dense_ticks, "dense_ticks", stat_type::metric, 1, "%", stat_id(128), "ticks", figure::D},
    {stat_id::duplicated, "duplicated", stat_type::metric, 1, "%", stat_id(17), "added", figure::D},
    {stat_id::eliminated, "eliminated", stat_type::counter, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::eliminations, "eliminations", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::eliminate_attempted, "eliminate_attempted", stat_type::statistic, 1, "", stat_id(0), "per variable", figure::I},
    {stat_id::eliminate_resolutions, "eliminate_resolutions", stat_type::counter, 2, "", stat_id(0), "per second", figure::B},
    {stat_id::eliminate_units, "eliminate_units", stat_type::statistic, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::equivals_eliminated, "equivals_eliminated", stat_type::statistic, 1, "%", stat_id(41), "eliminated", figure::D},
    {stat_id::equivals_extracted, "equivals_extracted", stat_type::metric, 1, "%", stat_id(64), "extracted", figure::D},
    {stat_id::extensions, "extensions", stat_type::metric, 1, "%", stat_id(101), "searches", figure::D},
    {stat_id::flipped, "flipped", stat_type::statistic, 1, "", stat_id(149), "per walk", figure::E},
    {stat_id::flushed, "flushed", stat_type::metric, 2, "", stat_id(129), "per fixed", figure::E},
    {stat_id::focused_decisions, "focused_decisions", stat_type::metric, 1, "%", stat_id(31), "decisions", figure::D},
    {stat_id::focused_modes, "focused_modes", stat_type::metric, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::focused_propagations, "focused_propagations", stat_type::metric, 1, "%", stat_id(91), "propagations", figure::D},
    {stat_id::focused_restarts, "focused_restarts", stat_type::metric, 1, "%", stat_id(99), "restarts", figure::D},
    {stat_id::focused_ticks, "focused_ticks", stat_type::metric, 1, "%", stat_id(128), "ticks", figure::D},
    {stat_id::forward_checks, "forward_checks", stat_type::counter, 2, "", stat_id(0), "", figure::C},
    {stat_id::forward_steps, "forward_steps", stat_type::counter, 2, "", stat_id(56), "per check", figure::E},
    {stat_id::forward_strengthened, "forward_strengthened", stat_type::metric, 1, "%", stat_id(110), "strengthened", figure::D},
    {stat_id::forward_subsumed, "forward_subsumed", stat_type::metric, 1, "%", stat_id(116), "subsumed", figure::D},
    {stat_id::forward_subsumptions, "forward_subsumptions", stat_type::metric, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::garbage_collections, "garbage_collections", stat_type::metric, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::gates_checked, "gates_checked", stat_type::metric, 1, "%", stat_id(43), "attempts", figure::D},
    {stat_id::gates_eliminated, "gates_eliminated", stat_type::statistic, 1, "%", stat_id(41), "eliminated", figure::D},
    {stat_id::gates_extracted, "gates_extracted", stat_type::metric, 1, "%", stat_id(43), "attempts", figure::D},
    {stat_id::if_else_eliminated, "if_else_eliminated", stat_type::statistic, 1, "%", stat_id(41), "eliminated", figure::D},
    {stat_id::initial_decisions, "initial_decisions", stat_type::metric, 1, "%", stat_id(31), "decisions", figure::D},
    {stat_id::subsolver_conflicts, "subsolver_conflicts", stat_type::statistic, 1, "", stat_id(74), "per solved", figure::E},
    {stat_id::subsolver_decisions, "subsolver_decisions", stat_type::statistic, 1, "", stat_id(74), "per solved", figure::E},
    {stat_id::subsolver_flip, "subsolver_flip", stat_type::statistic, 1, "", stat_id(0), "", figure::C},
    {stat_id::subsolver_flipped, "subsolver_flipped", stat_type::statistic, 1, "%", stat_id(70), "per flip", figure::D},
    {stat_id::subsolver_propagations, "subsolver_propagations", stat_type::counter, 2, "", stat_id(74), "per solved", figure::E},
    {stat_id::subsolver_sat, "subsolver_sat", stat_type::statistic, 1, "%", stat_id(74), "solved", figure::D},
    {stat_id::subsolver_solved, "subsolver_solved", stat_type::counter, 2, "", stat_id(0), "", figure::C},
    {stat_id::subsolver_ticks, "subsolver_ticks", stat_type::counter, 2, "", stat_id(72), "per prop", figure::E},
    {stat_id::subsolver_unknown, "subsolver_unknown", stat_type::statistic, 1, "%", stat_id(74), "solved", figure::D},
    {stat_id::subsolver_unsat, "subsolver_unsat", stat_type::statistic, 1, "%", stat_id(74), "solved", figure::D},
    {stat_id::learned_units, "learned_units", stat_type::statistic, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::literals_bumped, "literals_bumped", stat_type::metric, 1, "", stat_id(23), "per clause", figure::E},
    {stat_id::literals_deduced, "literals_deduced", stat_type::metric, 1, "", stat_id(23), "per clause", figure::E},
    {stat_id::literals_learned, "literals_learned", stat_type::metric, 1, "", stat_id(23), "per clause", figure::E},
    {stat_id::literals_minimized, "literals_minimized", stat_type::metric, 1, "%", stat_id(80), "deduced", figure::D},
    {stat_id::literals_min_shrunken, "literals_min_shrunken", stat_type::metric, 1, "%", stat_id(84), "shrunken", figure::D},
    {stat_id::literals_shrunken, "literals_shrunken", stat_type::metric, 1, "%", stat_id(80), "deduced", figure::D},
    {stat_id::moved, "moved", stat_type::metric, 1, "%", stat_id(92), "reductions", figure::D},
    {stat_id::on_fly_strengthened, "on_fly_strengthened", stat_type::metric, 1, "%", stat_id(30), "of conflicts", figure::D},
    {stat_id::on_fly_subsumed, "on_fly_subsumed", stat_type::metric, 1, "%", stat_id(30), "of conflicts", figure::D},
    {stat_id::probing_propagations, "probing_propagations", stat_type::metric, 1, "%", stat_id(91), "propagations", figure::D},
    {stat_id::probings, "probings", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::probing_ticks, "probing_ticks", stat_type::counter, 2, "%", stat_id(128), "ticks", figure::D},
    {stat_id::propagations, "propagations", stat_type::counter, 0, "", stat_id(0), "per second", figure::B},
    {stat_id::reductions, "reductions", stat_type::counter, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::rephased, "rephased", stat_type::counter, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::rephased_best, "rephased_best", stat_type::metric, 1, "%", stat_id(93), "rephased", figure::D},
    {stat_id::rephased_inverted, "rephased_inverted", stat_type::metric, 1, "%", stat_id(93), "rephased", figure::D},
    {stat_id::rephased_original, "rephased_original", stat_type::metric, 1, "%", stat_id(93), "rephased", figure::D},
    {stat_id::rephased_walking, "rephased_walking", stat_type::metric, 1, "%", stat_id(93), "rephased", figure::D},
    {stat_id::rescaled, "rescaled", stat_type::metric, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::restarts, "restarts", stat_type::counter, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::saved_decisions, "saved_decisions", stat_type::metric, 1, "%", stat_id(31), "decisions", figure::D},
    {stat_id::searches, "searches", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::search_propagations, "search_propagations", stat_type::metric, 2, "%", stat_id(91), "propagations", figure::D},
    {stat_id::search_ticks, "search_ticks", stat_type::counter, 2, "%", stat_id(128), "ticks", figure::D},
    {stat_id::sparse_garbage_colls, "sparse_garbage_colls", stat_type::metric, 2, "%", stat_id(61), "collections", figure::D},
    {stat_id::stable_decisions, "stable_decisions", stat_type::metric, 1, "%", stat_id(31), "decisions", figure::D},
    {stat_id::stable_modes, "stable_modes", stat_type::metric, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::stable_propagations, "stable_propagations", stat_type::metric, 1, "%", stat_id(91), "propagations", figure::D},
    {stat_id::stable_restarts, "stable_restarts", stat_type::metric, 1, "%", stat_id(99), "restarts", figure::D},
    {stat_id::stable_ticks, "stable_ticks", stat_type::metric, 2, "%", stat_id(128), "ticks", figure::D},
    {stat_id::strengthened, "strengthened", stat_type::counter, 1, "%", stat_id(113), "checks", figure::D},
    {stat_id::substituted, "substituted", stat_type::counter, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::substitute_ticks, "substitute_ticks", stat_type::counter, 2, "%", stat_id(128), "ticks", figure::D},
    {stat_id::subsumption_checks, "subsumption_checks", stat_type::counter, 2, "", stat_id(0), "", figure::C},
    {stat_id::substitute_units, "substitute_units", stat_type::statistic, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::substitutions, "substitutions", stat_type::statistic, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::subsumed, "subsumed", stat_type::counter, 1, "%", stat_id(113), "checks", figure::D},
    {stat_id::sweep, "sweep", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::sweep_completed, "sweep_completed", stat_type::counter, 2, "", stat_id(117), "sweeps", figure::G},
    {stat_id::sweep_equivalences, "sweep_equivalences", stat_type::counter, 2, "%", stat_id(0), "variables", figure::H},
    {stat_id::sweep_sat, "sweep_sat", stat_type::statistic, 0, "%", stat_id(121), "sweep_solved", figure::D},
    {stat_id::sweep_solved, "sweep_solved", stat_type::counter, 2, "%", stat_id(74), "subsolver_solved", figure::D},
    {stat_id::sweep_units, "sweep_units", stat_type::counter, 2, "%", stat_id(0), "variables", figure::H},
    {stat_id::sweep_unsat, "sweep_unsat", stat_type::statistic, 0, "%", stat_id(121), "sweep_solved", figure::D},
    {stat_id::sweep_variables, "sweep_variables", stat_type::counter, 2, "%", stat_id(0), "variables", figure::H},
    {stat_id::switched_modes, "switched_modes", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::target_decisions, "target_decisions", stat_type::metric, 1, "%", stat_id(31), "decisions", figure::D},
    {stat_id::target_saved, "target_saved", stat_type::metric, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::ticks, "ticks", stat_type::statistic, 2, "", stat_id(91), "per prop", figure::E},
    {stat_id::units, "units", stat_type::counter, 2, "%", stat_id(0), "variables", figure::H},
    {stat_id::variables_activated, "variables_activated", stat_type::counter, 2, "", stat_id(0), "per variable", figure::I},
    {stat_id::variables_added, "variables_added", stat_type::counter, 2, "", stat_id(0), "per variable", figure::I},
    {stat_id::variables_removed, "variables_removed", stat_type::counter, 2, "", stat_id(0), "variables", figure::I},
    {stat_id::vectors_defrags_needed, "vectors_defrags_needed", stat_type::metric, 1, "%", stat_id(36), "defrags", figure::D},
    {stat_id::vectors_enlarged, "vectors_enlarged", stat_type::metric, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::vivifications, "vivifications", stat_type::counter, 2, "", stat_id(30), "interval", figure::F},
    {stat_id::vivified, "vivified", stat_type::counter, 1, "%", stat_id(137), "checks", figure::D},
    {stat_id::vivify_checks, "vivify_checks", stat_type::counter, 2, "", stat_id(135), "per vivify", figure::E},
    {stat_id::vivify_implied, "vivify_implied", stat_type::statistic, 2, "%", stat_id(136), "vivified", figure::D},
    {stat_id::vivify_probes, "vivify_probes", stat_type::statistic, 1, "", stat_id(137), "checks", figure::E},
    {stat_id::vivify_propagations, "vivify_propagations", stat_type::statistic, 2, "%", stat_id(91), "propagations", figure::D},
    {stat_id::vivify_reused, "vivify_reused", stat_type::statistic, 1, "%", stat_id(139), "probes", figure::D},
    {stat_id::vivify_strengthened, "vivify_strengthened", stat_type::statistic, 1, "%", stat_id(110), "strengthened", figure::D},
    {stat_id::vivify_subsumed, "vivify_subsumed", stat_type::statistic, 1, "%", stat_id(116), "subsumed", figure::D},
    {stat_id::vivify_ticks, "vivify_ticks", stat_type::statistic, 2, "%", stat_id(128), "ticks", figure::D},
    {stat_id::vivify_units, "vivify_units", stat_type::statistic, 1, "%", stat_id(0), "variables", figure::H},
    {stat_id::walk_decisions, "walk_decisions", stat_type::metric, 1, "%", stat_id(149), "walks", figure::D},
    {stat_id::walk_improved, "walk_improved", stat_type::counter, 1, "%", stat_id(149), "walks", figure::D},
    {stat_id::walk_previous, "walk_previous", stat_type::metric, 1, "%", stat_id(149), "walks", figure::D},
    {stat_id::walks, "walks", stat_type::counter, 1, "", stat_id(30), "interval", figure::F},
    {stat_id::walk_steps, "walk_steps", stat_type::counter, 2, "", stat_id(49), "per flipped", figure::E},
    {stat_id::warmups, "warmups", stat_type::counter, 2, "%", stat_id(149), "walks", figure::D},
    {stat_id::weakened, "weakened", stat_type::metric, 1, "%", stat_id(17), "added", figure::D},
};

// Stops the build when a row is added or dropped without revising the count. Ids 0 to 152 make 153
// slots, and without 66 that leaves 152 rows. A duplicated id would not be noticed here.
static_assert(sizeof(c_rows) / sizeof(c_rows[0]) == 152);

// Gives 0 for a zero divisor, so a figure whose base has not been counted yet prints as 0 and not
// as infinity or NaN.
double ratio(double a, double b) { return b == 0 ? 0.0 : a / b; }

} // namespace

const char* stat_type_name(stat_type type) {
    switch (type) {
    case stat_type::counter: return "counter";
    case stat_type::statistic: return "statistic";
    case stat_type::metric: return "metric";
    }
    // Reached when type was cast from a number outside the enum. The warning in set_show_type_flag
    // formats the result with %s, so a valid string has to come back even then.
    return "";
}

// Stores the pointer and reads nothing through it, so the owner may still be under construction at
// this point.
statistic_store::statistic_store(rure_solver* owner) : solver_(owner) {}

// Running this again discards the counts and any switches turned on earlier, so switches must be
// set afterwards. The overflow check setting is left as it was.
void statistic_store::init_statistics() {
    // Assigning through operator[] creates the map entry. set_show_type_flag changes existing
    // entries only, so without these assignments a kind could not be turned on.
    show_types_[stat_type::counter] = false;
    show_types_[stat_type::statistic] = false;
    show_types_[stat_type::metric] = false;
    // Clears slot 66 too, which no row fills; its registered flag stays false and keeps it out of
    // the printed list.
    for (stat_desc& d : descs_) d = stat_desc();
    for (const stat_row& r : c_rows) {
        // The enum value is the array index, the same mapping that the inline accessors use.
        stat_desc& d = descs_[static_cast<uint32_t>(r.id)];
        d.value = 0;
        d.name = r.name;
        d.id = r.id;
        d.type = r.type;
        d.level = r.level;
        d.unit = r.unit;
        d.formula = r.formula;
        d.base = r.base;
        d.derive = r.derive;
        d.registered = true;
    }
}

// Returns false, after a warning, for a kind that has no switch, which before init_statistics is
// the case for every kind. For metrics the switch alone is not enough, since print_statistics also
// requires the solver's metrics mode.
bool statistic_store::set_show_type_flag(stat_type type, bool show) {
    auto it = show_types_.find(type);
    // operator[] would insert an entry for an unknown kind and make it look valid from then on, so
    // find is needed here.
    if (it == show_types_.end()) {
        rlog(l_warning, "set_show_type_flag", 269, [type] {
            return zt::ssb("Such type <%s>(%d) does not exist for displaying statistics.", stat_type_name(type),
                           int(type)).c_str();
        });
        return false;
    }
    it->second = show;
    return true;
}

bool statistic_store::get_show_type_flag(stat_type type) const {
    auto it = show_types_.find(type);
    // A kind without a switch counts as hidden. No warning is logged and the map is not changed.
    return it != show_types_.end() && it->second;
}

// Called by inc in place of the addition. The counter keeps its old value and the caller gets no
// result to test, so the log entry is the only sign that a count was dropped.
void statistic_store::overflow_inc(stat_id id) {
    const stat_desc& d = desc(id);
    rlog(l_warning, "inc", 314, [&d] {
        return zt::ssb("Overflow max statistic value = <%zd>: name = <%s>(%d)", d.value, d.name, int(d.id)).c_str();
    });
}

// Called by dec when the counter is already 0; the value stays 0 instead of wrapping to
// 18446744073709551615.
void statistic_store::underflow_dec(stat_id id) {
    const stat_desc& d = desc(id);
    rlog(l_warning, "dec", 333, [&d] {
        return zt::ssb("Overflow min statistic value = <%zd>: name = <%s>(%d)", d.value, d.name, int(d.id)).c_str();
    });
}

// A refused addition is dropped whole, not cut down to the room that is left, so the logged amount
// is what the counter lacks.
void statistic_store::overflow_add(stat_id id, uint64_t amount) {
    const stat_desc& d = desc(id);
    rlog(l_warning, "add", 352, [&d, amount] {
        return zt::ssb("Overflow max statistic value = <%zd>: name = <%s>(%d); added value = <%zd>", d.value, d.name,
                       int(d.id), amount).c_str();
    });
}

// The whole subtraction is dropped when it exceeds the value: with a value of 3 and an amount of 5
// the counter stays at 3 and does not go to 0.
void statistic_store::underflow_sub(stat_id id, uint64_t amount) {
    const stat_desc& d = desc(id);
    rlog(l_warning, "sub", 371, [&d, amount] {
        return zt::ssb("Overflow min statistic value = <%zd>: name = <%s>(%d); decreasing value = <%zd>", d.value,
                       d.name, int(d.id), amount).c_str();
    });
}

// Computes the second number of a printed line. Results are not clamped, so a percentage goes
// above 100 when an entry outgrows its base.
double statistic_store::derived(const stat_desc& d) const {
    // A double holds integers exactly up to 2^53. Beyond that the figure is rounded, while the
    // counter itself is printed from the integer.
    const double v = static_cast<double>(d.value);
    const double vars = solver_ != nullptr ? static_cast<double>(solver_->imports.size()) : 0.0;
    switch (d.derive) {
    // Percentage of the size that get_app_ram_size reports, queried again at each call. The rows
    // allocated_collected and arena_garbage use it.
    case figure::A: {
        const double ram = static_cast<double>(zt::user_and_system_info().get_app_ram_size(true));
        return ratio(100.0 * v, ram);
    }
    // Rate over the reading of get_system_time_sec: 6000 conflicts at a reading of 30 give 200.
    case figure::B: return ratio(v, zt::get_system_time_sec());
    // For entries that are not related to another number. stat_line still prints this 0, because
    // it leaves out negative figures only.
    case figure::C: return 0.0;
    // Percentage of the base counter: vivified at 50 with vivify_checks at 200 gives 25. The row
    // common is its own base, so it shows 100 as soon as it is nonzero.
    case figure::D: return ratio(100.0 * v, static_cast<double>(get(d.base)));
    // Average per unit of the base counter: 900 walk_steps over 300 flipped give 3.
    case figure::E: return ratio(v, static_cast<double>(get(d.base)));
    // Here the entry is the divisor: 1000 conflicts and 8 restarts give an interval of 125
    // conflicts per restart. A 0 can therefore mean that the event has not happened yet.
    case figure::F: return ratio(static_cast<double>(get(stat_id::conflicts)), v);
    // The entry is the divisor again: sweep at 12 and sweep_completed at 4 give 3.
    case figure::G: return ratio(static_cast<double>(get(stat_id::sweep)), v);
    // Percentage of the variables: 40 units among 160 variables give 25.
    case figure::H: return ratio(100.0 * v, vars);
    // Plain average without the factor 100: variables_added at 320 with 160 variables gives 2.
    case figure::I: return ratio(v, vars);
    }
    return 0.0;
}

// Lays the line out in fixed columns: the name padded to 24, a colon and a space, and the value in
// 10 places make 36 characters, followed by 15 for the figure. Longer names or values push the
// rest to the right.
std::string statistic_store::stat_line(const stat_desc& d, double x) const {
    // snprintf cuts off what does not fit, so an overlong name shortens the line and does not
    // overrun the buffer.
    char text[160];
    // The cast gives the z length modifier an argument of matching width, whichever type uint64_t
    // is on the platform.
    std::snprintf(text, sizeof(text), "%-24s: %10zd", d.name.c_str(), static_cast<size_t>(d.value));
    std::string line = text;
    // A negative x leaves the figure out of the line; a figure of 0 is still printed.
    if (x >= 0) {
        // Both formats fill 15 characters, 12 + 1 + 2 with a unit and 15 without, so the labels
        // that follow line up. With a unit the figure is rounded to a whole number, and 0.4
        // appears as 0.
        if (!d.unit.empty()) zt::cform::snprintf(text, sizeof(text), "%12.0f %-2s", x, d.unit.c_str());
        else zt::cform::snprintf(text, sizeof(text), "%15.2f", x);
        line += text;
    }
    return line;
}

// Logs the entry whatever its level, show switch or the solver's quiet mode; those filters are
// applied by print_statistics.
void statistic_store::print_stat_param(const stat_desc& d) const {
    // Built before rlog is called, so the work in derived, including a memory or time query, is
    // done whatever rlog does with the message.
    const std::string line = stat_line(d, derived(d));
    rlog(l_info, "print_stat_param", 448, [&] {
        return zt::ssb("%s %15s [%s]", line, d.formula, stat_type_name(d.type)).c_str();
    });
}

// Logs a value that has no entry in the store, in the same layout as the table's entries. The
// figure is value as a percentage of total whatever the unit says; the unit only picks the format,
// so 30 of 120 shows as 25 with a unit and as 25.00 without.
void statistic_store::print_stat_param(const std::string& name, uint64_t value, uint64_t total, const char* unit,
                                       const char* formula) const {
    stat_desc d;
    d.name = name;
    d.value = value;
    // A null unit or formula is taken as empty text, since a std::string must not be assigned a
    // null pointer.
    d.unit = unit != nullptr ? unit : "";
    d.formula = formula != nullptr ? formula : "";
    // This local description does not enter the store; its type is set for the [counter] suffix.
    d.type = stat_type::counter;
    // Converting before the multiplication keeps 100 * value from wrapping in 64 bits for very
    // large counts.
    const double x = total == 0 ? 0.0 : 100.0 * static_cast<double>(value) / static_cast<double>(total);
    const std::string line = stat_line(d, x);
    rlog(l_info, "print_stat_param", 448, [&] {
        return zt::ssb("%s %15s [%s]", line, d.formula, stat_type_name(d.type)).c_str();
    });
}

// An entry has to be registered and pass the level, show switch and metrics tests. complete lifts
// the level test alone, so a kind whose switch is off stays hidden even then, and with the
// switches as init_statistics leaves them nothing is logged.
void statistic_store::print_statistics(bool complete) const {
    if (solver_ != nullptr && solver_->quiet_mode) return;
    // Stays 0 for a store without a solver or parameters, which lets only level 0 entries through
    // unless complete is set.
    int32_t verbosity = 0;
    if (solver_ != nullptr && solver_->params) {
        // A positive log level counts as verbosity 3, above the highest level in the table, and
        // takes precedence over verbose_level.
        verbosity = solver_->pint(rure_param::log_level) > 0 ? 3 : solver_->pint(rure_param::verbose_level);
    }
    const bool metrics = solver_ != nullptr && solver_->metrics_mode;
    // The test reads i before the decrement, so the body sees 152 down to 0 and the unsigned index
    // does not wrap inside the loop.
    for (uint32_t i = stat_id_count; i-- > 0;) {
        const stat_desc& d = descs_[i];
        if (!d.registered) continue;
        // The comparison is signed: a verbosity of -1 hides even level 0, whereas converted to
        // unsigned it would let everything through.
        if (!complete && static_cast<int64_t>(d.level) > verbosity) continue;
        if (!get_show_type_flag(d.type)) continue;
        if (d.type == stat_type::metric && !metrics) continue;
        print_stat_param(d);
    }
}

bool statistic_store::check_statistics() const {
    // The pointer is tested first because the other two tests read through it; a store without a
    // solver gives false.
    if (solver_ == nullptr || solver_->inconsistent || !solver_->debug_mode) return false;
    return true;
}

} // namespace rure
