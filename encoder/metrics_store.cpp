/*
 * Gathers the metrics of a run in two lists plus a summary, and turns them into a JSON document or
 * a tab-separated table. Constraints and variables are registered first and identified by their
 * list position; the work on a constraint then fills its metric. update_constraint_metrics has to
 * run after that and before a save, because the save methods write the summary as it stands and do
 * not refresh its totals. The level gates what is written: at none both saves still write a file,
 * but without metrics. The clause sizes collected by the update also fix the table's columns, so
 * header and rows must be made from the same list.
 */
#include "encoder/metrics_store.h"

#include <algorithm>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/string_utils.h"
#include "encoder/constraint_metric.h"
#include "encoder/encoder_param.h"
#include "encoder/utils.h"

namespace zt::enc {

namespace {

// The message arrives as a callable, so its formatting is left to print_log. Callers pass their
// own __LINE__, since one taken here would be the same for every message.
void info_line(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::info, logs::encd, 0, function, line, text);
}

// Falls back to none when there is no root or no parameter manager, so a store can be constructed
// before or without them.
metrics_level level_from_params() {
    global_root* root = global_root::s_instance;
    if (root == nullptr || root->param_manager() == nullptr) return metrics_level::none;
    return metrics_store::level_from_name(root->param_manager()->get_string(encd_param::metrics_log_level));
}

} // namespace

metrics_store::metrics_store() : level(level_from_params()) {}

metrics_store::metrics_store(metrics_level fixed) : level(fixed) {}

metrics_store::~metrics_store() = default;

metrics_level metrics_store::level_from_name(const std::string& name) {
    std::string lower = name;
    cform::lower_in_place(lower);
    // The position in the name table is the enum value, so both must keep the same order: "Debug"
    // becomes "debug", matches at index 4 and yields debug. The loop stops before the closing
    // metrics_level_count entry, so that word gives none like any unknown name.
    for (uint8_t i = 0; i < static_cast<uint8_t>(metrics_level::metrics_level_count); ++i)
        if (lower == c_metrics_levels_name[i]) return static_cast<metrics_level>(i);
    return metrics_level::none;
}

uint64_t metrics_store::create_constraint_metric(const std::string& constraint, const std::string& foralls) {
    // The metric receives a plain pointer to this store and reads the level through it. It does
    // not keep the store alive, so a metric held elsewhere must not be filled into a tree or row
    // after the store is gone.
    auto metric = std::make_shared<constraint_metric>(constraint, foralls, this);
    // Taken before push_back, so the id equals the index that get_constraint_metric looks up.
    // Removing or reordering single entries would break that link.
    metric->id = constraint_metrics.size();
    constraint_metrics.push_back(metric);
    ++common.number_of_constraints;
    return metric->id;
}

uint64_t metrics_store::create_variable_metric(const static_string_t<155>& name, const zt_vector<int>& dims) {
    auto metric = std::make_shared<variable_metric>();
    metric->id = variable_metrics.size();
    metric->name = name;
    metric->dims = dims;
    variable_metrics.push_back(metric);
    // Number of elements in the array: dims {3, 4} count as 12, and empty dims count as 0 because
    // the product starts at 0. A zero dimension gives 0 as well.
    int32_t count = dims.empty() ? 0 : 1;
    for (const int d : dims) count *= d;
    // Accumulated at declaration; update_constraint_metrics neither resets nor recomputes this
    // total.
    common.business_vars += count;
    return metric->id;
}

// Ids start again from 0 afterwards, so ids handed out earlier must not be used any more. Variable
// metrics and the business_vars total stay. The other constraint totals keep their old values
// until the next update_constraint_metrics.
void metrics_store::forget_constraints() {
    constraint_metrics.clear();
    common.number_of_constraints = 0;
}

// Returns a shared pointer, so the caller's metric survives a later forget_constraints.
std::shared_ptr<constraint_metric> metrics_store::get_constraint_metric(uint64_t id) const {
    return id < constraint_metrics.size() ? constraint_metrics[id] : nullptr;
}

void metrics_store::update_constraint_metrics() {
    // Recomputed from scratch so that a second call (a second generation) does not count twice.
    common.used_business_vars = common.pb_vars = common.bx_vars = 0;
    common.number_of_iterations = common.number_of_clauses = common.extra_vars = 0;
    common.clauses_sizes.clear();
    using vm = constraint_variables_metric;
    for (const auto& metric : constraint_metrics) {
        if (metric == nullptr) continue;
        const std::vector<int>& c = metric->variables.counters;
        common.used_business_vars += c[vm::positive_business] + c[vm::negative_business];
        common.pb_vars += c[vm::positive_pb] + c[vm::negative_pb];
        common.bx_vars += c[vm::positive_bx] + c[vm::negative_bx];
        common.number_of_iterations += static_cast<int32_t>(metric->iterations.size());
        for (const auto& [length, count] : metric->clauses.lengths) {
            // Each length is kept once, in the order first met: a constraint with lengths 2 and 3
            // followed by one with 1 and 3 gives {2, 3, 1}. That order becomes the order of the
            // clause columns in the table.
            if (std::find(common.clauses_sizes.begin(), common.clauses_sizes.end(), length) ==
                common.clauses_sizes.end())
                common.clauses_sizes.push_back(length);
            common.number_of_clauses += count;
        }
    }
    // Has to follow the loop, when the pb and bx totals are final.
    common.extra_vars += common.pb_vars + common.bx_vars;
}

void metrics_store::calc_clauses(std::shared_ptr<sat::wcnf_storage>) {}

