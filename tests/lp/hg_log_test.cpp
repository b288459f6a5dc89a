// HiGHS log routing into the system log: levels, the trailing newline, gates and start lines.
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/highs_log/tvx_highs_log.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "lp_test_env.h"

namespace {

// Sends lines through HiGHS's logging functions and checks what reaches the system's log sink: the
// level, the function name, the source line and the text. The fixture installs record() as the
// sink, so each routed line lands in g_lines, and puts the system sink back after the test. The
// sink is shared state and constructing a vevo_wrapper replaces it, so a test that builds one has
// to install record() again. The last test leaves the fixture out and reads the real log output.
struct routed {
    int level;
    std::string function;
    int line;
    std::string text;
};

std::vector<routed> g_lines;

void record(int level, const char* function, int line, const char* text) {
    g_lines.push_back({level, function, line, text});
}

// Records what the routing functions hand on; restores the system sink afterwards.
class recording : public testing::Test {
protected:
    void SetUp() override {
        g_lines.clear();
        linhg::set_highs_log_sink(&record);
    }
    void TearDown() override { linhg::route_highs_log(); }
    Highs highs;
    // Returns a reference into the solver's own options, so a setOptionValue call takes effect on
    // the next logged line.
    const HighsLogOptions& log() { return highs.getOptions().log_options; }
};

TEST_F(recording, log_types_pick_level_and_routing_function) {
    struct row {
        HighsLogType type;
        int level;
        const char* function;
        int line;
    };
    for (const row& r : {row{HighsLogType::kInfo, 6, "log_i", 33}, row{HighsLogType::kWarning, 4, "log_w", 27},
                         row{HighsLogType::kError, 3, "log_e", 21}}) {
        g_lines.clear();
        highsLogUser(log(), r.type, "abc\n");
        ASSERT_EQ(g_lines.size(), 1u);
        EXPECT_EQ(g_lines[0].level, r.level);
        EXPECT_EQ(g_lines[0].function, r.function);
        EXPECT_EQ(g_lines[0].line, r.line);
        EXPECT_EQ(g_lines[0].text, "abc"); // no type prefix, one newline dropped
    }
    g_lines.clear();
    // HiGHS numbers its log types 1 to 5, so 0 and 6 lie just outside on either side.
    highsLogUser(log(), static_cast<HighsLogType>(0), "x");
    highsLogUser(log(), static_cast<HighsLogType>(6), "x");
    // Level 3 opens the developer gate as far as verbose lines, so the silence expected below
    // comes from the types and not from the gate.
    highs.setOptionValue("log_dev_level", 3);
    highsLogDev(log(), HighsLogType::kDetailed, "x");
    highsLogDev(log(), HighsLogType::kVerbose, "x");
    EXPECT_TRUE(g_lines.empty());
}

TEST_F(recording, trailing_newlines_and_long_texts) {
    highsLogUser(log(), HighsLogType::kInfo, "abc\n\n");
    highsLogUser(log(), HighsLogType::kInfo, "\n");
    highsLogUser(log(), HighsLogType::kInfo, "%s", "");
    const std::string long_text(5000, 'y');
    highsLogUser(log(), HighsLogType::kInfo, "%s\n", long_text.c_str());
    // Four calls give four lines: an empty text still counts as one, and the 5000 characters are
    // cut to 2047 rather than split over several lines.
    ASSERT_EQ(g_lines.size(), 4u);
    EXPECT_EQ(g_lines[0].text, "abc\n");
    EXPECT_EQ(g_lines[1].text, "");
    EXPECT_EQ(g_lines[2].text, "");
    EXPECT_EQ(g_lines[3].text, std::string(2047, 'y'));
}

TEST_F(recording, gates_of_user_and_developer_lines) {
    highs.setOptionValue("output_flag", false);
    highsLogUser(log(), HighsLogType::kInfo, "off");
    // Output goes back on before the console is switched off, so each gate is tested alone.
    highs.setOptionValue("output_flag", true);
    highs.setOptionValue("log_to_console", false);
    highsLogUser(log(), HighsLogType::kInfo, "no console, no file");
    highs.setOptionValue("log_to_console", true);
    EXPECT_TRUE(g_lines.empty());

    highsLogDev(log(), HighsLogType::kInfo, "dev at 0");
    EXPECT_TRUE(g_lines.empty());
    highs.setOptionValue("log_dev_level", 1);
    highsLogDev(log(), HighsLogType::kInfo, "dev at 1");
    highsLogDev(log(), HighsLogType::kWarning, "dev warning");
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0].level, 6);
    EXPECT_EQ(g_lines[1].level, 4);
}

