// The engine side of one solver instance: its thread and run sequence, the parameter snapshot and
// presets, the transfer of the shared clause storage, clause intake, the solve entry, the search's
// callbacks (time check, phase, values), verification of a model, statistics and witness output.
#include <algorithm>
#include <bit>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/param_store.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/thread_manager.h"
#include "core/user_and_system_info.h"
#include "engines/rure/engine/race_bell.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace rure {

namespace {

// Shared by the solver instances of the process, so that generated thread names differ even when
// an instance id comes again: instance 3 making the fifth generated name gets "rure_solver_3_5".
// The name is also the key by which wait_for_result() finds its thread.
std::atomic<uint64_t> g_thread_serial{0};

// Null while there is no global root, so callers must test the result: apply_params() then starts
// from an empty store, and print_witness() keeps its outputs off.
zt::store::i_param_manager* manager() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

zt::threads::i_thread_manager* threads() {
    const zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->thread_manager() : nullptr;
}

// Text for the warnings alone. The names that are accepted stand in parse_configuration_mode(),
// which also takes "none" and "user".
constexpr const char* c_valid_modes = "<default>, <basic>, <plain>, <sat>, <unsat>";

} // namespace

// Compares without regard to letter case. Empty or unknown text gives none after a warning rather
// than an error, and none makes set_params_from_configuration() leave the parameters as they are.
configuration_mode parse_configuration_mode(const std::string& text) {
    if (text.empty()) {
        rlog(l_warning, "parse_configuration_mode", __LINE__,
             [] { return zt::ssb("Empty configuration mode! Valid values: { %s }", c_valid_modes).c_str(); });
        return configuration_mode::none;
    }
    std::string lower = text;
    zt::cform::lower_in_place(lower);
    // The index in this table is cast straight to configuration_mode, so its order must follow the
    // enumerators: "sat" is found at 4 and becomes the mode with value 4. The loop bound of 7 has
    // to change with the table.
    static const char* const names[] = {"none", "default", "basic", "plain", "sat", "unsat", "user"};
    for (int i = 0; i < 7; ++i)
        if (lower == names[i]) return static_cast<configuration_mode>(i);
    rlog(l_warning, "parse_configuration_mode", __LINE__, [&text] {
        return zt::ssb("Unknown configuration mode <%s>. Valid values: { %s }", text, c_valid_modes).c_str();
    });
    return configuration_mode::none;
}

// ---- thread and run sequence ----------------------------------------------------------------------

bool rure_solver::application_start() {
    if (thread_name.empty()) {
        thread_name = zt::ssb("rure_solver_%u_%zu", instance_id, g_thread_serial.fetch_add(1) + 1).c_str();
    }
    zt::threads::i_thread_manager* tm = threads();
    // The lambda keeps the bare this pointer and works on the solver's tables, so the object has
    // to outlive the thread. That is why destroy() waits before it releases memory.
    zt::threads::zthread* t = tm != nullptr ? tm->create_thread(thread_name, true, [this] {
        const int tid = zt::user_and_system_info().get_cur_thread_id();
        rlog(l_notice, "application_start", __LINE__, [&] {
            return zt::ssb("Solving thread is started. [Thread id = %5d] \t[solver id = %d]", tid, int(instance_id)).c_str();
        });
        // Stays false when an allocation failure leaves run_application() early, so the handler's
        // message is followed by the "Solving failed" line below.
        bool finished = false;
        try {
            finished = run_application();
        } catch (const std::bad_alloc&) {
            // The tables go first, so that the lines below and the log flush find memory.
            release_memory();
            zevodo_release_proof();
            status.store(101);
            rlog(l_error, "application_start", __LINE__, [&] {
                return zt::ssb("Memory allocation error: the solver stops. [solver id = %d]", int(instance_id)).c_str();
            });
        }
        // The status is final: the race looks at it now.
        if (bell) bell->ring();
        // Tells that the run got as far as publish_result(), not that the formula was decided: a
        // search that returned 101 is also logged here, with 101 as its result.
        if (finished) {
            rlog(l_notice, "application_start", __LINE__, [&] {
                const int s = status.load();
                return zt::ssb("Solving thread is finished successfully. [thread id = %5d] \t[solver id = %d]. Result = %d (%s)",
                               tid, int(instance_id), s, status_word(s)).c_str();
            });
        } else {
            rlog(l_error, "application_start", __LINE__, [&] {
                return zt::ssb("Solving failed. [Thread id = %5d] \t[solver id = %d]", tid, int(instance_id)).c_str();
            });
        }
        flush_log_file();
    }) : nullptr;
    if (t == nullptr) {
        rlog(l_warning, "application_start", __LINE__,
             [this] { return zt::ssb("Unable to create thread <%s>", thread_name).c_str(); });
        // The thread's body is what normally stores a status. Without a thread it is stored here,
        // and thread_started is not set, so this start gives wait_for_result() nothing to wait
        // for.
        status.store(101);
        return false;
    }
    thread_started = true;
    return true;
}

