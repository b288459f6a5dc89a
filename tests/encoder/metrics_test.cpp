// Metrics store: level gates of the JSON document and the tab-separated text, the worked example
// byte for byte (times by pattern), the text escapes, repeated folding and failed writes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <regex>

#include "core/json_box.h"
#include "encoder/constraint_metric.h"
#include "encoder/encoder_param.h"
#include "encoder/metrics_store.h"
#include "encoder_test_support.h"
#include "model/cnf_storage.h"

namespace {

using zt::enc::metrics_level;
using zt::enc::metrics_store;

// Gives each metrics test a small store with known numbers and two save helpers that return the
// file's text. Building on encoder_env supplies the live root, the parameters and the scratch
// folder.
class metrics_env : public encoder_test::encoder_env {
protected:
    // A store at `level` with one constraint "c"/"f" holding one iteration: {2: 2}, counters 1..6.
    std::shared_ptr<metrics_store> example(metrics_level level) {
        // The level is passed in explicitly, so the example does not depend on the metrics
        // parameter.
        auto store = std::make_shared<metrics_store>(level);
        const uint64_t id = store->create_constraint_metric("c", "f");
        auto iteration = std::make_shared<zt::enc::constraint_iteration_metric>();
        // Two clauses of length 2, which later show as "2": 2 in the histogram and as 2 clauses in
        // total.
        iteration->clauses.append_len_clause(2, 2);
        // The counters are pairs of positive and negative for business, bx and pb variables: 1 + 2
        // = 3, 3 + 4 = 7, 5 + 6 = 11. The positives add up to 9, the negatives to 12, and the
        // extra variables are 7 + 11 = 18.
        iteration->variables.counters = {1, 2, 3, 4, 5, 6};
        store->get_constraint_metric(id)->append_iteration_metric(iteration);
        // Folds the iterations into the constraint and common totals, so it has to come after the
        // iteration has been attached.
        store->update_constraint_metrics();
        return store;
    }
    // Checks both the return value and the success line before reading the file back. The name is
    // fixed, so a later save in the same test replaces the document, and a test may read m.json
    // again by itself.
    std::string save_json(metrics_store& store) {
        const std::string file = path("m.json");
        std::string out = lines([&] { EXPECT_TRUE(store.save_json(file)); });
        EXPECT_NE(out.find("Writing metrics to JSON file <" + file + "> was successful."), std::string::npos) << out;
        return read_file(file);
    }
    // Works like save_json() but on its own file, so both outputs of one store can exist together.
    std::string save_csv(metrics_store& store) {
        const std::string file = path("m.tsv");
        std::string out = lines([&] { EXPECT_TRUE(store.save_csv(file)); });
        EXPECT_NE(out.find("Writing metrics to CSV file <" + file + "> was successful."), std::string::npos) << out;
        return read_file(file);
    }
};

// Dates and durations vary between runs: replace them by fixed marks.
std::string mask_times(std::string text) {
    // The date goes first by its shape alone and so works in both formats, while the next pattern
    // needs the JSON key and leaves the text format's duration untouched.
    text = std::regex_replace(text, std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"), "DATE");
    text = std::regex_replace(text, std::regex("\"duration_ms\": \\d+"), "\"duration_ms\": MS");
    return text;
}

// Compared as plain text, so key order, four-space indentation and the final newline all count.
// The MS mark makes it unfit for parsing. business_vars is 0 because the example creates no
// variable metric, while used_business_vars is 3 from the counters.
const char* const k_example_json = R"({
    "constraints_info": [
        {
            "id": 0,
            "constraint": "c",
            "foralls": "f",
            "duration": {
                "check_ast": 0,
                "generated_ast": 0,
                "generated_foralls": 0,
                "generated_templates": 0,
                "generated_offsets": 0,
                "generated_constraints": 0,
                "total": 0
            },
            "var_metrics": {
                "business_vars": {
                    "positive": 1,
                    "negative": 2,
                    "total": 3
                },
                "bx_vars": {
                    "positive": 3,
                    "negative": 4,
                    "total": 7
                },
                "pb_vars": {
                    "positive": 5,
                    "negative": 6,
                    "total": 11
                },
                "summary_variables": {
                    "all_positive_vars": 9,
                    "all_negative_vars": 12,
                    "all_variables": 21
                }
            },
            "clause_metrics": {
                "clauses_sizes": {
                    "2": 2
                }
            }
        }
    ],
    "common_info": {
        "number_of_constraints": 1,
        "number_of_iterations": 1,
        "number_of_clauses": 2,
        "clauses_sizes": [
            2
        ],
        "business_vars": 0,
        "used_business_vars": 3,
        "bx_vars": 7,
        "pb_vars": 11,
        "extra_vars": 18,
        "start_time": "DATE",
        "finish_time": "DATE",
        "duration_ms": MS
    }
}
)";

