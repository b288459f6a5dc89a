#pragma once
// Collector of the statistics of one encoder run: one metric per constraint, one per declared
// variable array and the run summary, written on request as a JSON document or a tab-separated
// text. The level (parameter encd.metrics_log_level) is fixed at construction and decides how much
// is gathered and written. No locks: the lists grow while variables and constraints are declared,
// each constraint metric is then written only by the work on its own constraint.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/static_string.h"
#include "core/zt_vector.h"
#include "encoder/common_metric.h"

namespace zt::sat {
class wcnf_storage;
}

namespace zt::enc {

class constraint_metric;

// A level includes everything of the lower ones.
enum class metrics_level : uint8_t { none = 0, generation_info = 1, generation_detail = 2, generation_deep = 3,
                               debug = 4, deep_debug = 5, metrics_level_count = 6 };

inline constexpr const char* c_metrics_levels_name[] = {"none",  "generation_info", "generation_detail",
                                                        "generation_deep", "debug", "deep_debug",
                                                        "metrics_level_count"};

class variable_metric {
public:
    uint64_t id = 0;
    static_string_t<155> name;
    zt_vector<int> dims;
};

class metrics_store {
public:
    metrics_store();  // reads the level from the parameter manager (none without one)
    explicit metrics_store(metrics_level level);
    ~metrics_store();

    // Lower-case comparison with the six level names; anything else is none.
    static metrics_level level_from_name(const std::string& name);

    metrics_level get_level() const { return level; }
    bool at_least(metrics_level wanted) const { return level >= wanted; }
    uint64_t create_constraint_metric(const std::string& constraint, const std::string& foralls);
    uint64_t create_variable_metric(const static_string_t<155>& name, const zt_vector<int>& dims);
    // Drops the constraint metrics (and their count) of an earlier set of constraints.
    void forget_constraints();
    // Empty pointer when `id` is past the end of the list.
    std::shared_ptr<constraint_metric> get_constraint_metric(uint64_t id) const;
    // Folds the constraint metrics into the summary; the totals it sets are recomputed each call.
    void update_constraint_metrics();
    void calc_clauses(std::shared_ptr<sat::wcnf_storage> storage);
    // Write the whole file, replacing it; false (with the file system's error) on a failed write.
    bool save_json(const std::string& path);
    bool save_csv(const std::string& path);
    void create_header(std::string& text) const;
    // "<log folder>/<date_time>_metrics[<level>].metr"; lives in a rotating message slot.
    const char* get_current_file_name() const;

    common_metric common;
    std::vector<std::shared_ptr<variable_metric>> variable_metrics;
    std::vector<std::shared_ptr<constraint_metric>> constraint_metrics;
    metrics_level level = metrics_level::none;
};

} // namespace zt::enc