// The steps depend on their order: init() prepares parameters and search state, the proof is
// opened before the clauses come in because zevodo_add() already writes to it, and the search
// needs the loaded clauses. On failure the status is stored here; on success publish_result()
// stores it.
bool rure_solver::run_application() {
    if (!init()) {
        status.store(101);
        return false;
    }
    if (proof_mode && !write_proof()) {
        status.store(101);
        return false;
    }
    if (!init_input()) {
        zevodo_release_proof();
        // init_input() returns false both for bad input and for a stop request. The abort flag
        // tells them apart: 103 for a stop, 101 for an error.
        status.store(abort_flag.load() != 0 ? 103 : 101);
        return false;
    }
    publish_result(zevodo_solve());
    return true;
}

// Turns the search's return value into the published status. 10 (satisfiable) is lowered to 101 if
// the model fails its check, and this happens before the log line, the dump and the status, so
// they agree on the final value. 0 means no result and skips the heading and the check.
void rure_solver::publish_result(int result) {
    if (result != 0) {
        print_section("result");
        // A model is published only after it was checked against every input clause.
        if (result == 10 && !zevodo_check_satisfying_assignment()) result = 101;
    }
    rlog(l_info, "run_application", __LINE__, [&] {
        return zt::ssb("Solver (id = %d) exit code = %d (%s)", int(instance_id), result, status_word(result)).c_str();
    });
    zevodo_print_statistics();
    zevodo_print_resources();
    zevodo_release_proof();
    // Tested after a possible change from 10 to 101, so a rejected model is dumped as well, as is
    // a run that ended with 0.
    if (result != 10 && result != 20) dump_all();
    // Stored last because other threads read it: whoever sees the final status can rely on the
    // statistics being printed and the proof being released.
    status.store(static_cast<uint8_t>(result));
}

// Returns the status as it stands when no thread was started or the wait is already done, so it
// may be called again, as destroy() does after a caller's own wait.
int rure_solver::wait_for_result() {
    if (thread_started) {
        // Cleared before the wait, so that a second call does not ask the thread manager for the
        // same thread again.
        thread_started = false;
        if (zt::threads::i_thread_manager* tm = threads()) tm->waiting_thread_end(thread_name, false);
    }
    return status.load();
}

void rure_solver::print_section(const char* name) const {
    const std::string text = zt::ssb("[section = %s]", name).c_str();
    rlog(l_notice, "print_section", __LINE__, [&] {
        // The title is padded to 22 characters so that the right-hand rule lines up: "[section =
        // input]" has 17 and gets 5 blanks. Section names of up to 10 characters fit, which
        // "statistics" just does.
        return zt::ssb("------------------------------ %-22s ------------------------------ [id = %d]", text,
                       int(instance_id)).c_str();
    });
}

// ---- initialisation and presets --------------------------------------------------------------------

bool rure_solver::init() {
    // Made new for the run; print_witness() reports an error when there is no such object.
    witness = std::make_shared<zt::wit::witness_data>();
    stats.init_statistics();
    apply_params();
    const zt::global_root* root = zt::global_root::s_instance;
    // Without a root or log manager the module's verbosity is left alone and initialisation goes
    // on.
    if (root != nullptr && root->log_manager() != nullptr)
        root->log_manager()->set_module_verbose(zt::logs::module_type::rure, pint(rure_param::verbose_level));
    init_search_state();
    return true;
}

// The wait must come first: the solving thread uses the tables that release_memory() takes away.
void rure_solver::destroy() {
    wait_for_result();
    release_memory();
}

