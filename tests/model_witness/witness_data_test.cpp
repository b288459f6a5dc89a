/*
 * Checks how a record of literals becomes answer text, log lines and a witness file, and what
 * remains when the file cannot be written. A record is filled literal by literal, its variable
 * count is set separately, and witness_to_string or print then hands its lines to a sink that
 * gathers them in the fixture. Those lines last for a whole test, so tests that print repeatedly
 * clear them in between. The file tests depend on the log file being set first, because the folder
 * and the start of the witness file name come from it.
 */
#include "model/witness_data.h"

#include <filesystem>
#include <string>
#include <vector>

#include "tests/file_size_limit.h"
#include "witness_test_env.h"

namespace {

using zt::result_status;
using zt::wit::witness_data;

// Literals 1, -2, 3, ... (odd variables true) of n variables.
std::vector<int> alternating(int n) {
    std::vector<int> lits;
    for (int i = 1; i <= n; ++i) lits.push_back(i % 2 == 0 ? -i : i);
    return lits;
}

witness_data make_record(const std::vector<int>& lits, uint64_t count) {
    witness_data w;
    for (int l : lits) w.add_witness_item(l);
    // Adding literals does not raise the count, so it must be set by hand. That also lets a case
    // state a count below or above the number of literals.
    w.variable_count = count;
    return w;
}

// Decimal text of literals, a line break plus prefix after every 100 items.
std::string decimal_lines(const std::vector<int>& lits, const std::string& prefix, bool split) {
    std::string out = prefix;
    for (size_t i = 0; i < lits.size(); ++i) {
        out += std::to_string(lits[i]) + " ";
        // The break follows item 100 at once, without looking whether more items come: exactly 100
        // items end in a second line that holds only the prefix and the closing 0.
        if ((i + 1) % 100 == 0) out += split ? "\n" + prefix : "";
    }
    return out + "0";
}

// Fixture that keeps what the code under test sends to its sink, in the order of arrival.
class witness_data_env : public witness_test::env {
protected:
    witness_data::line_sink sink() {
        // Each line is copied into a string, so it stays readable after the call. The sink refers
        // to this fixture and must not be used after it is gone.
        return [this](const char* line) { lines.emplace_back(line); };
    }
    std::vector<std::string> lines;
};

TEST_F(witness_data_env, witness_text_forms) {
    struct row {
        const char* label;
        std::vector<int> lits;
        uint64_t count;
        bool binary;
        bool split;
        std::string out;
        // Counted apart from the text, because the sink gets its lines in portions of 100 items
        // even when the text is not split.
        size_t sink_lines;
    };
    const std::vector<int> hundred = alternating(100);
    const std::vector<int> hundred_one = alternating(101);
    std::string binary_hundred = "v ";
    for (int i = 1; i <= 100; ++i) binary_hundred += i % 2 == 0 ? "0" : "1";
    // The digits without the leading "v ". An unsplit text continues with these alone, while a
    // split one repeats the prefix on each line.
    const std::string values = binary_hundred.substr(2);
    // The count caps what is written: 2 drops the third literal, while 5 writes just the three
    // that exist. A zero is left out of decimal text but holds its place as a star in binary text,
    // where position is the only thing that names the variable. Exactly 100 decimal items give two
    // lines, since the closing 0 still has to follow; 100 binary items give one, since binary text
    // has no terminator.
    const std::vector<row> rows = {
        {"decimal", {1, -2, 3}, 3, false, true, "v 1 -2 3 0", 1},
        {"binary", {1, -2, 3}, 3, true, true, "v 101", 1},
        {"count below entries", {1, -2, 3}, 2, false, true, "v 1 -2 0", 1},
        {"count above entries", {1, -2, 3}, 5, false, true, "v 1 -2 3 0", 1},
        {"zero skipped in decimal", {1, 0, 3}, 3, false, true, "v 1 3 0", 1},
        {"zero as star in binary", {1, 0, 3}, 3, true, true, "v 1*1", 1},
        {"100 items", hundred, 100, false, true, decimal_lines(hundred, "v ", true), 2},
        {"101 items", hundred_one, 101, false, true, decimal_lines(hundred_one, "v ", true), 2},
        {"101 items unsplit", hundred_one, 101, false, false, decimal_lines(hundred_one, "v ", false), 2},
        // Whole lines of binary values: no empty line after the last.
        {"100 binary items", hundred, 100, true, true, binary_hundred, 1},
        {"200 binary items", alternating(200), 200, true, true, binary_hundred + "\n" + binary_hundred, 2},
        {"300 binary items", alternating(300), 300, true, true,
         binary_hundred + "\n" + binary_hundred + "\n" + binary_hundred, 3},
        {"200 binary items unsplit", alternating(200), 200, true, false, binary_hundred + values, 2},
        {"201 binary items", alternating(201), 201, true, true,
         binary_hundred + "\n" + binary_hundred + "\nv 1", 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        witness_data w = make_record(r.lits, r.count);
        w.set_binary_format(r.binary);
        w.set_log_output(true);
        lines.clear();
        // The text starts non-empty to show that the witness is appended to it and does not
        // replace it.
        std::string out = "keep:";
        start_capture();
        ASSERT_TRUE(w.witness_to_string(out, sink(), "v ", r.split));
        const std::string log = stop_capture();
        EXPECT_EQ(out, "keep:" + r.out);
        EXPECT_EQ(lines.size(), r.sink_lines);
        // The cases with a zero have it at index 1, counted from 0, which is the index the warning
        // must name. The warning is expected in both forms and must be absent from the other
        // cases.
        const bool has_zero = r.lits.size() > 1 && r.lits[1] == 0;
        EXPECT_EQ(log.find("Variable value [index = 1] is zero!") != std::string::npos, has_zero);
    }
}

TEST_F(witness_data_env, sink_lines_follow_the_log_flag_and_empty_text_is_refused) {
    witness_data w = make_record(alternating(101), 101);
    std::string out;
    ASSERT_TRUE(w.witness_to_string(out, sink(), "v ", false));
    // Without the log flag the text is still built, but nothing reaches the sink.
    EXPECT_TRUE(lines.empty());
    w.set_log_output(true);
    ASSERT_TRUE(w.witness_to_string(out, sink(), "v ", false));
    ASSERT_EQ(lines.size(), 2u);
    // Unsplit output drops the prefix from the second portion for the sink as well, so it receives
    // "101 0" and not "v 101 0".
    EXPECT_EQ(lines[1], "101 0");

    // A count of 0 beside stored literals does not pass as an empty model. The call refuses and
    // leaves the text as it was.
    witness_data none = make_record({1, 2}, 0);
    std::string kept = "x";
    EXPECT_FALSE(none.witness_to_string(kept, sink(), "v ", true));
    EXPECT_EQ(kept, "x");
}

TEST_F(witness_data_env, answer_lines_without_file) {
    witness_data w = make_record({1, -2, 3}, 3);
    w.set_res_status(result_status::sat);
    w.set_log_output(true);
    // The result of print tells only whether a witness file was written. Here it is false although
    // the full answer went to the sink.
    EXPECT_FALSE(w.print(sink()));
    EXPECT_EQ(lines, (std::vector<std::string>{"variable count = 3", "s SATISFIABLE", "v 1 -2 3 0"}));

    for (bool log_flag : {false, true}) {
        SCOPED_TRACE(log_flag);
        // Literals are present but the count is 0 and no status was set, so print stays silent for
        // either log flag, even with file output asked for.
        witness_data empty = make_record({1, -2, 3}, 0);
        empty.set_log_output(log_flag);
        empty.set_file_output(true);
        lines.clear();
        EXPECT_FALSE(empty.print(sink()));
        EXPECT_TRUE(lines.empty());
    }

    // An answer over zero variables has the empty model: its lines as for any other answer.
    struct row {
        result_status status;
        bool binary;
        std::vector<std::string> lines;
    };
    // With no literals the decimal form still ends in 0, giving "v 0", and the binary form is the
    // bare prefix. The statuses unsat and unknown come with no model, so they give no lines and
    // witness_to_string returns false.
    const std::vector<row> rows = {
        {result_status::sat, false, {"variable count = 0", "s SATISFIABLE", "v 0"}},
        {result_status::optimum, true, {"variable count = 0", "s OPTIMUM_FOUND", "v "}},
        {result_status::unsat, false, {}},
        {result_status::unknown, true, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(zt::result_status_to_string(r.status));
        witness_data none = make_record({}, 0);
        none.set_res_status(r.status);
        none.set_binary_format(r.binary);
        none.set_log_output(true);
        lines.clear();
        EXPECT_FALSE(none.print(sink()));
        EXPECT_EQ(lines, r.lines);
        std::string text = "keep";
        // An empty sink is passed although the log flag is on, so building the text must not
        // depend on having a sink.
        EXPECT_EQ(none.witness_to_string(text, {}, "v ", true), !r.lines.empty());
        EXPECT_EQ(text, r.lines.empty() ? "keep" : "keep" + r.lines.back());
    }
}

TEST_F(witness_data_env, witness_files_beside_the_log) {
    // This path supplies both the folder logs and the leading "L" of the witness file names below.
    ASSERT_TRUE(root_->log_manager()->set_log_file(path("logs/L")));
    struct row {
        const char* label;
        std::string input;
        int64_t optimum;
        result_status status;
        bool binary;
        std::string file;
        std::string content;
    };
    // The file name joins the log name, the algorithm in brackets and the last part of the input
    // path; a proved optimum also adds its value. An optimum of -1 means that no value is known,
    // while 0 is a real cost and is written. Folders are dropped from the file name but stay in
    // the "c name" line. A line break becomes an underscore in both places, which keeps that
    // comment on a single line. An input ending in ".." leaves the name part empty.
    const std::vector<row> rows = {
        {"decimal", "x.cnf", -1, result_status::sat, false, "L_(dade)_x.cnf.wd",
         "c name x.cnf \nc vars 3\ns SATISFIABLE\nv 1 -2 3 0\n"},
        {"binary", "x.cnf", -1, result_status::sat, true, "L_(dade)_x.cnf.wd",
         "c name x.cnf \nc vars 3\ns SATISFIABLE\nv 101\n"},
        {"optimum", "x.cnf", 17, result_status::optimum, false, "L_(dade)_x.cnf@optim=17.wd",
         "c name x.cnf \nc optimum 17\nc vars 3\ns OPTIMUM_FOUND\nv 1 -2 3 0\n"},
        {"optimum zero", "x.cnf", 0, result_status::optimum, false, "L_(dade)_x.cnf@optim=0.wd",
         "c name x.cnf \nc optimum 0\nc vars 3\ns OPTIMUM_FOUND\nv 1 -2 3 0\n"},
        // The cost of a model that is not proved optimal (a run stopped or cut short) is a bound.
        {"bound of a stopped run", "x.cnf", 1640, result_status::sat, false, "L_(dade)_x.cnf.wd",
         "c name x.cnf \nc bound 1640\nc vars 3\ns SATISFIABLE\nv 1 -2 3 0\n"},
        {"bound zero", "x.cnf", 0, result_status::sat, true, "L_(dade)_x.cnf.wd",
         "c name x.cnf \nc bound 0\nc vars 3\ns SATISFIABLE\nv 101\n"},
        {"empty input", "", -1, result_status::sat, false, "L_(dade)_.wd",
         "c name  \nc vars 3\ns SATISFIABLE\nv 1 -2 3 0\n"},
        {"folders and dots", "../a/x.cnf", -1, result_status::sat, false, "L_(dade)_x.cnf.wd",
         "c name ../a/x.cnf \nc vars 3\ns SATISFIABLE\nv 1 -2 3 0\n"},
        {"dots alone", "a/..", -1, result_status::sat, false, "L_(dade)_.wd",
         "c name a/.. \nc vars 3\ns SATISFIABLE\nv 1 -2 3 0\n"},
        {"control characters", "x\ny.cnf", -1, result_status::sat, false, "L_(dade)_x_y.cnf.wd",
         "c name x_y.cnf \nc vars 3\ns SATISFIABLE\nv 1 -2 3 0\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        // Removing the folder makes print create it again for each case and leaves no file of the
        // previous case to be found.
        std::filesystem::remove_all(dir_ / "logs");
        std::filesystem::remove_all(dir_ / "a");
        witness_data w = make_record({1, -2, 3}, 3);
        w.input_file_name = r.input;
        w.algorithm_name = "dade";
        w.optimum_value = r.optimum;
        w.set_res_status(r.status);
        w.set_binary_format(r.binary);
        w.set_file_output(true);
        lines.clear();
        EXPECT_TRUE(w.print(sink()));
        const std::string file = path("logs/" + r.file);
        EXPECT_EQ(read_file(file), r.content);
        std::vector<std::string> present;
        // The search covers all of dir_ and not only logs: an input such as ../a/x.cnf, if its
        // folders were followed from logs, would put the file into dir_/a, and it would show up
        // here.
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) {
            if (e.is_regular_file()) present.push_back(e.path().string());
        }
        EXPECT_EQ(present, std::vector<std::string>{file});
        const std::string form = r.binary ? "in binary format[0101]" : "as indices(-1 2 -3 4)";
        // The log flag is off, so the message about the saved file is the only line the sink gets:
        // it does not depend on that flag.
        EXPECT_EQ(lines, std::vector<std::string>{"Witness file successfully saved " + form + ": <" + file + ">"});
    }

    // The empty model of an answer over zero variables is written as well.
    std::filesystem::remove_all(dir_ / "logs");
    // No literals and a count of 0, but with a status of sat: the status is what makes this an
    // answer worth a file.
    witness_data none = make_record({}, 0);
    none.input_file_name = "e.cnf";
    none.algorithm_name = "dade";
    none.set_res_status(result_status::sat);
    none.set_file_output(true);
    EXPECT_TRUE(none.print(sink()));
    EXPECT_EQ(read_file(path("logs/L_(dade)_e.cnf.wd")), "c name e.cnf \nc vars 0\ns SATISFIABLE\nv 0\n");
}

TEST_F(witness_data_env, file_failures_keep_the_answer_lines) {
    witness_data w = make_record({1, -2, 3}, 3);
    w.algorithm_name = "dade";
    w.input_file_name = "x.cnf";
    w.set_log_output(true);
    w.set_file_output(true);
    start_capture();
    // No log file has been set in this test, so there is nothing to build a witness file name
    // from.
    EXPECT_FALSE(w.print(sink()));
    std::string log = stop_capture();
    // The warning of the missing name, then the line that ends the run with 101.
    const size_t empty_name = log.find("{WARNG}|[core] Log file name is empty! Unable to create file name for witness.");
    EXPECT_NE(empty_name, std::string::npos) << log;
    EXPECT_GT(log.find("{ERROR}|[core] {dade} Witness file was not written: the run ends with 101."), empty_name) << log;
    // The count line, the status line and the values: the answer is handed out in full even though
    // the file failed.
    EXPECT_EQ(lines.size(), 3u);
    // Each failure is noted once for the engine, which ends its run with 101.
    EXPECT_TRUE(w.take_file_unwritten());
    EXPECT_FALSE(w.take_file_unwritten());

    // A folder in the way of the witness file: it cannot be opened.
    ASSERT_TRUE(root_->log_manager()->set_log_file(path("ok/L")));
    std::filesystem::remove_all(dir_ / "ok");
    std::filesystem::create_directories(dir_ / "ok");
    // A folder with exactly the name of the witness file makes opening it for writing fail
    // whatever rights the user has, which a read-only folder would not do for a privileged user.
    std::filesystem::create_directory(dir_ / "ok" / "L_(dade)_x.cnf.wd");
    lines.clear();
    start_capture();
    EXPECT_FALSE(w.print(sink()));
    log = stop_capture();
    const size_t open_failed =
        log.find("{WARNG}|[core] {dade} Failed to open witness file <" + path("ok/L_(dade)_x.cnf.wd") + "> for writing");
    EXPECT_NE(open_failed, std::string::npos) << log;
    EXPECT_GT(log.find("{ERROR}|[core] {dade} Witness file <" + path("ok/L_(dade)_x.cnf.wd") +
                       "> was not written: the run ends with 101."),
              open_failed) << log;
    EXPECT_EQ(lines.size(), 3u);
    // Taking the note here also clears it, so the same check after the next failure proves that
    // this failure set it anew.
    EXPECT_TRUE(w.take_file_unwritten());

    // A write that fails (a full disk) is reported and leaves no witness file, whole or partial.
    std::filesystem::remove_all(dir_ / "ok");
    lines.clear();
    start_capture();
    {
        // The captured console is a file as well, written line by line: its lines wait while the
        // limit holds.
        root_->log_manager()->hold_console_output(true);
        // The limit ends with this block, before the console is released; held lines written while
        // it was in force could fail just as the witness file does.
        tvx_test_support::file_size_limit limit(8);
        EXPECT_FALSE(w.print(sink()));
    }
    root_->log_manager()->hold_console_output(false);
    log = stop_capture();
    // Opening succeeds this time and the failure shows only when the file is closed, which is why
    // the message about a failed open must be absent. A check at opening alone would miss this
    // case.
    EXPECT_NE(log.find("Cannot close file <" + path("ok/L_(dade)_x.cnf.wd") + ">"), std::string::npos) << log;
    EXPECT_NE(log.find("{dade} Witness file <" + path("ok/L_(dade)_x.cnf.wd") + "> was not written: the run ends with 101."),
              std::string::npos) << log;
    EXPECT_EQ(log.find("Failed to open witness file"), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "ok"));
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_TRUE(w.take_file_unwritten());
}

TEST(witness_data, record_checks_and_reset) {
    struct row {
        std::vector<int> lits;
        bool valid;
    };
    // A valid record has the literal of variable i + 1 at position i, with either sign. So {1, 3}
    // fails for lack of variable 2, {2} fails at the first position, and both a zero and an empty
    // record are refused.
    const std::vector<row> rows = {{{}, false}, {{1, 3}, false}, {{-1, 2, -3}, true}, {{1, 0}, false}, {{2}, false}};
    for (const row& r : rows) {
        witness_data w = make_record(r.lits, r.lits.size());
        SCOPED_TRACE(testing::PrintToString(r.lits));
        EXPECT_EQ(w.check_witness(), r.valid);
    }

    witness_data w;
    w.add_witness_item(1);
    // Emptiness goes by the variable count and not by the stored literals: with one literal added
    // the record still reads as empty until the count is set to 1.
    EXPECT_EQ(w.get_variable_count(), 0u);
    EXPECT_TRUE(w.is_empty());
    w.variable_count = 1;
    EXPECT_FALSE(w.is_empty());
    w.set_log_output(true);
    w.set_file_output(true);
    w.set_binary_format(true);
    w.set_res_status(result_status::sat);
    w.optimum_value = 4;
    w.input_file_name = "x";
    w.algorithm_name = "dade";
    // Everything set above must return to its default. The optimum goes back to -1 and not to 0,
    // because 0 is a valid cost.
    w.reset_data();
    EXPECT_FALSE(w.get_log_output() || w.get_file_output() || w.get_binary_format());
    EXPECT_EQ(w.get_res_status(), result_status::unknown);
    EXPECT_EQ(w.get_variable_count(), 0u);
    EXPECT_EQ(w.get_optimum_value(), -1);
    EXPECT_TRUE(w.get_witness().empty() && w.get_input_file_name().empty() && w.get_algorithm_name().empty());
}

} // namespace
