// The encoding pipeline of a formula encoder: seven stages over all constraints, the pooled ones
// on the thread manager's shared pool, and the assembly of the weighted clause storage.
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>

#include "core/base_time.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/thread_manager.h"
#include "encoder/constraint_metric.h"
#include "encoder/encoder_param.h"
#include "encoder/encoding_runs.h"
#include "encoder/formula_encoder_impl.h"
#include "encoder/metrics_store.h"
#include "encoder/utils.h"
#include "encoder/var_dictionary.h"
#include "model/cnf_storage.h"

namespace zt::enc {

namespace {

void info(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::info, logs::encd, 0, function, line, text);
}

void log_exception(const char* function, int line) {
    try {
        throw;
    } catch (const std::exception& e) {
        logs::print_log(logs::error, logs::encd, 0, function, line,
                        [&] { return ssb("Exception: %s", e.what()).c_str(); });
    } catch (...) {
        logs::print_log(logs::error, logs::encd, 0, function, line,
                        [] { return ssb("Unknown exception: %d", 0).c_str(); });
    }
}

struct stage_run {
    uint32_t threads = 1;
    uint64_t completed = 0;
    uint64_t duration_us = 0;
};

// Thrown when the shared pool cannot start the threads of a stage (already logged): generate_cnf
// skips the remaining stages and fails.
struct pool_refused {};

// Thrown between stages once the run was asked to stop: generate_cnf skips the remaining stages.
struct run_stopped {};

void end_stage_if_stopped() {
    if (run_stop_requested()) throw run_stopped{};
}

// Runs one compiler's step; an exception is logged and fails that constraint only.
void guarded(compiler& item, const std::function<void(compiler&)>& step) {
    try {
        step(item);
    } catch (...) {
        log_exception("run_pooled", __LINE__);
        item.fail("an exception left its compilation");
    }
}

// Calls step on every compiler, directly when threads is 1, else as named tasks on the shared
// pool. An exception is logged, fails its constraint, and the stage goes on. The workers start
// before the first task is queued, so a pool that cannot start all of them holds no task that
// refers to this call: its started workers are joined and the run fails.
stage_run run_pooled(std::vector<std::shared_ptr<compiler>>& compilers, uint32_t threads, const char* task_prefix,
                     const std::function<void(compiler&)>& step) {
    stage_run run;
    run.threads = threads;
    threads::i_zthread_pool* pool = nullptr;
    if (threads != 1) {
        pool = global_root::s_instance.load()->thread_manager()->pool();
        pool->init(threads, "");
        const uint64_t started = pool->start();
        if (started < threads) {
            pool->destroy();
            logs::print_log(logs::error, logs::encd, 0, "run_pooled", __LINE__, [&] {
                return ssb("formula encoder : the thread pool started %lu of the %d threads of stage <%s>; "
                           "the run stops.",
                           started, static_cast<int>(threads), task_prefix)
                    .c_str();
            });
            throw pool_refused{};
        }
    }
    const uint64_t start = get_system_time();
    const uint64_t completed_before = pool != nullptr ? pool->get_completed_task_count() : 0;
    try {
        // Once the run is asked to stop, the compilers not begun yet are left as they are.
        for (size_t i = 0; i < compilers.size(); ++i) {
            if (pool == nullptr) {
                if (run_stop_requested()) break;
                guarded(*compilers[i], step);
                continue;
            }
            // Thousands of constraints are thousands of tasks: none is queued after the request.
            if (run_stop_requested()) break;
            std::shared_ptr<compiler> item = compilers[i];
            pool->add_task(task_prefix + std::to_string(i), [item, &step] {
                if (!run_stop_requested()) guarded(*item, step);
            });
        }
    } catch (...) {
        // A task that could not be queued (no memory): the queued ones refer to `step`, so they
        // end before the exception leaves this call.
        if (pool != nullptr) pool->wait_all();
        throw;
    }
    if (pool != nullptr) {
        pool->wait_all();
        run.completed = pool->get_completed_task_count() - completed_before;
    }
    run.duration_us = get_system_time() - start;
    return run;
}

// The cores this process may run on (its affinity mask, as taskset or a container sets it), else
// the machine's hardware threads.
uint32_t usable_cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<uint32_t>(count);
    }
    return std::max(1u, std::thread::hardware_concurrency());
}