// Swapping with an empty temporary gives the capacity back, which clear() would not do. It is
// called on the solving thread after a failed allocation and again from destroy(), so it must work
// on tables that are already empty.
void rure_solver::release_memory() {
    scores.reset();
    zevodo_release_phases();
    std::vector<dsize_t>().swap(arena);
    std::vector<watch_block>().swap(watches);
    watch_stack = watch_store();
    std::vector<assigned_t>().swap(assigned);
    std::vector<flags>().swap(var_flags);
    std::vector<int8_t>().swap(values);
    std::vector<int8_t>().swap(marks);
    std::vector<uint32_t>().swap(trail);
    std::vector<index_links>().swap(links);
    std::vector<frame>().swap(frames);
    // The counts go to zero together with the tables, so that no bound computed from vars reaches
    // into an emptied vector.
    vars = 0;
    size = 0;
    zevodo_release_checker();
}

// Builds this solver's own parameter store from the entries that belong to the rure table. The
// presets write into that store, so they must run before the show types are read and before
// use_params() receives it.
bool rure_solver::apply_params() {
    zt::store::i_param_manager* pm = manager();
    std::shared_ptr<zt::store::param_store> snapshot =
        pm != nullptr ? pm->clone_store([](zt::store::param id) { return rure_param::in_table(id); })
                      : std::make_shared<zt::store::param_store>();
    params = snapshot;
    if (!set_params_from_configuration()) return false;
    // Plain substring tests, so order and separators do not matter: "metric,counter" turns
    // counters and metrics on and statistics off.
    const std::string show = pstring(rure_param::statistics_show_type);
    stats.set_show_type_flag(stat_type::counter, show.find("counter") != std::string::npos);
    stats.set_show_type_flag(stat_type::statistic, show.find("statistic") != std::string::npos);
    stats.set_show_type_flag(stat_type::metric, show.find("metric") != std::string::npos);
    use_params(snapshot);
    // Contradictory settings are reported but not changed; the run continues with them as given.
    if (quiet_mode) {
        if (pbool(rure_param::statistics_use)) {
            rlog(l_warning, "apply_params", __LINE__, [] {
                return zt::ssb("%s", "Cannot use <quiet_mode_use = true> and <statistics_use = true> at the same time!").c_str();
            });
        }
        if (pint(rure_param::log_level) > 0 || pint(rure_param::verbose_level) > 0) {
            rlog(l_warning, "apply_params", __LINE__, [] {
                return zt::ssb("%s", "Cannot use `quiet_mode_use = true` and `verbose_level > 0` at the same time!").c_str();
            });
        }
    }
    set_search_time_limit(pdouble(rure_param::search_time_limit));
    return true;
}

// A mode already set on the object wins over the configuration parameter, which is read only while
// the mode is none. A preset writes just the keys it names; other parameters keep the value from
// the snapshot.
bool rure_solver::set_params_from_configuration() {
    if (configuration == configuration_mode::none)
        configuration = parse_configuration_mode(pstring(rure_param::configuration));
    rlog(l_info, "set_params_from_configuration", __LINE__, [this] {
        return zt::ssb("Setting parameters from configuration mode(%d) = <%s>\t [id = %d]", int(configuration),
                       configuration_mode_name(configuration), int(instance_id)).c_str();
    });
    if (!params) return false;
    auto& ints = params->int64_values;
    auto& bools = params->bool_values;
    switch (configuration) {
    case configuration_mode::none: return true;
    // The same target mode and restart interval as unsat; the two presets differ in stable_mode, 1
    // here and 0 there.
    case configuration_mode::def:
        ints[rure_param::target_mode] = 1;
        ints[rure_param::restart_interval] = 1;
        ints[rure_param::stable_mode] = 1;
        return true;
    case configuration_mode::basic:
        // Basic is plain with restarts, reduction and minimisation switched off as well.
        set_plain_options();
        bools[rure_param::restart_use] = false;
        bools[rure_param::reduce_use] = false;
        bools[rure_param::minimize_use] = false;
        return true;
    case configuration_mode::plain: set_plain_options(); return true;
    case configuration_mode::sat:
        ints[rure_param::target_mode] = 2;
        ints[rure_param::restart_interval] = 50;
        ints[rure_param::stable_mode] = 1;
        return true;
    case configuration_mode::unsat:
        ints[rure_param::target_mode] = 1;
        ints[rure_param::restart_interval] = 1;
        ints[rure_param::stable_mode] = 0;
        return true;
    case configuration_mode::user: set_configuration_from_params(); return true;
    }
    // Reached when the mode is none of the enumerators handled above. The false return makes
    // apply_params() stop before use_params().
    return false;
}