TEST_F(metrics_env, WorkedExampleMatchesByteForByte) {
    auto store = example(metrics_level::generation_info);
    EXPECT_EQ(mask_times(save_json(*store)), k_example_json);

    // Each cell, the last one included, is followed by a tab, which is why the line ends in a tab
    // and a newline.
    const std::string header =
        "id\tconstraint\tforalls\ttime_execute\ttime_generated_ast\ttime_check_ast\ttime_generated_foralls\t"
        "time_generated_templates\ttime_generated_offsets\ttime_generated_constraints\tclauses_sizes_2\t"
        "positive_business_vars\tnegative_business_vars\ttotal_business_vars\tpositive_bx_vars\tnegative_bx_vars\t"
        "total_bx_vars\tpositive_pb_vars\tnegative_pb_vars\ttotal_pb_vars\tall_positive_vars\tall_negative_vars\t"
        "all_variables\tconstraints\titerations\tclauses\tclauses_sizes\tbusiness_vars\tused_business_vars\t"
        "extra_vars\tpb_vars\tbx_vars\tstart_time\tfinish_time\tduration_ms\t\n";
    // After id, constraint and foralls come seven times, the count for clause size 2, the nine
    // counter cells and the three sums 9, 12 and 21. The summary follows in the same row. Its list
    // of sizes is one cell with a space after each number, hence "2 ", and pb_vars (11) stands
    // before bx_vars (7), the reverse of the JSON order.
    const std::string row = "0\tc\tf\t0\t0\t0\t0\t0\t0\t0\t2\t1\t2\t3\t3\t4\t7\t5\t6\t11\t9\t12\t21\t"
                            "1\t1\t2\t2 \t0\t3\t18\t11\t7\tDATE\tDATE\tMS\t\n";
    std::string tsv = mask_times(save_csv(*store));
    // The duration has no key in this format, so it is found as the digits after the last date.
    // That works only once mask_times() has turned the date into DATE.
    tsv = std::regex_replace(tsv, std::regex("\tDATE\t\\d+\t\n"), "\tDATE\tMS\t\n");
    EXPECT_EQ(tsv, header + row);
}

