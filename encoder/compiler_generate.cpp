// A compiler's "for all" ranges (stage 3), its auxiliary count over all points (stage 5) and the
// generation of its clauses point by point (stage 6), on a pool of its own when it has more than
// one constraint thread. Clauses are collected in point order whatever the thread count.
#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>

#include "bxpr/expr.h"
#include "core/base_time.h"
#include "core/log_manager.h"
#include "core/run_stop.h"
#include "core/zthread_pool.h"
#include "encoder/compiler.h"
#include "encoder/constraint_metric.h"
#include "encoder/metrics_store.h"
#include "encoder/generate_constraint_iteration.h"
#include "encoder/mission.h"
#include "encoder/stmt.h"
#include "encoder/utils.h"

namespace zt::enc {

namespace {
constexpr uint64_t k_points_per_thread = 32;
}

bool compiler::generate_foralls() {
    const uint64_t start = get_system_time();
    if (failed_ || mission_ == nullptr || mission_->foralls == nullptr || mission_->foralls->foralls.empty()) {
        return false;
    }
    for (const std::shared_ptr<range>& r : mission_->foralls->foralls) {
        if (r == nullptr) continue;
        range_data data;
        if (!r->get_data(data)) {
            logs::print_log(logs::warning, logs::encd, 0, "generate_foralls", __LINE__, [&] {
                return ssb("Compiler [%zd] cannot get data for foralls. %s", index_, "(Foralls data is empty)").c_str();
            });
            continue;
        }
        const std::string name = data.name.c_str();
        if (name.size() > 2 && name.front() == '\'' && name.back() == '\'') {
            data.name = static_string_t<155>(name.substr(1, name.size() - 2));
        }
        data_compile_.forall_ranges.push_back(data);
    }
    record_duration(&constraint_metric::generate_forall_us, start, metrics_level::generation_info);
    return true;
}

bool compiler::generate_ranges(const std::vector<std::shared_ptr<range>>& ranges, std::vector<range_data>& out) {
    for (const std::shared_ptr<range>& r : ranges) {
        if (r == nullptr) continue;
        range_data data;
        if (r->get_data(data)) out.push_back(data);
    }
    return !ranges.empty();
}

bool compiler::some_foralls_is_empty() const {
    for (const range_data& r : data_compile_.forall_ranges) {
        if (r.values.empty()) return true;
        if (r.kind == range_type::bounds && r.values.size() == 2 && r.values[1] <= r.values[0]) return true;
    }
    return false;
}

int64_t compiler::calc_offset(const char*) {
    int64_t points = 1;
    bool counted = false;
    for (const range_data& r : data_compile_.forall_ranges) {
        int64_t factor = 0;
        if (r.kind == range_type::bounds && r.values.size() == 2 && r.values[1] > r.values[0]) {
            factor = int64_t{r.values[1]} - r.values[0];
        } else if (r.kind == range_type::list && !r.values.empty()) {
            factor = static_cast<int64_t>(r.values.size());
        } else {
            continue;
        }
        counted = true;
        // beyond the literal range any product fails the constraint at resolution; keep it bounded
        points = points > (int64_t{1} << 40) / factor ? (int64_t{1} << 40) : points * factor;
    }
    if (!counted || points == 0) points = 1;
    data_compile_.aux_total =
        (int64_t{data_compile_.pb_aux_count} + int64_t{data_compile_.bx_aux_count}) * points;
    return data_compile_.aux_total;
}

unsigned compiler::index_n_to_index(const zt_vector<int>& index, const zt_vector<int>& dims) {
    unsigned position = 0, stride = 1;
    for (size_t k = 0; k < dims.size() && k < index.size(); ++k) {
        position += static_cast<unsigned>(index[k]) * stride;
        stride *= static_cast<unsigned>(dims[k]);
    }
    return position;
}

bool compiler::generate_all_constraints() {
    const uint64_t start = get_system_time();
    if (failed_ || data_compile_.template_expression == nullptr) return false;
    ++mission_->counter;
    if (some_foralls_is_empty()) return true;
    generate_constraints_by_foralls(data_compile_.forall_ranges);
    if (failed_) return false;
    if (!var_indexes_file_.empty()) {
        std::string line;
        for (const range_data& r : data_compile_.forall_ranges) {
            r.to_string(line);
            line += "; ";
        }
        util::append_text_to_file(var_indexes_file_, line + "\n");
    }
    record_duration(&constraint_metric::generate_constraint_us, start, metrics_level::generation_info);
    return !result_vec_.empty();
}

namespace {

using item_ptr = std::shared_ptr<generate_constraint_iteration>;

// Runs one point; an exception is logged and fails the point.
void run_point(generate_constraint_iteration& item) {
    try {
        item.generate();
    } catch (const std::exception& e) {
        logs::print_log(logs::error, logs::encd, 0, "generate", __LINE__,
                        [&] { return ssb("Exception: %s", e.what()).c_str(); });
        item.serial = -1;  // marks the point failed
    } catch (...) {
        logs::print_log(logs::error, logs::encd, 0, "generate", __LINE__,
                        [] { return ssb("Unknown exception: %d", 0).c_str(); });
        item.serial = -1;
    }
}

} // namespace

bool compiler::generate_constraints_by_foralls(const range_data_store& ranges) {
    if (!result_vec_.empty()) {
        constraints_generated_ = true;
        return false;
    }
    const bxpr::expr_t& t = data_compile_.template_expression;
    auto templates = std::make_shared<std::vector<bxpr::expr_t>>();
    if (t->get_kind() == bxpr::BaseExpr::OR || !(t->get_kind() & 16)) {
        templates->push_back(t);
    } else {
        const auto& args = static_cast<const bxpr::Operator&>(*t).get_args();
        templates->assign(args.begin(), args.end());
    }
    if (templates->empty()) return false;
    // points are numbered with 32-bit serials
    int64_t points = 1;
    for (const range_data& r : ranges) {
        const int64_t n = r.kind == range_type::bounds && r.values.size() == 2
                              ? std::max<int64_t>(0, int64_t{r.values[1]} - r.values[0])
                              : static_cast<int64_t>(r.values.size());
        points = n == 0 ? 0 : std::min<int64_t>(points * n, int64_t{INT32_MAX} + 1);
    }
    if (points > INT32_MAX) return fail("its ranges have more than 2147483647 points");

    std::vector<item_ptr> items;
    const auto shared_ranges = std::make_shared<const range_data_store>(ranges);
    point_indexes counters;
    int32_t point = 0;
    // A stop request ends the enumeration and the generation of the points (the run then reports it).
    // A point costs an allocation and copies of its indexes: a look at the request every 256 points
    // costs nothing beside them and keeps the stop prompt.
    run_stop_poll stop_poll(256);
    bool stopped = false;
    const auto enumerate = [&](auto&& self, size_t depth) -> void {
        if (stopped || (stopped = stop_poll())) return;
        if (depth == ranges.size()) {
            auto item = std::make_shared<generate_constraint_iteration>(data_compile_, *context_);
            item->known_indexes = counters;
            item->serial = point++;
            item->point_ranges = shared_ranges;
            item->template_clauses = templates;
            item->mission_ptr = mission_.get();
            items.push_back(std::move(item));
            return;
        }
        const range_data& r = ranges[depth];
        if (r.kind == range_type::none) {
            logs::print_log(logs::error, logs::encd, 0, "operator()", __LINE__,
                            [] { return ssb("%s", "Foralls not init. (type == none)").c_str(); });
            return;
        }
        if (r.name.size() == 0) return;
        if (r.kind == range_type::bounds) {
            if (r.values.size() != 2) return;
            for (int64_t v = r.values[0]; v < r.values[1]; ++v) {
                counters[r.name] = static_cast<int>(v);
                self(self, depth + 1);
            }
        } else {
            for (const int v : r.values) {
                counters[r.name] = v;
                self(self, depth + 1);
            }
        }
        counters.erase(r.name);
    };
    enumerate(enumerate, 0);
    if (stopped) return fail(c_stopped_text);

    // Never more threads than points. In automatic mode a thread also needs k_points_per_thread
    // points of its own: starting a pool costs more than generating a handful of points, and every
    // constraint of a run may start one.
    uint64_t threads = std::min<uint64_t>(constraint_threads_, items.size());
    if (automatic_threads_) threads = std::min<uint64_t>(threads, items.size() / k_points_per_thread);
    // The first point that fails fails the constraint: the points after it are not generated.
    if (threads <= 1) {
        for (const item_ptr& item : items) {
            if (run_stop_requested()) return fail(c_stopped_text);
            run_point(*item);
            if (item->serial < 0 || !item->is_complete()) break;
        }
    } else {
        const uint32_t count = static_cast<uint32_t>(threads);
        threads::zthread_pool pool;
        pool.init(count, "generate_constraint_worker_");
        // Started before any task is queued: a pool the system refuses threads holds no work.
        if (pool.start() < count) return fail("the system refused the threads of its generation pool");
        // The serial of the first point in point order known to have failed. A point after it skips
        // its work; a point before it is still generated, since it may fail too and then names the
        // reason: the reason is the first failing point's whatever the threads' timing.
        auto first_failed = std::make_shared<std::atomic<int32_t>>(INT32_MAX);
        // Queuing a million points takes seconds: the stop request ends the queuing too (the points
        // queued already skip their work), looked at as often as during the enumeration. Once a
        // point has failed, the points not yet queued all come after it.
        run_stop_poll queue_poll(256);
        for (const item_ptr& item : items) {
            if (first_failed->load(std::memory_order_relaxed) != INT32_MAX || queue_poll()) break;
            pool.add_task("generate_constraint_task_" + std::to_string(item->serial), [item, first_failed] {
                const int32_t serial = item->serial;
                if (run_stop_requested() || first_failed->load(std::memory_order_relaxed) < serial) return;
                run_point(*item);
                if (item->serial >= 0 && item->is_complete()) return;
                int32_t known = first_failed->load(std::memory_order_relaxed);
                while (serial < known && !first_failed->compare_exchange_weak(known, serial, std::memory_order_relaxed)) {
                }
            });
        }
        pool.wait_all();
        if (run_stop_requested()) return fail(c_stopped_text);
    }
    // In point order: the first failed point among those generated names the reason.
    for (const item_ptr& item : items) {
        if (item->serial < 0) return fail("the generation of a point threw");
        if (!item->is_complete()) {
            const std::string point = point_text(item->known_indexes, ranges);
            item->log_failure_lines();
            return fail(item->failure() + (point.empty() ? "" : " at the point " + point));
        }
    }
    for (const item_ptr& item : items) {
        for (const zt_vector<int>& clause : item->get_result()) result_vec_.push_back(clause);
    }
    if (std::shared_ptr<constraint_metric> metric = metric_at(metrics_level::generation_info)) {
        for (const item_ptr& item : items) metric->append_iteration_metric(item->metric);
    }
    constraints_generated_ = true;
    return true;
}

} // namespace zt::enc