// Writes through params without a test, so the caller must have checked the pointer, as
// set_params_from_configuration() does.
void rure_solver::set_plain_options() {
    auto& bools = params->bool_values;
    bools[rure_param::bump_reasons_use] = false;
    bools[rure_param::chrono_use] = false;
    bools[rure_param::compact_gc_use] = false;
    bools[rure_param::on_fly_strengthen_use] = false;
    bools[rure_param::rephase_use] = false;
    bools[rure_param::simplify_use] = false;
    bools[rure_param::tumble_use] = false;
    params->int64_values[rure_param::stable_mode] = 0;
}

void rure_solver::set_configuration_from_params() {
    // Each value goes to the map of its parameter's registered type, so every read sees it.
    const zt::store::i_param_manager* pm = manager();
    for (const zt::result_unit& u : user_params) {
        // Integer is the fallback for an id outside the table or when there is no manager. The
        // units carry a number, so string parameters are skipped, and for a boolean one a value of
        // 2 counts as true.
        zt::store::value_type type = zt::store::value_type::vt_int;
        if (pm != nullptr && rure_param::in_table(u.param_id)) type = pm->get_param_desc(u.param_id).type;
        // Fixed as boolean whatever the lookup gave, which matches the map that
        // set_plain_options() writes this parameter to.
        if (u.param_id == rure_param::tumble_use) type = zt::store::value_type::vt_bool;
        switch (type) {
        case zt::store::value_type::vt_bool: params->bool_values[u.param_id] = u.value != 0; break;
        case zt::store::value_type::vt_double: params->double_values[u.param_id] = static_cast<double>(u.value); break;
        case zt::store::value_type::vt_string: break;
        default: params->int64_values[u.param_id] = u.value; break;
        }
    }
}

// ---- input ------------------------------------------------------------------------------------------