// Runs the same example at five levels and compares the members that appear, in their order, with
// the cells of the text format.
TEST_F(metrics_env, LevelsGateMembersAndCells) {
    struct expected {
        metrics_level level;
        // Keys of one constraint object in the order in which they must be written.
        std::vector<std::string> constraint_keys;
        bool variables;
        // Number of header cells, counted below by their tabs.
        size_t header_cells;
    };
    // The key lists grow with the level: detail adds the two common members after foralls, debug
    // appends ast, template and iteration, and deep_debug appends ineqs. generation_deep shows the
    // same keys as generation_detail.
    const std::vector<std::string> info = {"id", "constraint", "foralls", "duration", "var_metrics", "clause_metrics"};
    const std::vector<std::string> detail = {"id", "constraint", "foralls", "common_clauses", "common_extra_vars",
                                             "duration", "var_metrics", "clause_metrics"};
    std::vector<std::string> debug = detail;
    for (const char* k : {"ast", "template", "iteration"}) debug.push_back(k);
    std::vector<std::string> deep = debug;
    deep.push_back("ineqs");
    // Header: 4 constraint, (2 common), 6 stage, 1 clause size, 12 variable, 12 summary cells.
    const std::vector<expected> table = {{metrics_level::generation_info, info, false, 35},
                                         {metrics_level::generation_detail, detail, false, 37},
                                         {metrics_level::generation_deep, detail, false, 37},
                                         {metrics_level::debug, debug, true, 37},
                                         {metrics_level::deep_debug, deep, true, 37}};
    for (const expected& e : table) {
        SCOPED_TRACE(zt::enc::c_metrics_levels_name[static_cast<int>(e.level)]);
        auto store = example(e.level);
        // The inequality is attached at each level, so the absence of "ineqs" below deep_debug
        // comes from the level gate and not from missing data.
        auto ineq = std::make_shared<zt::enc::inequality_metric>();
        ineq->expr = "x";
        store->get_constraint_metric(0)->inequalities.push_back(ineq);
        // Dimensions 2 and 3 give the count 6 that is checked below for the levels that write
        // variables.
        store->create_variable_metric(zt::static_string_t<155>("x"), zt::zt_vector<int>{2, 3});
        zt::json_box doc(save_json(*store));
        std::vector<std::string> top;
        ASSERT_TRUE(doc.get_key_list(top));
        std::vector<std::string> want_top = {"constraints_info", "common_info"};
        if (e.variables) want_top.push_back("variables");
        EXPECT_EQ(top, want_top);
        // The constraint object's keys: reparse its dump alone.
        nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(read_file(path("m.json")));
        std::vector<std::string> keys;
        for (const auto& item : parsed["constraints_info"][0].items()) keys.push_back(item.key());
        // An ordered document keeps the keys as they stand in the file, so this comparison covers
        // their order too; the default nlohmann object would sort them.
        EXPECT_EQ(keys, e.constraint_keys);
        if (e.variables) {
            EXPECT_EQ(parsed["variables"]["x"]["count"], 6);
            EXPECT_EQ(parsed["variables"]["x"]["dims"], nlohmann::ordered_json::array({2, 3}));
        }
        // This and the later comparisons rely on the enumerators being declared from the least to
        // the most detailed level.
        if (e.level >= metrics_level::generation_detail) {
            EXPECT_EQ(parsed["constraints_info"][0]["common_clauses"], 2);
            // The extra variables are the bx and pb ones together, 7 + 11 = 18.
            EXPECT_EQ(parsed["constraints_info"][0]["common_extra_vars"], 18);
        }
        if (e.level >= metrics_level::debug) {
            // The iteration has no texts nor known indexes.
            EXPECT_TRUE(parsed["constraints_info"][0]["iteration"][0]["iteration"].is_null());
            EXPECT_EQ(parsed["constraints_info"][0]["iteration"][0]["known_indexes"], "");
        }
        const std::string tsv = save_csv(*store);
        const std::string first_line = tsv.substr(0, tsv.find('\n'));
        // A tab ends each cell, so the number of tabs is the number of cells: 4 + 6 + 1 + 12 + 12
        // = 35, and 37 with the two common cells.
        EXPECT_EQ(size_t(std::count(first_line.begin(), first_line.end(), '\t')), e.header_cells);
        // The two common cells must stand directly after time_execute, so their place is tested
        // along with their presence.
        const bool detail_cells = first_line.find("time_execute\tcommon_clauses\tcommon_extra_vars\t") != std::string::npos;
        EXPECT_EQ(detail_cells, e.level >= metrics_level::generation_detail);
        // The row: the header less nothing (first row carries the summary cells).
        const std::string row = tsv.substr(first_line.size() + 1);
        // The store has one constraint, so everything after the header is this single row.
        EXPECT_EQ(size_t(std::count(row.begin(), row.end(), '\t')), e.header_cells);
    }
}

TEST_F(metrics_env, LevelNoneAndEmptyStores) {
    metrics_store none(metrics_level::none);
    // At level none the call must be accepted and leave nothing behind for the writers.
    none.create_constraint_metric("c", "f");
    EXPECT_EQ(save_json(none), "null\n");
    // An empty text still ends with its newline, so the file is not of zero length.
    EXPECT_EQ(save_csv(none), "\n");

    // No constraint: "constraints_info" is null and the text holds the header line only.
    metrics_store empty(metrics_level::generation_info);
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(save_json(empty));
    EXPECT_TRUE(parsed["constraints_info"].is_null());
    EXPECT_EQ(parsed["common_info"]["number_of_constraints"], 0);
    const std::string tsv = save_csv(empty);
    EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 1);
    // The size columns are made from the clause lengths that were found; with none found there is
    // no such column.
    EXPECT_EQ(tsv.find("clauses_sizes_"), std::string::npos);
}