int count_if_compilers(const std::vector<std::shared_ptr<compiler>>& compilers,
                       const std::function<bool(const compiler&)>& test) {
    return static_cast<int>(std::count_if(compilers.begin(), compilers.end(),
                                          [&](const std::shared_ptr<compiler>& c) { return test(*c); }));
}

} // namespace

void formula_encoder_impl::apply_automatic_threads(uint32_t cores) {
    const uint32_t n = static_cast<uint32_t>(compilers.size());
    // A thread pays off only with enough texts of its own: a text costs about 0.1 ms over all stages,
    // a pooled stage about a millisecond more (threads, hand-off, wake-up), so below about 64 texts
    // the caller's thread alone is as fast. Never more threads than texts, cores or the
    // parameters' maximum.
    const uint32_t cap = std::max(1u, std::min({n, cores, k_max_stage_threads}));
    const uint32_t t = std::min(cap, std::max(1u, n / k_texts_per_thread));
    const auto raise = [cap](uint32_t configured, uint32_t wanted) {
        return std::min(cap, std::max(configured, wanted));
    };
    run_threads.ast = raise(ast_threads, t);
    run_threads.templates = raise(template_threads, t);
    run_threads.constraints = raise(constraint_threads, std::max(1u, t / 2));
    run_threads.checking = std::min(cap, checking_threads);
    run_threads.forall = std::min(cap, forall_threads);
}

bool formula_encoder_impl::generate_cnf() {
    if (!require_initialized("generate_cnf")) return false;
    if (failure_stands && compilers.empty()) {
        // The failed constraints are gone: an empty run would report success with an empty storage.
        logs::print_log(logs::error, logs::encd, 0, "generate_cnf", __LINE__, [] {
            return ssb("%s", "formula encoder : the previous run failed and no constraint was added since.")
                .c_str();
        });
        return false;
    }
    // The parameters and the log stay as they are while this run reads them (the manager's init waits).
    std::shared_lock<std::shared_mutex> services(encoding_services_lock());
    // A run that works for no other run (of a caller that made none) takes stop requests of its own.
    std::optional<encoding_run> own_run;
    std::optional<run_stop_scope> own_scope;
    if (current_run_stop() == nullptr) {
        own_run.emplace();
        own_scope.emplace(own_run->state());
    }
    std::lock_guard<std::mutex> hold(encoding_pipeline_lock());
    info("generate_cnf", __LINE__, [] {
        return ssb("%s %s", std::string(75, '-'), "[formula encoder starts]").c_str();
    });
    logs::print_log(logs::notice, logs::encd, 0, "generate_cnf", __LINE__,
                    [] { return ssb("%s", "formula encoder : CNF generation is starting.").c_str(); });
    run_threads = {ast_threads, checking_threads, forall_threads, template_threads, constraint_threads};
    if (multithreading_auto) apply_automatic_threads(usable_cores());
    const uint64_t start = get_system_time();
    bool ok = true;
    bool stopped = false;
    try {
        var_dict->get_mapping()->build_inverse_map();
        end_stage_if_stopped();
        parse_all_python_constraint();
        end_stage_if_stopped();
        check_all_python_constraint();
        end_stage_if_stopped();
        compile_foralls();
        end_stage_if_stopped();
        compile_templates();
        end_stage_if_stopped();
        generate_offsets();
        end_stage_if_stopped();
        generate_constraints();
        end_stage_if_stopped();
        build_cnf_storage();
    } catch (const pool_refused&) {
        ok = false;
    } catch (const run_stopped&) {
        stopped = true;
    } catch (...) {
        log_exception("generate_cnf", __LINE__);
        ok = false;
    }
    // A stopped run fails as a whole: the constraints it left unfinished are not failures of theirs.
    if (stopped) {
        ok = false;
        logs::print_log(logs::warning, logs::encd, 0, "generate_cnf", __LINE__, [] {
            return ssb("%s", "formula encoder : the run was stopped on request; it makes no storage.").c_str();
        });
    }
    // a failed constraint adds no clause and fails the run
    const int failed =
        stopped ? 0 : count_if_compilers(compilers, [](const compiler& c) { return c.failed(); });
    if (failed != 0) {
        ok = false;
        logs::print_log(logs::error, logs::encd, 0, "generate_cnf", __LINE__, [&] {
            return ssb("formula encoder : %d of %zd constraints failed and add no clauses.", failed, compilers.size())
                .c_str();
        });
    }
    const uint64_t end = get_system_time();
    if (clear_compilers) compilers.clear();
    failure_stands = !ok && clear_compilers;
    logs::print_log(logs::notice, logs::encd, 0, "generate_cnf", __LINE__, [&] {
        return ssb("formula encoder : CNF generation completed. Duration = %s", util::duration_text(end - start))
            .c_str();
    });
    info("generate_cnf", __LINE__, [] {
        return ssb("%s %s", std::string(73, '-'), "[formula encoder finished]").c_str();
    });
    return ok;
}