bool rure_solver::init_input() {
    if (!cnf_parser || !cnf_parser->get_storage()) return false;
    const zt::sat::cnf_storage& storage = *cnf_parser->get_storage();
    print_section("input");
    const zt::zt_vector<int>& lits = storage.get_input_lits();
    // Variables without clauses (or no variables at all under a header) are the empty, satisfiable
    // formula; counts are derived from the stream when the header has none.
    const uint64_t vcount = std::max(storage.get_variable_count(), storage.get_received_variable_max_value());
    // The clock counts in microseconds, hence the division by 1e6 for seconds further down.
    const uint64_t start_us = zt::get_system_time();
    // The tables are sized for every variable at once: a count whose tables cannot fit ends the
    // run here instead of in an allocation failure (or the kernel's out-of-memory kill) later.
    const uint64_t table_bytes = vcount * table_bytes_per_variable();
    // The range test stands first so that an impossible count is reported by the check below as
    // invalid, not as a lack of memory. It also means that the product is used only for counts
    // under 2^31.
    if (vcount < 0x7FFFFFFFull && table_bytes > zt::user_and_system_info().get_available_memory_size()) {
        rlog(l_critical, "init_input", __LINE__,
             [table_bytes] { return zt::ssb("out-of-memory allocating %zu bytes", size_t(table_bytes)).c_str(); });
        return false;
    }
    // The largest count accepted is 2147483646. The bound keeps the cast to 32 bits exact and
    // leaves room for two internal literals per variable in an unsigned 32-bit number. It must be
    // tested before the call.
    if (vcount >= 0x7FFFFFFFull || !zevodo_reserve(static_cast<uint32_t>(vcount))) {
        rlog(l_error, "init_input", __LINE__, [vcount] {
            return zt::ssb("Parsing error: unable to reserve variables! Invalid variable count = <%d>", int(vcount)).c_str();
        });
        return false;
    }
    const uint64_t n = lits.size();
    if (n > 0) {
        // Rounded up to a power of two and capped by arena_max_words: 1000 stream entries,
        // terminating zeros included, reserve 1024 words.
        arena.reserve(std::min<uint64_t>(std::bit_ceil(n), arena_max_words));
        watch_stack.stack_data.reserve(std::max<uint64_t>(n, watch_stack.stack_data.capacity()));
    }
    // The flag is polled at i = 0, 65536, 131072 and so on, which keeps the atomic load out of
    // most rounds while a stop still takes effect soon.
    for (uint64_t i = 0; i < n; ++i) {
        // An abort (a stop request) ends the loading as it ends the search.
        if ((i & 0xFFFF) == 0 && abort_flag.load(std::memory_order_relaxed) != 0) return false;
        const int l = lits[i];
        if (!zevodo_add(l)) {
            rlog(l_error, "init_input", __LINE__,
                 [l] { return zt::ssb("Unable to add lit <%d> to store: error in zevodo_add.", l).c_str(); });
            return false;
        }
        // A counter of 0 turns progress lines off, and the test for it must stay in front of the
        // modulo, which would otherwise divide by zero. With a counter of 1000 and 4000 entries
        // the first line reports 25.00 %.
        if (input_lits_counter != 0 && i != 0 && i % static_cast<uint64_t>(input_lits_counter) == 0) {
            rlog(l_notice, "init_input", __LINE__, [&] {
                return zt::ssb("processed input lit variables: %zu of %zu = %.2f %%", i, n, 100.0 * double(i) / double(n)).c_str();
            });
        }
    }
    // With the stream 1 -2 0 3 the literal 3 is still pending here. Left open, it would make
    // zevodo_solve() refuse to run with an incomplete clause.
    if (n > 0 && lits[n - 1] != 0) {
        // The stream's last clause has no terminating zero: it is closed here.
        rlog(l_warning, "init_input", __LINE__,
             [] { return zt::ssb("%s", "Input CNF storage: the literals after the last zero form a clause.").c_str(); });
        if (!zevodo_add(0)) return false;
    }
    if (!inconsistent) zevodo_defrag_vectors(2ull * vars);
    const double seconds = double(zt::get_system_time() - start_us) / 1e6;
    if (!quiet_mode) {
        rlog(l_info, "init_input", __LINE__,
             [seconds] { return zt::ssb("Completed clauses data input after %.3f (seconds)", seconds).c_str(); });
    }
    return true;
}

// Opens the proof output but writes no steps. An empty path counts as success and creates no proof
// object, so users of proof have to test the pointer.
bool rure_solver::write_proof() {
    if (!proof_mode) return false;
    if (start.proof_path.empty()) return true;
    proof = std::make_shared<proof_t>(this);
    // Zero already passes true; a negative binary_proof is what passes false.
    const bool ok = proof->init(start.proof_path, start.binary_proof >= 0);
    if (!quiet_mode) print_section("proving");
    return ok;
}