TEST_F(metrics_env, LevelIsReadFromTheParameter) {
    // Names are matched without regard to case. An empty or unknown name gives none, and so does
    // metrics_level_count, which is not accepted as a level.
    const std::vector<std::pair<std::string, metrics_level>> table = {
        {"DEBUG", metrics_level::debug},       {"generation_detail", metrics_level::generation_detail},
        {"Deep_Debug", metrics_level::deep_debug}, {"", metrics_level::none},
        {"metrics_level_count", metrics_level::none}, {"verbose", metrics_level::none}};
    for (const auto& [name, level] : table) {
        ASSERT_TRUE(params().set_string(zt::enc::encd_param::metrics_log_level, name));
        // A store built without a level reads the parameter in its constructor, so the parameter
        // is set first and a new store is made for each row.
        EXPECT_EQ(metrics_store().get_level(), level) << name;
    }
}

TEST_F(metrics_env, TextCellsKeepTheirRowThroughEscapes) {
    metrics_store store(metrics_level::generation_info);
    // A tab would split the cell and a newline the row. The backslash has to be escaped as well,
    // or an original backslash could not be told from the start of an escape.
    store.create_constraint_metric("a\tb\nc\\d\re", "i in R(3)");
    store.update_constraint_metrics();
    const std::string tsv = save_csv(store);
    // One newline ends the header and one ends the row; an unescaped newline in the constraint
    // would make it three.
    ASSERT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 2);
    const std::string row = tsv.substr(tsv.find('\n') + 1);
    // rfind at position 0 is a prefix test. The space and parentheses in the foralls text pass
    // unchanged.
    EXPECT_EQ(row.rfind("0\ta\\tb\\nc\\\\d\\re\ti in R(3)\t", 0), 0u) << row;
    // Undoing the escapes gives the text back.
    std::string cell = row.substr(2, row.find('\t', 2) - 2), back;
    // Reads the cell from left to right and takes an escape as a pair.
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            back += cell[i];
            continue;
        }
        // Moving the index here consumes the second character of the pair. An escaped backslash
        // therefore gives one backslash, and the d after it is read as an ordinary letter instead
        // of as part of an escape.
        const char next = cell[++i];
        back += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    EXPECT_EQ(back, "a\tb\nc\\d\re");
    // JSON keeps the text as it is.
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(save_json(store));
    // The comparison is made on the parsed value, so JSON's own escaping has already been undone.
    EXPECT_EQ(parsed["constraints_info"][0]["constraint"], "a\tb\nc\\d\re");
}

// Folding has to rebuild the totals instead of adding to them; otherwise the second store would
// report 4 clauses and 2 iterations.
TEST_F(metrics_env, SecondFoldGivesTheSameTotals) {
    auto once = example(metrics_level::generation_info);
    auto twice = example(metrics_level::generation_info);
    twice->update_constraint_metrics();
    for (auto* s : {once.get(), twice.get()}) {
        EXPECT_EQ(s->common.number_of_iterations, 1);
        EXPECT_EQ(s->common.number_of_clauses, 2);
        EXPECT_EQ(s->common.used_business_vars, 3);
        EXPECT_EQ(s->common.bx_vars, 7);
        EXPECT_EQ(s->common.pb_vars, 11);
        EXPECT_EQ(s->common.extra_vars, 18);
        // The list of sizes must not gain a second 2 either.
        EXPECT_EQ(s->common.clauses_sizes, zt::zt_vector<int>{2});
    }
}

// Covers three constraints with one iteration each, whose lengths partly overlap.
TEST_F(metrics_env, HistogramsAndSizesInFirstAppearanceOrder) {
    metrics_store store(metrics_level::generation_info);
    // Each map goes from clause length to count. The sizes are met as 3, then 1 (3 is known
    // already), then 7, because the last map yields 1 before 7. The clauses total 4 + (5 + 1) + (1
    // + 1) = 12.
    for (const auto& hist : std::vector<std::map<int, int>>{{{3, 4}}, {{1, 5}, {3, 1}}, {{7, 1}, {1, 1}}}) {
        auto it = std::make_shared<zt::enc::constraint_iteration_metric>();
        it->clauses.append_clauses_iteration(hist);
        // Each pass creates its own constraint, so the ids run 0, 1, 2.
        store.get_constraint_metric(store.create_constraint_metric("c", ""))->append_iteration_metric(it);
    }
    store.update_constraint_metrics();
    EXPECT_EQ(store.common.clauses_sizes, (zt::zt_vector<int>{3, 1, 7}));
    EXPECT_EQ(store.common.number_of_clauses, 12);
    std::string cells;
    // The columns follow the common order 3, 1, 7, not the constraint's own. Constraint 1 has one
    // clause of length 3, five of length 1 and none of length 7, and the missing length is written
    // as 0 to keep the columns aligned.
    store.get_constraint_metric(1)->clauses.fill_csv(cells, store.common.clauses_sizes);
    EXPECT_EQ(cells, "1\t5\t0\t");
    // Id 3 is one past the last constraint; asking for it gives null instead of failing.
    EXPECT_EQ(store.get_constraint_metric(3), nullptr);
}

