// Clause, literal-count, summary and per-constraint metrics: their sums and their JSON and
// tab-separated forms. Every JSON member and text cell group is gated by the store's level.
#include <cstdio>

#include "core/base_time.h"
#include "encoder/business_bx_pb_var.h"
#include "encoder/clauses_metric.h"
#include "encoder/common_metric.h"
#include "encoder/constraint_metric.h"
#include "encoder/metrics_store.h"
#include "encoder/utils.h"

namespace zt::enc {

namespace {

// Each cell closes with its own tab, so callers chain cells without testing for a first or last
// one. The header builders end their cells the same way, which keeps names and values in step.
void append_cell(std::string& text, int64_t value) {
    text += std::to_string(value);
    text += '\t';
}

// Whole milliseconds with the fraction dropped: 1999 us gives 1 and 999 us gives 0.
int32_t to_ms(uint64_t us) { return static_cast<int32_t>(us / 1000); }

// Nests the text one level down, as "key": {"text": ...}, instead of storing it directly under the
// key.
void set_text_object(bst_ptree& tree, const std::string& key, const std::string& text) {
    bst_ptree child;
    child.set_string("text", text);
    tree.add_child(key, child);
}

} // namespace

// ---- clauses_metric ----

void clauses_metric::append_len_clause(int length, int count) { lengths[length] += count; }

// Adds to the counts already held and replaces nothing: with {2: 5} stored, a histogram {2: 1, 3:
// 4} leaves {2: 6, 3: 4}. A length met for the first time starts from zero, because indexing the
// map creates its entry.
void clauses_metric::append_clauses_iteration(const std::map<int, int>& histogram) {
    for (const auto& [length, count] : histogram) append_len_clause(length, count);
}

int64_t clauses_metric::calc_all_clauses_sum() const {
    // The sum is 64-bit although the single counts are int, so many large counts can be added
    // without overflow.
    int64_t sum = 0;
    for (const auto& entry : lengths) sum += entry.second;
    return sum;
}

void clauses_metric::fill_tree(bst_ptree& tree) const {
    bst_ptree sizes;
    for (const auto& [length, count] : lengths) sizes.set_int64(std::to_string(length), count);
    tree.add_child("clauses_sizes", sizes);
}

// Column names follow the order of `sizes`, not the order of this object's own map, so the method
// needs no data of its own and the store can call it on an empty temporary.
void clauses_metric::create_csv_header1(std::string& text, const zt_vector<int>& sizes) const {
    for (const int n : sizes) {
        text += "clauses_sizes_" + std::to_string(n);
        text += '\t';
    }
}

// Walks the caller's sizes so that each constraint yields the same columns, whatever lengths it
// has itself. With sizes {3, 2} and lengths {2: 5} the cells are 0 and 5. A length missing from
// `sizes` is not printed, so the list has to cover all constraints.
void clauses_metric::fill_csv(std::string& text, const zt_vector<int>& sizes) const {
    for (const int n : sizes) {
        const auto found = lengths.find(n);
        append_cell(text, found == lengths.end() ? 0 : found->second);
    }
}

// ---- constraint_variables_metric ----

void constraint_variables_metric::add(const constraint_variables_metric& other) {
    // Adds slot by slot and stops at the shorter vector, so counters of different lengths cause no
    // read past the end.
    for (size_t i = 0; i < counters.size() && i < other.counters.size(); ++i) counters[i] += other.counters[i];
}

void constraint_variables_metric::fill_tree(bst_ptree& tree) const {
    static const char* const names[] = {"business_vars", "bx_vars", "pb_vars"};
    // Slots are read in pairs by position: kind 0 takes slots 0 and 1, kind 1 takes 2 and 3, kind
    // 2 takes 4 and 5. The sums further down use the enumerators instead. Both agree only while
    // the enumerators keep the order business, bx, pb with positive before negative.
    for (size_t kind = 0; kind < 3; ++kind) {
        bst_ptree child;
        child.set_int64("positive", counters[2 * kind]);
        child.set_int64("negative", counters[2 * kind + 1]);
        child.set_int64("total", counters[2 * kind] + counters[2 * kind + 1]);
        tree.add_child(names[kind], child);
    }
    const int positive = counters[positive_business] + counters[positive_bx] + counters[positive_pb];
    const int negative = counters[negative_business] + counters[negative_bx] + counters[negative_pb];
    bst_ptree summary;
    summary.set_int64("all_positive_vars", positive);
    summary.set_int64("all_negative_vars", negative);
    summary.set_int64("all_variables", positive + negative);
    tree.add_child("summary_variables", summary);
}

void constraint_variables_metric::create_csv_header2(std::string& text) const {
    // These names must stay in the order in which fill_csv writes its twelve values: positive,
    // negative and total for each kind, then the three overall sums. Nothing checks this at run
    // time; a swap would just put numbers under the wrong heading.
    static const char* const cells[] = {"positive_business_vars", "negative_business_vars", "total_business_vars",
                                        "positive_bx_vars",       "negative_bx_vars",       "total_bx_vars",
                                        "positive_pb_vars",       "negative_pb_vars",       "total_pb_vars",
                                        "all_positive_vars",      "all_negative_vars",      "all_variables"};
    for (const char* cell : cells) {
        text += cell;
        text += '\t';
    }
}

void constraint_variables_metric::fill_csv(std::string& text) const {
    for (size_t kind = 0; kind < 3; ++kind) {
        append_cell(text, counters[2 * kind]);
        append_cell(text, counters[2 * kind + 1]);
        append_cell(text, counters[2 * kind] + counters[2 * kind + 1]);
    }
    const int positive = counters[positive_business] + counters[positive_bx] + counters[positive_pb];
    const int negative = counters[negative_business] + counters[negative_bx] + counters[negative_pb];
    append_cell(text, positive);
    append_cell(text, negative);
    append_cell(text, positive + negative);
}

// ---- common_metric ----

common_metric::common_metric() {
    // The measured run begins when the object is constructed. The microsecond value serves the
    // duration, the text is what gets written out.
    start_us = get_system_time();
    start_time = util::local_date_time_text('T', ':');
}

// Sets both forms of the finish together, so that the printed time and the duration describe the
// same moment. A later call overwrites the earlier finish.
void common_metric::take_finish() {
    finish_us = get_system_time();
    finish_time = util::local_date_time_text('T', ':');
}

// The values are unsigned, so a finish earlier than the start would wrap to a huge difference; it
// is reported as 0 instead. Start 1000000 and finish 5250900 give 4250 ms.
int32_t common_metric::duration_ms() const { return finish_us < start_us ? 0 : to_ms(finish_us - start_us); }

void common_metric::create_tree(bst_ptree& tree) {
    // Must come before the finish fields are written below. It also makes this method non-const:
    // each JSON build moves the finish forward, while create_csv prints whatever finish was taken
    // last.
    take_finish();
    tree.set_int64("number_of_constraints", number_of_constraints);
    tree.set_int64("number_of_iterations", number_of_iterations);
    tree.set_int64("number_of_clauses", number_of_clauses);
    tree.set_int_array("clauses_sizes", clauses_sizes);
    tree.set_int64("business_vars", business_vars);
    tree.set_int64("used_business_vars", used_business_vars);
    tree.set_int64("bx_vars", bx_vars);
    tree.set_int64("pb_vars", pb_vars);
    tree.set_int64("extra_vars", extra_vars);
    tree.set_string("start_time", start_time);
    tree.set_string("finish_time", finish_time);
    tree.set_int64("duration_ms", duration_ms());
}

void common_metric::create_csv(std::string& text) const {
    append_cell(text, number_of_constraints);
    append_cell(text, number_of_iterations);
    append_cell(text, number_of_clauses);
    // The whole list shares one cell, separated by spaces: sizes 2 and 3 become "2 3 ". The tab
    // after the loop is written for an empty list too, so the later columns do not shift.
    for (const int n : clauses_sizes) text += std::to_string(n) + " ";
    text += '\t';
    // Order here differs from create_tree: extra, pb, bx. It has to match the last group of names
    // in metrics_store::create_header.
    append_cell(text, business_vars);
    append_cell(text, used_business_vars);
    append_cell(text, extra_vars);
    append_cell(text, pb_vars);
    append_cell(text, bx_vars);
    text += start_time + '\t';
    text += finish_time + '\t';
    append_cell(text, duration_ms());
}

// ---- constraint_metric ----

constraint_metric::constraint_metric(const std::string& constraint_text, const std::string& foralls_text,
                                     metrics_store* owner)
    : constraint(constraint_text), foralls(foralls_text), store(owner) {}

uint64_t constraint_metric::total_duration() const {
    return generate_ast_us + check_ast_us + generate_forall_us + generate_template_us + generate_offset_us +
           generate_constraint_us;
}

// Keeps the iteration for the debug output and folds its numbers into the constraint's totals at
// once. The metric should therefore be complete when it is passed in: later changes to it show in
// the iteration list but not in the totals. A null pointer is ignored, so the list holds no empty
// entries.
void constraint_metric::append_iteration_metric(const std::shared_ptr<constraint_iteration_metric>& metric) {
    if (metric == nullptr) return;
    iterations.push_back(metric);
    variables.add(metric->variables);
    clauses.append_clauses_iteration(metric->clauses.lengths);
}

namespace {

// Without a store no level is reached, so fill_tree and fill_csv then add nothing.
bool level_at_least(const metrics_store* store, metrics_level wanted) {
    return store != nullptr && store->at_least(wanted);
}

// Extra variables are the bx and pb ones of both signs; business variables are left out.
// metrics_store::update_constraint_metrics uses the same definition for the run's total.
int extra_vars_of(const constraint_variables_metric& v) {
    using m = constraint_variables_metric;
    return v.counters[m::positive_bx] + v.counters[m::negative_bx] + v.counters[m::positive_pb] +
           v.counters[m::negative_pb];
}

} // namespace

void constraint_metric::fill_tree(bst_ptree& tree) const {
    if (level_at_least(store, metrics_level::generation_info)) {
        tree.set_int64("id", static_cast<int64_t>(id));
        tree.set_string("constraint", constraint);
        tree.set_string("foralls", foralls);
    }
    if (level_at_least(store, metrics_level::generation_detail)) {
        tree.set_int64("common_clauses", clauses.calc_all_clauses_sum());
        tree.set_int64("common_extra_vars", extra_vars_of(variables));
    }
    if (level_at_least(store, metrics_level::generation_info)) {
        bst_ptree duration;
        duration.set_int64("check_ast", to_ms(check_ast_us));
        duration.set_int64("generated_ast", to_ms(generate_ast_us));
        duration.set_int64("generated_foralls", to_ms(generate_forall_us));
        duration.set_int64("generated_templates", to_ms(generate_template_us));
        duration.set_int64("generated_offsets", to_ms(generate_offset_us));
        duration.set_int64("generated_constraints", to_ms(generate_constraint_us));
        // The total is summed in microseconds and converted once, so it can exceed the sum of the
        // rounded parts: two stages of 600 us each show 0, yet the total shows 1.
        duration.set_int64("total", to_ms(total_duration()));
        tree.add_child("duration", duration);
        bst_ptree var_tree;
        variables.fill_tree(var_tree);
        tree.add_child("var_metrics", var_tree);
        bst_ptree clause_tree;
        clauses.fill_tree(clause_tree);
        tree.add_child("clause_metrics", clause_tree);
    }
    if (level_at_least(store, metrics_level::debug)) {
        bst_ptree ast;
        set_text_object(ast, "lexical_ast", lexical_ast);
        set_text_object(ast, "logical_ast", logical_ast);
        set_text_object(ast, "logical_ast_short", logical_ast_short);
        tree.add_child("ast", ast);
        bst_ptree templ;
        set_text_object(templ, "template_non_simply", template_non_simply);
        set_text_object(templ, "template", template_simplified);
        tree.add_child("template", templ);
        // The member is left out entirely when there are no iterations, rather than written as an
        // empty list.
        if (!iterations.empty()) {
            bst_ptree list;
            for (const auto& it : iterations) {
                bst_ptree item;
                item.set_int64("id", it->id);
                bst_ptree texts;
                // Texts are keyed by their position, "0", "1" and so on.
                for (size_t i = 0; i < it->iteration.size(); ++i) texts.set_string(std::to_string(i), it->iteration[i]);
                item.add_child("iteration", texts);
                std::string known;
                // Builds one flat string; entries i = 1 and j = 2 give "i: 1 j: 2 ", with a space
                // after the last pair.
                for (const auto& [name, value] : it->known_indexes) known += std::string(name.c_str()) + ": " + std::to_string(value) + " ";
                item.set_string("known_indexes", known);
                list.push_back(item);
            }
            tree.add_child("iteration", list);
        }
    }
    if (level_at_least(store, metrics_level::deep_debug) && !inequalities.empty()) {
        bst_ptree list;
        for (const auto& ineq : inequalities) {
            bst_ptree item;
            item.set_string("expr", ineq->expr);
            item.set_string("pb_const", ineq->pb_const);
            item.set_int64("added_pb", ineq->added_pb);
            list.push_back(item);
        }
        tree.add_child("ineqs", list);
    }
}

// Writes one constraint's cells without ending the line, since save_csv may still append the run
// summary to the same row. Groups, their order and their level tests must mirror
// metrics_store::create_header, or values end up under the wrong names.
void constraint_metric::fill_csv(std::string& text, const zt_vector<int>& clause_lengths) const {
    if (level_at_least(store, metrics_level::generation_info)) {
        append_cell(text, static_cast<int64_t>(id));
        util::append_tsv_text_cell(text, constraint);
        util::append_tsv_text_cell(text, foralls);
        append_cell(text, static_cast<int64_t>(total_duration() / 1000));
    }
    // This group sits between two groups of the lower level because the header places its two
    // names there. At generation_info both cells are missing from header and row alike.
    if (level_at_least(store, metrics_level::generation_detail)) {
        append_cell(text, clauses.calc_all_clauses_sum());
        append_cell(text, extra_vars_of(variables));
    }
    if (level_at_least(store, metrics_level::generation_info)) {
        // The header names the AST generation time before the check time, the reverse of the JSON
        // part, so this list keeps that order.
        for (const uint64_t us : {generate_ast_us, check_ast_us, generate_forall_us, generate_template_us,
                                  generate_offset_us, generate_constraint_us})
            append_cell(text, static_cast<int64_t>(us / 1000));
        // `clause_lengths` must be the list the header was built from, in the same order.
        clauses.fill_csv(text, clause_lengths);
        variables.fill_csv(text);
    }
}

} // namespace zt::enc