// Takes the input one literal at a time: a nonzero value joins the pending clause, 0 closes and
// stores it. Between calls the clause lives in learned_lits, marks and the three clause flags,
// which the closing call resets. For 1 -2 1 0 the second 1 is found marked and dropped, and the
// clause stored is (1 -2).
bool rure_solver::zevodo_add(int elit) {
    if (stats.get(stat_id::searches) != 0) {
        rlog(l_error, "zevodo_add", __LINE__,
             [elit] { return zt::ssb("Incremental solving not supported for lit <%d>! (stat_id::searches)", elit).c_str(); });
        return false;
    }
    // Input-clause bookkeeping for the checker and the proof (debug mode only).
    const bool bookkeeping = debug_mode && (proof_mode || check_mode);
    const int32_t checking = bookkeeping ? opt_check_level : 0;
    const bool logging = bookkeeping && opt_log_level > 0;
    const bool proving = bookkeeping && proof && proof->is_open();
    if (elit != 0) {
        // INT_MIN has no positive counterpart in an int, so it cannot be negated or split into
        // variable and sign.
        if (elit == INT_MIN) {
            rlog(l_error, "zevodo_require_valid_external_internal", __LINE__,
                 [elit] { return zt::ssb("Invalid literal <%d> (zeror or INT_MIN)", elit).c_str(); });
            return false;
        }
        if (checking > 0 || logging || proving) original.push_back(elit);
        const uint32_t lit = zevodo_import_literal(elit);
        // Must precede the reads below: values and marks hold two entries per variable. The 64-bit
        // factor keeps 2 * vars from wrapping.
        if (lit == INVALID_LIT || lit >= 2ull * vars) return false;
        const int8_t v = values[lit];
        const int8_t m = marks[lit];
        // Only a value from level 0 is permanent, so only such a value may simplify the clause.
        // After the unit clause 3, the clause 3 5 is already satisfied, while -3 5 6 loses its
        // false literal and becomes 5 6.
        if (m == 0 && v != 0 && assigned[lit >> 1].level() == 0) {
            if (v > 0) clause_satisfied = true;
            else clause_shrink = true;
        } else if (m == 0) {
            // Both signs are marked (lit ^ 1 is the negation), so one lookup tells a repeated
            // literal, mark 1, from an opposite one, mark -1, which makes the clause a tautology.
            marks[lit] = 1;
            marks[lit ^ 1u] = -1;
            learned_lits.push_back(lit);
        } else if (m < 0) {
            clause_trivial = true;
        } else {
            clause_shrink = true;
        }
        return true;
    }
    ++input_clauses;
    // Length of the clause as it was given, dropped literals included, which can exceed
    // learned_lits.size(). The checker and the proof must remove the clause in that form.
    // given_lits points into original and is valid only until that vector changes, so the push and
    // clear further down come after its last use.
    const size_t given_size = original.size() - last_input_offset;
    const uint32_t given = static_cast<uint32_t>(given_size);
    const int* given_lits = original.data() + last_input_offset;
    if (bookkeeping) zevodo_add_unchecked_external(given_size, given_lits);
    bool ok = true;
    if (!inconsistent && !clause_satisfied && !clause_trivial) {
        if (!zevodo_activate_literals(static_cast<uint32_t>(learned_lits.size()), learned_lits.data())) return false;
        const size_t n = learned_lits.size();
        // Nothing is left, either because the clause was empty or because its literals were false
        // at level 0. The formula is then contradictory, and later clauses are no longer stored.
        if (n == 0) {
            inconsistent = true;
            zevodo_check_and_add_empty();
            zevodo_add_empty_to_proof();
        } else if (n == 1) {
            // The unit is assigned and propagated at once, so the following clauses are already
            // simplified by its consequences. A conflict at level 0 cannot be undone and makes the
            // formula inconsistent.
            zevodo_original_unit(learned_lits[0]);
            if (level != 0) {
                rlog(l_error, "zevodo_add", __LINE__, [&] {
                    return zt::ssb("Coverage goal <level = %d> reached. Lit=<%d>", int(level), elit).c_str();
                });
                return false;
            }
            if (zevodo_search_propagate() != nullptr) inconsistent = true;
        } else {
            const uint32_t ref = zevodo_new_original_clause();
            const uint32_t a = learned_lits[0];
            const uint32_t b = learned_lits[1];
            const int8_t va = values[a];
            const int8_t vb = values[b];
            // An unassigned literal has no level and gets INVALID_IDX, which keeps it from
            // matching a real level in the k == l test.
            const uint32_t k = va != 0 ? var_level(a) : INVALID_IDX;
            const uint32_t l = vb != 0 ? var_level(b) : INVALID_IDX;
            bool assign_a = false;
            if (va == 0) assign_a = vb != 0;
            else if (va < 0) {
                // Going back to level k - 1 undoes both assignments, since they share level k. The
                // test k > 0 keeps the unsigned subtraction from wrapping.
                if (k == l && k > 0) zevodo_backtrack_without_updating_phases(k - 1);
                else assign_a = true;
            }
            if (assign_a) {
                // For two literals the reason is simply the other literal; a longer clause is
                // passed by reference and must be dereferenced first.
                if (n == 2) zevodo_assign_binary(false, a, b);
                else if (clause* c = zevodo_dereference_clause(ref)) zevodo_assign_reference(a, ref, c);
                else ok = false;
            }
            if (internal_error) ok = false;
        }
    }
    if (bookkeeping) {
        const uint32_t n = static_cast<uint32_t>(learned_lits.size());
        if (clause_satisfied || clause_trivial) {
            if (checking > 1) zevodo_remove_checker_external(given_size, given_lits);
            if (proving && given != 1) zevodo_delete_external_from_proof(given, given_lits);
        } else if (!inconsistent && clause_shrink) {
            // The shortened clause is added before the given one is removed, because it is derived
            // from it: with 3 known, 5 6 has to be justified while -3 5 6 is still present. The
            // proof lines below keep the same order.
            if (checking > 1) {
                zevodo_check_and_add_internal(n, learned_lits.data());
                zevodo_remove_checker_external(given_size, given_lits);
            }
            if (proving) {
                zevodo_add_lits_to_proof(n, learned_lits.data());
                zevodo_delete_external_from_proof(given, given_lits);
            }
        }
    }
    // With checking on, original keeps the whole input, zero-separated, and the offset moves to
    // the start of the next clause. For logging or proof alone just the current clause is needed,
    // so the buffer is emptied.
    if (checking > 0) {
        original.push_back(0);
        last_input_offset = original.size();
    } else if (logging || proving) {
        original.clear();
        last_input_offset = 0;
    }
    // Marks were set just for the literals in this list, so clearing them costs the clause's
    // length, not the number of variables. It has to happen before the list is cleared, or the
    // next clause would see stale marks.
    for (const uint32_t lit : learned_lits) {
        marks[lit] = 0;
        marks[lit ^ 1u] = 0;
    }
    learned_lits.clear();
    clause_satisfied = false;
    clause_shrink = false;
    clause_trivial = false;
    return ok;
}