TEST_F(metrics_env, VariablesAndDurations) {
    metrics_store store(metrics_level::debug);
    // Longer than the 155 characters that the name type holds, so the stored name is cut and the
    // cut name becomes the JSON key.
    const std::string long_name(200, 'v');
    store.create_variable_metric(zt::static_string_t<155>(long_name), zt::zt_vector<int>{});
    store.create_variable_metric(zt::static_string_t<155>("y"), zt::zt_vector<int>{4, 5});
    // A variable without dimensions counts 0, not 1, so only 4 * 5 = 20 is left.
    EXPECT_EQ(store.common.business_vars, 20);
    EXPECT_EQ(std::string(store.variable_metrics[0]->name.c_str()), long_name.substr(0, 155));
    auto c = store.get_constraint_metric(store.create_constraint_metric("c", ""));
    // Stage times are kept in microseconds and written as whole milliseconds, rounded down: 999
    // gives 0 and 1000000 gives 1000. The total is 1000 as well, since the 999 do not fill another
    // millisecond.
    c->check_ast_us = 999;
    c->generate_ast_us = 1000000;
    nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(save_json(store));
    EXPECT_EQ(parsed["variables"][long_name.substr(0, 155)]["count"], 0);
    EXPECT_EQ(parsed["constraints_info"][0]["duration"]["check_ast"], 0);
    EXPECT_EQ(parsed["constraints_info"][0]["duration"]["generated_ast"], 1000);
    EXPECT_EQ(parsed["constraints_info"][0]["duration"]["total"], 1000);
    // Without clauses the histogram is written as null, not as an empty object.
    EXPECT_TRUE(parsed["constraints_info"][0]["clause_metrics"]["clauses_sizes"].is_null());
    // The level would allow "iteration", but with no iterations recorded the key is left out.
    EXPECT_EQ(parsed["constraints_info"][0].count("iteration"), 0u);
}

// The text is saved without a JSON save before it, so the finish time and the duration must be
// filled in by this save itself.
TEST_F(metrics_env, CsvBeforeJsonTakesItsOwnFinish) {
    auto store = example(metrics_level::generation_info);
    const std::string tsv = save_csv(*store);
    // Looks for the start date, the finish date and the duration in digits as the last three cells
    // of a row.
    EXPECT_TRUE(std::regex_search(tsv, std::regex("\t\\d{4}-\\d\\d-\\d\\dT[0-9:]{8}\t\\d{4}-\\d\\d-\\d\\dT[0-9:]{8}\t\\d+\t\n")))
        << tsv;
}

TEST_F(metrics_env, UnwritablePathGivesFalseAndTheErrorLine) {
    auto store = example(metrics_level::generation_info);
    // A plain file where a folder should be: the path cannot be written.
    std::ofstream(path("plain")) << "x";
    const std::string bad = path("plain/m.tsv");
    // Both writers must report failure by their return value and an error line, without throwing.
    std::string out = lines([&] { EXPECT_FALSE(store->save_csv(bad)); });
    EXPECT_NE(out.find("Cannot write data in CSV file: <" + bad + ">"), std::string::npos) << out;
    out = lines([&] { EXPECT_FALSE(store->save_json(path("plain/m.json"))); });
    EXPECT_EQ(out.find("was successful"), std::string::npos) << out;
    EXPECT_NE(out.find("{ERROR}"), std::string::npos) << out;
    // The file that stood in the way must keep its content after both attempts.
    EXPECT_EQ(read_file(path("plain")), "x");
}

TEST_F(metrics_env, DefaultFileNameUsesTheLogFolder) {
    metrics_store store(metrics_level::generation_detail);
    std::string name = store.get_current_file_name();
    // With no log file open the name starts in the current folder and carries the time and the
    // level's name.
    EXPECT_TRUE(std::regex_match(name, std::regex("\\./\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_metrics\\[generation_detail\\]\\.metr")))
        << name;
    const std::string log = open_log_file();
    name = store.get_current_file_name();
    // The folder keeps its closing slash and the expected prefix adds another, so the name has two
    // slashes in a row at this point.
    const std::string folder = log.substr(0, log.find_last_of('/') + 1);
    EXPECT_EQ(name.rfind(folder + "/", 0), 0u) << name;
    EXPECT_NE(name.find("_metrics[generation_detail].metr"), std::string::npos) << name;
}

} // namespace