void formula_encoder_impl::parse_all_python_constraint() {
    set_stage_number(1);
    const stage_run run = run_pooled(compilers, run_threads.ast, "parse_py_constraint_thread_",
                                     [](compiler& c) { c.parse_python_constraint(); });
    const int items = count_if_compilers(compilers, [](const compiler& c) { return c.check_formulas(); });
    info("parse_all_python_constraint", __LINE__, [&] {
        return ssb("[%d]         AST generation completed (items = %d): parsing of all python constraints "
                   "completed [%s]. {threads = %d (%zd)} Duration = %s",
                   static_cast<int>(stage_number), items,
                   items == static_cast<int>(compilers.size()) ? "ok" : "fail", static_cast<int>(run.threads),
                   run.completed, util::duration_text(run.duration_us))
            .c_str();
    });
}

void formula_encoder_impl::check_all_python_constraint() {
    set_stage_number(2);
    const stage_run run =
        run_pooled(compilers, run_threads.checking, "check_py_constrain_thread_", [](compiler& c) { c.check_ast(); });
    const int items = count_if_compilers(compilers, [](const compiler& c) { return c.is_ast_checked(); });
    info("check_all_python_constraint", __LINE__, [&] {
        return ssb("[%d]       AST verification completed (items = %d): [%s]. {threads = %d (%zd)} Duration = %s",
                   static_cast<int>(stage_number), items,
                   items == static_cast<int>(compilers.size()) ? "ok" : "fail", static_cast<int>(run.threads),
                   run.completed, util::duration_text(run.duration_us))
            .c_str();
    });
}

void formula_encoder_impl::compile_foralls() {
    set_stage_number(3);
    const stage_run run =
        run_pooled(compilers, run_threads.forall, "compile_foralls_thread_", [](compiler& c) { c.generate_foralls(); });
    const int non_empty =
        count_if_compilers(compilers, [](const compiler& c) { return !c.get_forall_ranges().empty(); });
    info("compile_foralls", __LINE__, [&] {
        return ssb("[%d]     Foralls generation completed (items = %zd). Non-empty foralls = %d. "
                   "{threads = %d (%zd)} Duration = %s",
                   static_cast<int>(stage_number), compilers.size(), non_empty, static_cast<int>(run.threads),
                   run.completed, util::duration_text(run.duration_us))
            .c_str();
    });
}

void formula_encoder_impl::compile_templates() {
    set_stage_number(4);
    const stage_run run =
        run_pooled(compilers, run_threads.templates, "compile_templates_thread_", [](compiler& c) { c.compile(); });
    info("compile_templates", __LINE__, [&] {
        return ssb("[%d]   Templates generation completed (items = %zd). {threads = %d (%zd)} Duration = %s",
                   static_cast<int>(stage_number), compilers.size(), static_cast<int>(run.threads), run.completed,
                   util::duration_text(run.duration_us))
            .c_str();
    });
}

void formula_encoder_impl::generate_offsets() {
    set_stage_number(5);
    if (compilers.empty()) return;
    const uint64_t start = get_system_time();
    const size_t n = compilers.size();
    int64_t total = 0;
    int highest = 0;
    if (n > 0) compilers[0]->set_offset_bx(0);
    for (size_t i = 0; i + 1 < n; ++i) {
        const uint64_t offset_start = get_system_time();
        total += compilers[i]->offset();
        compilers[i]->record_duration(&constraint_metric::generate_offset_us, offset_start,
                                      metrics_level::generation_detail);
        const int percent = static_cast<int>(100 * i / (n - 1));
        if (percent > highest) {
            highest = percent;
            info("generate_offsets", __LINE__, [percent] { return ssb("%d %%", percent).c_str(); });
        }
        compilers[i + 1]->set_offset_bx(total);
    }
    const uint64_t end = get_system_time();
    info("generate_offsets", __LINE__, [&] {
        return ssb("[%d]     Offsets generation completed (items = %zd). Duration = %s",
                   static_cast<int>(stage_number), n, util::duration_text(end - start))
            .c_str();
    });
}