int rure_solver::zevodo_solve() {
    print_section("solving");
    start_time = static_cast<uint32_t>(zt::get_system_time() / 1000000);
    // init_input() closes the stream's last clause itself; this catches literals added by
    // zevodo_add() without a closing 0.
    if (!learned_lits.empty()) {
        rlog(l_error, "zevodo_solve", __LINE__, [this] {
            return zt::ssb("Incomplete clause (terminating zero not added). Clause stack is not empty (size = %d)",
                           int(learned_lits.size())).c_str();
        });
        return 101;
    }
    if (stats.get(stat_id::searches) != 0) {
        rlog(l_error, "zevodo_solve", __LINE__, [] { return zt::ssb("%s", "Incremental solving not supported!").c_str(); });
        return 101;
    }
    return zevodo_search();
}

// Returns false when the search should stop. A limit of 0 means no limit.
bool rure_solver::search_tick() {
    if (time_limit == 0) return true;
    // start_time holds whole seconds, so the elapsed time includes the fraction cut off at the
    // start: a start at 12.9 s is kept as 12, and at 13.9 s this yields 1.9.
    const double elapsed = double(zt::get_system_time()) / 1000000.0 - double(start_time);
    if (elapsed <= time_limit) return true;
    rlog(l_warning, "search_tick", __LINE__, [this] {
        return zt::ssb("Running time of algorithm has exceeded limited time (after %.1f seconds).", time_limit).c_str();
    });
    flush_log_file();
    // Besides the return value, the flag carries the stop to code that polls it.
    abort_flag.store(1);
    return false;
}

int rure_solver::get_initial_phase() const {
    return params && opt_phase_use ? 1 : -1;
}

// Returns whichever of elit and -elit is true, or 0 if the variable has no value. With variable 5
// false, both 5 and -5 give -5. A literal l is therefore true exactly when the result equals l,
// the test the model check uses.
int rure_solver::get_rure_value(int elit) {
    if (elit == 0 || elit == INT_MIN) {
        rlog(l_error, "zevodo_require_valid_external_internal", __LINE__,
             [elit] { return zt::ssb("Invalid literal <%d> (zeror or INT_MIN)", elit).c_str(); });
        return 0;
    }
    const uint32_t eidx = static_cast<uint32_t>(std::abs(elit));
    if (eidx >= imports.size() || !imports[eidx].imported()) return 0;
    const import_t entry = imports[eidx];
    int v;
    if (entry.eliminated()) {
        // Values of eliminated variables are worked out on first need from the extension stack.
        // For such an entry lit() is an index into eliminated_values, not a literal for the values
        // table.
        if (!extended && !extension_stack.empty()) zevodo_extend();
        v = entry.lit() < eliminated_values.size() ? eliminated_values[entry.lit()] : 0;
    } else {
        v = values[entry.lit()];
    }
    if (v == 0) return 0;
    if (elit < 0) v = -v;
    return v > 0 ? elit : -elit;
}