namespace {

// What the storage holds, counted from its hard-clause stream (each clause ends with a 0).
struct storage_counts {
    // Number of clauses for each clause length, in the same shape as the store's own histogram so
    // that the two compare directly.
    std::map<int, int> lengths;
    int positive_business = 0, negative_business = 0;
};

// Recounts the stream independently of the metrics. business is an exclusive bound: a variable
// counts as a business one only if its number is below it.
storage_counts count_storage(const zt::sat::wcnf_storage& storage, uint64_t business) {
    storage_counts out;
    int length = 0;
    // A 0 closes the clause gathered so far and resets the length; literals in between only add to
    // it. Two zeros in a row would be recorded as a clause of length 0.
    for (const int lit : storage.get_input_lits()) {
        if (lit == 0) {
            ++out.lengths[length];
            length = 0;
            continue;
        }
        ++length;
        // The conditional picks which of the two counters is incremented, and the sign of the
        // literal decides.
        if (uint64_t(std::abs(lit)) < business) ++(lit > 0 ? out.positive_business : out.negative_business);
    }
    return out;
}

// Adds a real generation to the fixture, so that recorded metrics can be compared with the clauses
// the encoder stored. The encoder stays in a member because the tests need its storage after run()
// has returned.
class metrics_run : public metrics_env {
protected:
    // Encodes a small formula set with a store at `level` attached; returns the store.
    std::shared_ptr<metrics_store> run(metrics_level level) {
        encoder_ = new_encoder("metrics");
        auto store = std::make_shared<metrics_store>(level);
        // The store replaces the encoder's own before variables and constraints are added, so that
        // it sees all of them.
        encoder_->impl().metrics = store;
        lines([&] {
            encoder_->create_variables("x", {3, 2});
            encoder_->create_variables("y", {3});
            // The four constraints differ in what they record: three iterations of a plain clause,
            // an xor over two iterations, a comparison, and a single literal. Later checks address
            // them by the indexes 0 to 3 in this order.
            encoder_->add_constraint("bx.or_s(x[i, 0], ~x[i, 1])", "Foralls: {i: range(0, 3)}");
            encoder_->add_constraint("bx.xor_s(x[i, 0], x[i, 1])", "Foralls: {i: range(0, 2)}");
            encoder_->add_constraint("(y[0] + y[1] + y[2] < 2)", "Foralls: {}");
            encoder_->add_constraint("x[1, 1]", "Foralls: {}");
            EXPECT_TRUE(encoder_->generate_cnf());
        });
        return store;
    }
    std::shared_ptr<zt::enc::formula_encoder> encoder_;
};

TEST_F(metrics_run, EachLevelRecordsCountsMatchingTheStorage) {
    for (const metrics_level level : {metrics_level::generation_info, metrics_level::generation_detail,
                                      metrics_level::debug, metrics_level::deep_debug}) {
        SCOPED_TRACE(zt::enc::c_metrics_levels_name[static_cast<int>(level)]);
        auto store = run(level);
        std::shared_ptr<zt::sat::wcnf_storage> storage = encoder_->get_cnf_storage();
        ASSERT_NE(storage, nullptr);
        // Taken from the storage after the generation and used as the reference for the sums
        // below.
        const storage_counts want = count_storage(*storage, encoder_->get_business_vars_count());
        ASSERT_EQ(store->constraint_metrics.size(), 4u);
        EXPECT_EQ(store->common.number_of_constraints, 4);
        EXPECT_EQ(store->common.business_vars, 6 + 3);
        std::map<int, int> lengths;
        int positive = 0, negative = 0, iterations = 0;
        // Adds up the per-constraint figures. If a clause were recorded twice, or under no
        // constraint, the sums would differ from the storage.
        for (const auto& m : store->constraint_metrics) {
            for (const auto& [n, count] : m->clauses.lengths) lengths[n] += count;
            // Counters 0 and 1 are the positive and negative business literals; the four after
            // them belong to bx and pb variables.
            positive += m->variables.counters[0];
            negative += m->variables.counters[1];
            iterations += int(m->iterations.size());
        }
        EXPECT_EQ(lengths, want.lengths);
        EXPECT_EQ(store->common.number_of_clauses, int(storage->get_hard_clauses_count()));
        EXPECT_EQ(positive, want.positive_business);
        EXPECT_EQ(negative, want.negative_business);
        EXPECT_EQ(store->common.used_business_vars, positive + negative);
        EXPECT_EQ(store->common.number_of_iterations, iterations);
        // Per constraint: three points of a two-literal clause with one negated element; one unit.
        const auto& first = *store->constraint_metrics[0];
        EXPECT_EQ(first.iterations.size(), 3u);
        EXPECT_EQ(first.clauses.lengths, (std::map<int, int>{{2, 3}}));
        // Three iterations, each with one positive and one negated element of x, and no helper
        // variables.
        EXPECT_EQ(first.variables.counters, (std::vector<int>{3, 3, 0, 0, 0, 0}));
        // The xor needs helper variables, so its bx counters cannot both be zero. The exact number
        // is left open because it depends on the encoding.
        EXPECT_GT(store->constraint_metrics[1]->variables.counters[2] + store->constraint_metrics[1]->variables.counters[3], 0);
        EXPECT_EQ(store->constraint_metrics[3]->clauses.lengths, (std::map<int, int>{{1, 1}}));
        EXPECT_EQ(store->constraint_metrics[3]->variables.counters, (std::vector<int>{1, 0, 0, 0, 0, 0}));
        // The syntax texts are gathered at all four levels run here, although the JSON document
        // shows its "ast" member from debug on.
        EXPECT_FALSE(first.lexical_ast.empty());
        EXPECT_NE(first.logical_ast_short.find('{'), std::string::npos);
        // The comparison is likewise recorded at each level in the loop; only the writing of
        // "ineqs" waits for deep_debug, as checked further down.
        ASSERT_EQ(store->constraint_metrics[2]->inequalities.size(), 1u);
        EXPECT_LE(store->constraint_metrics[2]->inequalities[0]->added_pb, 0);
        EXPECT_FALSE(store->constraint_metrics[2]->inequalities[0]->pb_const.empty());
        // Comparing emptiness with the level test covers both directions: the text must be missing
        // below the level and present from it on.
        EXPECT_EQ(first.template_non_simply.empty(), level < metrics_level::debug);
        EXPECT_EQ(first.iterations[0]->iteration.empty(), level < metrics_level::deep_debug);
        EXPECT_EQ(first.iterations[0]->known_indexes.empty(), level < metrics_level::deep_debug);

        // The files of the run parse back with the counts.
        ASSERT_TRUE(lines([&] { EXPECT_TRUE(encoder_->save_metrics_json(path("run.json"))); }).size() > 0);
        nlohmann::ordered_json doc = nlohmann::ordered_json::parse(read_file(path("run.json")));
        EXPECT_EQ(doc["common_info"]["number_of_clauses"], storage->get_hard_clauses_count());
        EXPECT_EQ(doc["constraints_info"].size(), 4u);
        // Index 2 is the comparison, the constraint that has an inequality to show.
        EXPECT_EQ(doc["constraints_info"][2].contains("ineqs"), level >= metrics_level::deep_debug);
        lines([&] { EXPECT_TRUE(encoder_->save_metrics_csv(path("run.tsv"))); });
        const std::string tsv = read_file(path("run.tsv"));
        // One header and four rows. The recorded texts must not bring newlines of their own into
        // the file.
        EXPECT_EQ(std::count(tsv.begin(), tsv.end(), '\n'), 5);
    }
}

TEST_F(metrics_run, DeepDebugTextsNameTheResolvedLiterals) {
    auto store = run(metrics_level::deep_debug);
    // Iterations follow the range order, so index 1 of the first constraint is the point i = 1.
    const auto& point = *store->constraint_metrics[0]->iterations[1];
    ASSERT_EQ(point.iteration.size(), 1u);
    // i = 1: x[1, 0] and ~x[1, 1] are the literals 3 and -4, each followed by its template literal.
    EXPECT_EQ(point.iteration[0], "3(x(i,0)) -4(~x(i,1)) ");
    EXPECT_EQ(point.known_indexes.at(zt::static_string_t<155>("i")), 1);
}

TEST_F(metrics_run, MetricsOffWritesNothing) {
    // A store at level none gathers nothing and writes null; an encoder made by its manager holds a
    // store at the parameter's level (none by default), and one never initialised holds none.
    auto store = run(metrics_level::none);
    // The encoder ran a full generation with this store, so the empty lists show that the level is
    // respected while recording and not just when writing.
    EXPECT_TRUE(store->constraint_metrics.empty());
    EXPECT_TRUE(store->variable_metrics.empty());
    lines([&] { EXPECT_TRUE(encoder_->save_metrics_json(path("none.json"))); });
    EXPECT_EQ(read_file(path("none.json")), "null\n");
    // This encoder keeps the store it got at initialisation, in contrast to run(), which puts its
    // own in place.
    auto plain = new_encoder("plain");
    lines([&] {
        plain->create_variables("x", {2});
        plain->add_constraint("bx.or_s(x[0], x[1])", "Foralls: {}");
        EXPECT_TRUE(plain->generate_cnf());
        EXPECT_TRUE(plain->save_metrics_json(path("plain.json")));
        EXPECT_TRUE(plain->save_metrics_csv(path("plain.tsv")));
    });
    EXPECT_EQ(read_file(path("plain.json")), "null\n");
    EXPECT_EQ(read_file(path("plain.tsv")), "\n");
    // Having no store differs from having one at level none: the save returns false and creates no
    // file, where level none returns true and writes null or a bare newline.
    zt::enc::formula_encoder uninitialised;
    lines([&] {
        EXPECT_FALSE(uninitialised.save_metrics_json(path("never.json")));
        EXPECT_FALSE(uninitialised.save_metrics_csv(path("never.tsv")));
    });
    EXPECT_FALSE(std::filesystem::exists(path("never.json")));
    EXPECT_FALSE(std::filesystem::exists(path("never.tsv")));
}

TEST_F(metrics_run, AManagersEncoderGathersAtTheParameterLevelForEachSetOfConstraints) {
    // The level comes from encd.metrics_log_level when the encoder is made; after a generation
    // (which lets its compilers go) or a reset, the metrics are those of the next set only, as the
    // storage is.
    ASSERT_TRUE(params().set_string(zt::enc::encd_param::metrics_log_level, "debug"));
    // Made after the parameter was set, since a later change would not reach a store that exists
    // already.
    auto encoder = new_encoder("levelled");
    lines([&] {
        encoder->create_variables("x", {3, 2});
        encoder->add_constraint("bx.or_s(x[i, 0], ~x[i, 1])", "Foralls: {i: range(0, 3)}");
        encoder->add_constraint("x[1, 1]", "Foralls: {}");
        EXPECT_TRUE(encoder->generate_cnf());
        EXPECT_TRUE(encoder->save_metrics_json(path("first.json")));
    });
    nlohmann::ordered_json first = nlohmann::ordered_json::parse(read_file(path("first.json")));
    EXPECT_EQ(first["constraints_info"].size(), 2u);
    // Three clauses from the points i = 0, 1, 2 and one from the single literal.
    EXPECT_EQ(first["common_info"]["number_of_clauses"], 4);
    EXPECT_EQ(first["variables"]["x"]["count"], 6);
    // The first pass adds to an encoder that has just generated, the second to one that was reset
    // as well. Both must report one constraint and not the earlier ones.
    for (const bool with_reset : {false, true}) {
        SCOPED_TRACE(with_reset ? "reset" : "second generation");
        lines([&] {
            if (with_reset) encoder->reset();
            // x is not created again, so its declaration has to survive both the generation and
            // the reset.
            encoder->add_constraint("x[0, 0]", "Foralls: {}");
            EXPECT_TRUE(encoder->generate_cnf());
            EXPECT_TRUE(encoder->save_metrics_json(path("next.json")));
        });
        nlohmann::ordered_json next = nlohmann::ordered_json::parse(read_file(path("next.json")));
        EXPECT_EQ(next["constraints_info"].size(), 1u);
        EXPECT_EQ(next["common_info"]["number_of_constraints"], 1);
        const int clauses = int(encoder->get_cnf_storage()->get_hard_clauses_count());
        // Compared with the storage instead of a fixed number, because the point is that both
        // describe the same set.
        EXPECT_EQ(next["common_info"]["number_of_clauses"], clauses);
        // The variable entry is still written for the new set, with its 3 * 2 = 6 elements.
        EXPECT_EQ(next["variables"]["x"]["count"], 6);
    }
}

} // namespace