bool metrics_store::save_json(const std::string& path) {
    const uint64_t start = get_system_time();
    info_line("save_json", __LINE__, [] { return "Start generate metrics tree."; });
    json_box document;
    if (at_least(metrics_level::generation_info)) {
        json_box list;
        for (const auto& metric : constraint_metrics) {
            json_box item;
            metric->fill_tree(item);
            list.push_back(item);
        }
        document.add_child("constraints_info", list);
        json_box summary;
        // Takes a new finish time and stores it in the summary, so a table saved later shows this
        // finish too.
        common.create_tree(summary);
        document.add_child("common_info", summary);
    }
    if (at_least(metrics_level::debug)) {
        json_box variables;
        for (const auto& metric : variable_metrics) {
            json_box item;
            item.set_int_array("dims", metric->dims);
            int64_t count = metric->dims.empty() ? 0 : 1;
            for (const int d : metric->dims) count *= d;
            item.set_int64("count", static_cast<int32_t>(count));
            variables.add_child(metric->name.c_str(), item);
        }
        document.add_child("variables", variables);
    }
    std::string text;
    document.get_dump(text);
    text.push_back('\n'); // the dump's last line ends as every line of a text file does
    info_line("save_json", __LINE__, [&] {
        return ssb("End generate metrics tree, time: %s", util::duration_text(get_system_time() - start)).c_str();
    });
    global_root* root = global_root::s_instance;
    // Without a root there is no file system to write through, and the result is false. The test
    // comes first, so the pointer is not used when null.
    const bool written = root != nullptr && root->file_system()->write_str_to_file(path, text);
    if (written)
        info_line("save_json", __LINE__, [&] {
            return ssb("Writing metrics to JSON file <%s> was successful. Elapsed time: %s", path,
                       util::duration_text(get_system_time() - start))
                .c_str();
        });
    return written;
}

// Produces the names for a full row: the cells of constraint_metric::fill_csv, then those of
// common_metric::create_csv. A column added, moved or put under another level there needs the same
// change here. The line break is left to save_csv.
void metrics_store::create_header(std::string& text) const {
    if (at_least(metrics_level::generation_info))
        for (const char* cell : {"id", "constraint", "foralls", "time_execute"}) text += std::string(cell) + '\t';
    if (at_least(metrics_level::generation_detail))
        for (const char* cell : {"common_clauses", "common_extra_vars"}) text += std::string(cell) + '\t';
    if (!at_least(metrics_level::generation_info)) return;
    for (const char* cell : {"time_generated_ast", "time_check_ast", "time_generated_foralls",
                             "time_generated_templates", "time_generated_offsets", "time_generated_constraints"})
        text += std::string(cell) + '\t';
    // Both temporaries only supply names; the columns depend on the sizes passed in, not on
    // counts.
    clauses_metric().create_csv_header1(text, common.clauses_sizes);
    constraint_variables_metric().create_csv_header2(text);
    for (const char* cell : {"constraints", "iterations", "clauses", "clauses_sizes", "business_vars",
                             "used_business_vars", "extra_vars", "pb_vars", "bx_vars", "start_time", "finish_time",
                             "duration_ms"})
        text += std::string(cell) + '\t';
}

bool metrics_store::save_csv(const std::string& path) {
    std::string text;
    text.reserve(2048);
    const uint64_t start = get_system_time();
    info_line("save_csv", __LINE__, [] { return ssb("%s", "Start generate metrics csv.").c_str(); });
    // A text save before any JSON save would show an unset finish: take one now.
    if (common.finish_time.empty()) common.take_finish();
    create_header(text);
    text += "\n";
    if (at_least(metrics_level::generation_info)) {
        for (size_t i = 0; i < constraint_metrics.size(); ++i) {
            // Uses the same size list as create_header above; changing it between the two would
            // shift the columns after the clause counts.
            constraint_metrics[i]->fill_csv(text, common.clauses_sizes);
            // The run summary is written once, at the end of the first row, so later rows are
            // shorter than the header. With no constraints the file holds the header line alone.
            if (i == 0) common.create_csv(text);
            text += "\n";
        }
    }
    info_line("save_csv", __LINE__, [&] {
        return ssb("End generate metrics CSV, time: %s", util::duration_text(get_system_time() - start)).c_str();
    });
    global_root* root = global_root::s_instance;
    const bool written = root != nullptr && root->file_system()->write_str_to_file(path, text);
    if (written) {
        info_line("save_csv", __LINE__, [&] {
            return ssb("Writing metrics to CSV file <%s> was successful. Elapsed time: %s", path,
                       util::duration_text(get_system_time() - start))
                .c_str();
        });
    } else {
        logs::print_log(logs::error, logs::encd, 0, "save_csv", __LINE__,
                        [&] { return ssb("Cannot write data in CSV file: <%s>", path).c_str(); });
    }
    return written;
}

const char* metrics_store::get_current_file_name() const {
    std::string folder;
    global_root* root = global_root::s_instance;
    if (root != nullptr && root->log_manager() != nullptr)
        str_util::get_directory_from_path(root->log_manager()->get_log_file_name(), folder);
    // A log name without a folder part names a file in the current folder, not at the root.
    if (folder.empty()) folder.push_back('.');
    const uint8_t index = static_cast<uint8_t>(level);
    // The level can be set to a value outside the six real ones through the constructor, so the
    // index is checked before the table is read.
    const char* level_name = index < static_cast<uint8_t>(metrics_level::metrics_level_count)
                                 ? c_metrics_levels_name[index]
                                 : "none";
    // The slot behind this pointer gets reused, so a caller that needs the name for longer should
    // copy it.
    return ssb("%s/%s_%s[%s].%s", folder, util::local_date_time_text('_', '-'), "metrics", level_name, "metr")
        .c_str();
}

} // namespace zt::enc