// Tests the model against the literals in the shared storage, not the solver's own clauses, which
// zevodo_add() may have shortened or left out.
bool rure_solver::zevodo_check_satisfying_assignment() {
    if (!cnf_parser || !cnf_parser->get_storage()) return false;
    if (!extended && !extension_stack.empty()) zevodo_extend();
    const zt::zt_vector<int>& lits = cnf_parser->get_storage()->get_input_lits();
    size_t begin = 0;
    int64_t index = 0;
    bool satisfied = false;
    // Runs one step past the end and treats it as a zero, so an unterminated last clause is
    // checked too: for 1 -2 0 3 the step i = 4 closes the clause (3).
    for (size_t i = 0; i <= lits.size(); ++i) {
        const int l = i < lits.size() ? lits[i] : 0;
        if (l != 0) {
            if (!satisfied && get_rure_value(l) == l) satisfied = true;
            continue;
        }
        // The stream ended with a zero or is empty, so the extra step has no clause to close. An
        // empty clause inside the stream does not stop here and goes through the test below.
        if (i == lits.size() && begin == i) break;
        // A clause holding a literal and its negation is satisfied by every assignment.
        if (!satisfied && !is_tautology(lits.data() + begin, i - begin)) {
            report_unsatisfied_clause(index, lits.data() + begin, i - begin);
            return false;
        }
        satisfied = false;
        begin = i + 1;
        ++index;
    }
    return check_original_clauses();
}

bool rure_solver::print_witness(int st, int variable_count) {
    if (!witness) {
        rlog(l_error, "print_witness", __LINE__,
             [this] { return zt::ssb("Rure witness data was not created [id = %d]", int(instance_id)).c_str(); });
        return false;
    }
    zt::wit::witness_data& w = *witness;
    w.reset_data();
    const zt::store::i_param_manager* pm = manager();
    w.set_log_output(pm != nullptr && pm->get_bool(rure_param::witness_output));
    w.set_file_output(pm != nullptr && pm->get_bool(rure_param::witness_in_file));
    w.set_binary_format(pm != nullptr && pm->get_bool(rure_param::witness_binary_format));
    w.variable_count = static_cast<uint64_t>(static_cast<int64_t>(variable_count));
    w.set_res_status(static_cast<zt::result_status>(st));
    w.optimum_value = -1;
    w.algorithm_name = "rure";
    if (cnf_parser && cnf_parser->get_storage() && !cnf_parser->get_storage()->get_model_name().empty())
        w.input_file_name = cnf_parser->get_storage()->get_model_name();
    // A variable without a value (declared only, or occurring only in tautologies) is false.
    if (variable_count > 0) w.witness.reserve(static_cast<size_t>(variable_count));
    for (int i = 1; i <= variable_count; ++i) {
        const int v = get_rure_value(i);
        w.add_witness_item(v == 0 ? -i : v);
    }
    // The witness is already filled at this point, so false here means that nothing was printed,
    // not that there are no values.
    if (!w.get_log_output() && !w.get_file_output()) return false;
    if (variable_count < 0) return false;
    return w.print([](const char* line) { rlog(l_info, "print_witness", __LINE__, [line] { return line; }); });
}

// ---- statistics output ----------------------------------------------------------------------------

void rure_solver::zevodo_print_statistics() {
    if (quiet_mode) return;
    // Both conditions are needed to stay silent: with log level 0 and verbosity 0 the statistics
    // are still printed.
    if (pint(rure_param::log_level) <= 0 && pint(rure_param::verbose_level) < 0) return;
    if (profiles.enabled() && pint(rure_param::profile_level) > 0) {
        print_section("profiling");
        profiles.print_profiles();
    }
    rlog(l_notice, "zevodo_print_statistics", __LINE__,
         [this] { return zt::ssb("Number of variables = %d (size = %d)", int(vars), int(size)).c_str(); });
    if (pbool(rure_param::statistics_use)) {
        print_section("statistics");
        stats.print_statistics(true);
        if (proof_mode && proof) zevodo_print_proof_statistics(true);
        // The same threshold above which zevodo_add() removes simplified input clauses from the
        // checker.
        if (pint(rure_param::check_level) > 1 && debug_mode) zevodo_print_checker_statistics(true);
    }
}

void rure_solver::zevodo_print_resources() const {
    print_section("resources");
}

} // namespace rure