TEST_F(recording, a_user_log_callback_receives_nothing) {
    int calls = 0;
    highs.setLogCallback([](HighsLogType, const char*, void* data) { ++*static_cast<int*>(data); }, &calls);
    // Drops whatever setting the callback may have logged, so the count below covers the one line
    // sent next.
    g_lines.clear();
    highsLogUser(log(), HighsLogType::kInfo, "line");
    EXPECT_EQ(calls, 0);
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0].text, "line");
}

TEST_F(recording, pdlp_routing_with_c_linkage) {
    log_i(static_cast<const char*>("info"));
    log_w(static_cast<const char*>("warn"));
    log_e(static_cast<const char*>("err"));
    log_d(static_cast<const char*>("Solving with cuPDLP-C"));
    log_d(std::string("debug"));
    tvx_pdlp_log(7, "dropped %d", 1);
    tvx_pdlp_log(4, "Warning: variable %d is free.\n", 3);
    // Of the seven calls four arrive: both log_d calls and the level 7 line are dropped, which
    // puts the level 4 warning at index 3.
    ASSERT_EQ(g_lines.size(), 4u);
    EXPECT_EQ(g_lines[0].function, "log_i");
    EXPECT_EQ(g_lines[0].line, 22);
    EXPECT_EQ(g_lines[1].line, 17);
    EXPECT_EQ(g_lines[2].line, 12);
    EXPECT_EQ(g_lines[3].text, "Warning: variable 3 is free.");
    EXPECT_EQ(g_lines[3].level, 4);
}

// The start line: once per solver object, at the first operation with output on, with its name.
HighsModel tiny_model() {
    HighsModel m;
    m.lp_.num_col_ = 1;
    m.lp_.num_row_ = 0;
    m.lp_.col_cost_ = {1.0};
    m.lp_.col_lower_ = {0.0};
    m.lp_.col_upper_ = {1.0};
    m.lp_.a_matrix_.start_ = {0, 0};
    return m;
}

TEST_F(recording, start_line_once_per_object_with_its_name) {
    const std::string line = "         action : Linear H-solver <VEVO> has started";
    highs.passModel(tiny_model());
    highs.passModel(tiny_model());
    highs.addRow(-kHighsInf, 1.0, 0, nullptr, nullptr);
    int starts = 0;
    for (const routed& r : g_lines) starts += r.text == line;
    EXPECT_EQ(starts, 1);

    g_lines.clear();
    linhg::vevo_wrapper w;
    linhg::set_highs_log_sink(&record); // the wrapper installed the system sink
    w.set_solver_name("NODE_7");
    // An operation with output off must not use up the start line: passModel stays silent here,
    // and the later addRow still brings it.
    w.get_solver()->setOptionValue("output_flag", false);
    w.get_solver()->passModel(tiny_model());
    EXPECT_TRUE(g_lines.empty());
    w.get_solver()->setOptionValue("output_flag", true);
    w.get_solver()->addRow(-kHighsInf, 1.0, 0, nullptr, nullptr);
    ASSERT_FALSE(g_lines.empty());
    EXPECT_EQ(g_lines[0].text, "         action : Linear H-solver <NODE_7> has started");
}

TEST(hg_log_system, lines_reach_the_log_manager_under_vevo) {
    lp_test::env env;
    // Installs the system sink itself, so the test does not depend on a fixture test having run
    // before it.
    linhg::route_highs_log();
    Highs highs;
    const std::string out = env.lines([&] {
        highsLogUser(highs.getOptions().log_options, HighsLogType::kWarning, "careful %d\n", 5);
    });
    EXPECT_NE(out.find("[vevo] careful 5"), std::string::npos) << out;
    EXPECT_NE(out.find("WARN"), std::string::npos) << out;
}

} // namespace