void formula_encoder_impl::generate_constraints() {
    set_stage_number(6);
    const stage_run run = run_pooled(compilers, run_threads.constraints, "gen_constraint_thread_",
                                     [](compiler& c) { c.generate_all_constraints(); });
    info("generate_constraints", __LINE__, [&] {
        return ssb("[%d] Constraints generation completed (items = %d). {threads = %d (%zd)} Duration = %s",
                   static_cast<int>(stage_number), static_cast<int>(compilers.size()), static_cast<int>(run.threads),
                   run.completed, util::duration_text(run.duration_us))
            .c_str();
    });
}

void formula_encoder_impl::build_cnf_storage() {
    set_stage_number(7);
    global_root* root = global_root::s_instance;
    const bool debug = root != nullptr && (root->param_manager()->get_bool(encd_param::debug_mode_use) ||
                                           root->param_manager()->is_debug_build());
    const uint64_t start = get_system_time();
    if (debug) {
        const std::shared_ptr<var_mapping>& mapping = var_dict->get_mapping();
        mapping->build_inverse_map();
        if (!mapping->check_inverse_map()) {
            logs::print_log(logs::warning, logs::encd, 0, "build_cnf_storage", __LINE__,
                            [] { return ssb("%s", "Invalid inverse map in var dictionary").c_str(); });
        }
    }
    auto storage = std::make_shared<sat::wcnf_storage>();
    storage->set_model_name(model_name);
    zt_vector<int> sorted;
    for (const std::shared_ptr<compiler>& item : compilers) {
        if (item->failed()) continue;
        switch (item->get_type()) {
        case type_expr::hard:
            for (const zt_vector<int>& clause : item->get_result_vec()) {
                if (clause.empty()) continue;
                sorted = clause;
                std::sort(sorted.begin(), sorted.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
                storage->add_hard_clause(sorted);
            }
            break;
        case type_expr::soft: {
            // The weight goes on exactly beside its double: 2^63 - 1 as a double would be 2^63.
            const uint64_t weight = item->get_weight();
            if (weight == 0) break;
            for (const zt_vector<int>& clause : item->get_result_vec()) {
                if (clause.empty()) continue;
                // Every clause has the constraint's weight: a refusal comes at the first, so the
                // failed constraint leaves no clause behind.
                if (!storage->add_soft_clause(clause, static_cast<double>(weight), weight)) {
                    item->fail("its weight " + std::to_string(weight) + " is above " +
                               std::to_string(sat::c_max_soft_weight) + ", the largest soft weight");
                    break;
                }
            }
            break;
        }
        case type_expr::target:
            logs::print_log(logs::warning, logs::encd, 0, "build_cnf_storage", __LINE__, [&] {
                return ssb("Target constraint [%zd] is compiled but adds no clauses to the storage.",
                           item->get_index())
                    .c_str();
            });
            break;
        }
    }
    const uint64_t business = var_dict->get_business_vars_count();
    for (const int literal : another_witness) {
        if (literal == 0 || static_cast<uint64_t>(std::abs(static_cast<int64_t>(literal))) >= business) continue;
        storage->add_hard_clause(zt_vector<int>{literal});
    }
    storage->set_variable_count(storage->get_received_variable_max_value());
    storage->set_clause_count(static_cast<uint32_t>(storage->get_soft_clauses_count() +
                                                    storage->get_hard_clauses_count()));
    cnf_storage = storage;
    if (metrics != nullptr && metrics->at_least(metrics_level::generation_info)) {
        metrics->update_constraint_metrics();
        metrics->calc_clauses(storage);
    }
    const uint64_t end = get_system_time();
    info("build_cnf_storage", __LINE__, [&] {
        return ssb("[%d] CNF storage generation completed (items = %zd): max vars = %zd. Duration = %s",
                   static_cast<int>(stage_number), compilers.size(), storage->get_variable_count(),
                   util::duration_text(end - start))
            .c_str();
    });
}

} // namespace zt::enc
