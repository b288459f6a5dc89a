// HiGHS's readers on malformed files, on the road of vevo.LinearSolver.readModel and run(): the
// inputs the fuzz of that road found (tests/data/highs, the first byte picking the reader) and a
// table of fixed-format MPS texts, each read as the model the text is or refused with a line. Every
// read runs in a child process with a deadline, so that a crash or a hang fails the case alone.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engines/lp/highs_log/tvx_highs_log.h"
#include "lp_test_env.h"
#include "tests/app/app_test_support.h"
#include "tests/lp/highs_read_road.h"

namespace {

using highs_road::reader;

// What a child gave back: its exit status (128 + the signal that ended it, as a shell reports it)
// and the text it wrote.
struct child_result {
    int status = -1;
    std::string text;
};

// Runs work() in a forked child ended by SIGALRM after `seconds`; work's text comes back through a pipe.
child_result in_child(const std::function<std::string()>& work, unsigned seconds) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(seconds);
        const std::string text = work();
        for (size_t done = 0; done < text.size();) {
            const ssize_t n = write(fds[1], text.data() + done, text.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        _exit(0);
    }
    close(fds[1]);
    child_result r;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) r.text.append(buffer, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

// HiGHS's error lines, recorded in the child.
std::string g_errors;
void record_errors(int level, const char*, int, const char* text) {
    if (level == 3) g_errors += std::string(text) + "\n";
}

// The outcome of the road on `text` in a child: statuses, the model's costs and entry count, the
// objective, and HiGHS's error lines after a line "errors:".
child_result road_in_child(const std::string& path, reader r, const std::string& text) {
    return in_child(
        [&] {
            linhg::set_highs_log_sink(&record_errors);
            const highs_road::outcome o = highs_road::read_and_solve_text(path, r, text.data(), text.size());
            std::ostringstream out;
            out << "read " << static_cast<int>(o.read) << " run " << static_cast<int>(o.run) << " model "
                << static_cast<int>(o.model) << " objective " << o.objective << " costs";
            for (const double c : o.costs) out << ' ' << c;
            out << " entries " << o.entries << "\nerrors:\n" << g_errors;
            return out.str();
        },
        20);
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(highs_read_road, the_fuzz_inputs_are_read_or_refused_without_a_fault) {
    app_test::scratch_dir dir;
    const std::string folder = std::string(TVX_TEST_DATA_DIR) + "/highs";
    std::vector<std::string> inputs;
    for (const auto& e : std::filesystem::directory_iterator(folder)) inputs.push_back(e.path().string());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_FALSE(inputs.empty());
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const std::string bytes = read_bytes(input);
        ASSERT_FALSE(bytes.empty());
        const reader r = highs_road::reader_of(static_cast<uint8_t>(bytes[0]));
        const child_result c = road_in_child("t" + highs_road::extension_of(r), r, bytes.substr(1));
        EXPECT_EQ(c.status, 0) << c.text;
        EXPECT_EQ(c.text.rfind("read ", 0), 0u) << c.text;
    }
}

// The seeds and the inputs the fuzz of the EMS, solution, basis and options readers found
// (tests/data/highs_files, the first byte picking the kind): each is read or refused without a
// fault, a refused text leaving the solver as it was; the seeds, files the solver wrote, are read.
TEST(highs_read_road, the_other_files_fuzz_inputs_are_read_or_refused_leaving_the_solver) {
    app_test::scratch_dir dir;
    const std::string folder = std::string(TVX_TEST_DATA_DIR) + "/highs_files";
    std::vector<std::string> inputs;
    for (const auto& e : std::filesystem::directory_iterator(folder)) inputs.push_back(e.path().string());
    std::sort(inputs.begin(), inputs.end());
    ASSERT_GE(inputs.size(), 4u);
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input);
        const std::string bytes = read_bytes(input);
        ASSERT_FALSE(bytes.empty());
        const highs_road::file_kind k = highs_road::file_kind_of(static_cast<uint8_t>(bytes[0]));
        const child_result c = in_child(
            [&] {
                const highs_road::file_outcome o =
                    highs_road::read_file_text("t.ems", k, bytes.data() + 1, bytes.size() - 1);
                return "read " + std::to_string(static_cast<int>(o.read)) + " kept " + std::to_string(o.kept);
            },
            20);
        EXPECT_EQ(c.status, 0) << c.text;
        EXPECT_NE(c.text.find(" kept 1"), std::string::npos) << c.text;
        if (std::filesystem::path(input).filename().string().rfind("seed", 0) == 0) {
            EXPECT_EQ(c.text.rfind("read 0 ", 0), 0u) << c.text;
        }
    }
}

// One fixed-format MPS line: fields at their columns (2, 5, 15, 25, 40, 50), blanks cut at the end.
std::string fixed(const std::string& f1, const std::string& f2, const std::string& f3, const std::string& f4,
                  const std::string& f5 = "", const std::string& f6 = "") {
    auto pad = [](std::string s, size_t n) { return s.size() < n ? s + std::string(n - s.size(), ' ') : s; };
    auto right = [](std::string s, size_t n) { return s.size() < n ? std::string(n - s.size(), ' ') + s : s; };
    std::string line = " " + pad(f1, 2) + " " + pad(f2, 8) + "  " + pad(f3, 8) + "  " + right(f4, 12);
    if (!f5.empty()) line += "   " + pad(f5, 8) + "  " + right(f6, 12);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line + "\n";
}

// min x1 + 2 x2 s.t. LIM1: x1 + x2 <= 4, LIM2: x1 >= lim2, x1 <= 4: optimum lim2 (x1 = lim2),
// or ceil(lim2) with x1 integer. `columns` replaces the COLUMNS section's lines.
std::string fixed_model(const std::string& columns, const std::string& lim2 = "1.0") {
    return "NAME          TINY\nROWS\n N  COST\n L  LIM1\n G  LIM2\nCOLUMNS\n" + columns + "RHS\n" +
           fixed("", "RHS", "LIM1", "4.0", "LIM2", lim2) + "BOUNDS\n" + fixed("UP", "BND", "X1", "4.0") + "ENDATA\n";
}

const std::string c_x1 = fixed("", "X1", "COST", "1.0", "LIM1", "1.0") + fixed("", "X1", "LIM2", "1.0");
const std::string c_x2 = fixed("", "X2", "COST", "2.0", "LIM1", "1.0");

std::string repeated(const std::string& line, int times) {
    std::string s;
    for (int k = 0; k < times; ++k) s += line;
    return s;
}

TEST(highs_read_road, fixed_format_mps_texts_read_as_written_or_refused_with_a_line) {
    app_test::scratch_dir dir;
    const std::string marker_org = fixed("", "M1", "'MARKER'", "", "'INTORG'");
    const std::string marker_end = fixed("", "M2", "'MARKER'", "", "'INTEND'");
    const struct {
        const char* what;
        std::string text;
        const char* expected; // the first line of the child's text
        const char* error;    // a part of HiGHS's error lines, or "" for none
    } table[] = {
        {"the whole model", fixed_model(c_x1 + c_x2), "read 0 run 0 model 7 objective 1 costs 1 2 entries 3", ""},
        {"an empty line in COLUMNS", fixed_model(c_x1 + "\n" + c_x2),
         "read 0 run 0 model 7 objective 1 costs 1 2 entries 3", ""},
        {"a line of blanks in COLUMNS", fixed_model(c_x1 + "      \n" + c_x2),
         "read 0 run 0 model 7 objective 1 costs 1 2 entries 3", ""},
        {"a line of 5000 blanks in COLUMNS", fixed_model(c_x1 + std::string(5000, ' ') + "\n" + c_x2),
         "read 0 run 0 model 7 objective 1 costs 1 2 entries 3", ""},
        {"a comment of 5000 bytes in COLUMNS", fixed_model(c_x1 + "*" + std::string(4999, 'x') + "\n" + c_x2),
         "read 0 run 0 model 7 objective 1 costs 1 2 entries 3", ""},
        // The second pair's row without its value, after a line whose value stands at that place:
        // refused, as the free-format readers refuse an entry without its value.
        {"a second pair without its value", fixed_model(c_x1 + fixed("", "X2", "LIM1", "1.0", "COST")),
         "read -1 run -1 model 0 objective 0 costs entries 0", "line 9: the entry of row <COST> has no value"},
        {"a column entry repeated 100 times", fixed_model(c_x1 + repeated(fixed("", "X1", "LIM2", "1.0"), 99) + c_x2),
         "read -1 run -1 model 0 objective 0 costs entries 0", "the column <X1> has a second entry in row <LIM2>"},
        {"a cost given twice", fixed_model(c_x1 + c_x2 + fixed("", "X2", "COST", "3.0")),
         "read -1 run -1 model 0 objective 0 costs entries 0", "the column <X2> has a second entry in row <COST>"},
        // Integer markers: x1 integer makes the optimum 1 for x1 >= 0.5.
        {"integer markers", fixed_model(marker_org + c_x1 + marker_end + c_x2, "0.5"),
         "read 0 run 0 model 7 objective 1 costs 1 2 entries 3", ""},
        // A marker whose words are no marker's, as the free-format readers refuse them.
        {"a marker with a letter after 'MARKER'",
         fixed_model(fixed("", "M1", "'MARKER'Z", "", "'INTORG'") + c_x1 + marker_end + c_x2, "0.5"),
         "read -1 run -1 model 0 objective 0 costs entries 0", "is none of INTORG, INTEND"},
        {"a marker without its second field", fixed_model(fixed("", "M1", "'MARKER'", "") + c_x1 + c_x2, "0.5"),
         "read -1 run -1 model 0 objective 0 costs entries 0", "the marker <> is none of INTORG, INTEND"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        const child_result c = road_in_child("t.mps", reader::mps_fixed, t.text);
        EXPECT_EQ(c.status, 0) << c.text;
        if (c.status != 0) continue;
        EXPECT_EQ(c.text.substr(0, c.text.find('\n')), t.expected) << c.text;
        const std::string errors = c.text.substr(c.text.find("errors:\n") + 8);
        if (*t.error == '\0') EXPECT_EQ(errors, "");
        else EXPECT_NE(errors.find(t.error), std::string::npos) << errors;
    }
}

// LP texts whose sections end at the end of the tokens: refused without reading past them (a
// second End after text, an objective's bracket left open in the last section).
TEST(highs_read_road, lp_texts_whose_last_section_runs_to_the_end_are_refused_inside_the_tokens) {
    app_test::scratch_dir dir;
    for (const char* text :
         {"End\n5y\nEnd", "End\n5y\nEnd\n", "End\nx\nEnd\nEnd", "End\nMinimize\n obj: [ x ^ 2",
          "End\nMinimize\n obj: [ x ^ 2 ]", "End\nMinimize\n obj: [ x * y ] /"}) {
        SCOPED_TRACE(text);
        const child_result c = road_in_child("t.lp", reader::lp, text);
        EXPECT_EQ(c.status, 0) << c.text;
        EXPECT_EQ(c.text.rfind("read -1 ", 0), 0u) << c.text;
    }
    // The valid neighbour: one End, after the sections.
    const child_result c =
        road_in_child("t.lp", reader::lp, "Minimize\n obj: x\nSubject To\n c: x >= 1\nEnd\n");
    EXPECT_EQ(c.text.substr(0, c.text.find(" costs")), "read 0 run 0 model 7 objective 1") << c.text;
}

// Objective coefficients of 2^63 and more are no integers the MIP's integrality check can scale;
// the MIP is solved all the same: min c x + y, x + y >= 1, x and y binary, optimum 1 (y = 1).
TEST(highs_read_road, integer_objective_coefficients_past_64_bits_solve) {
    app_test::scratch_dir dir;
    for (const char* c : {"9223372036854775807", "4e18", "1e19"}) {
        SCOPED_TRACE(c);
        const std::string lp = std::string("Minimize\n obj: ") + c + " x + y\nSubject To\n c1: x + y >= 1\n"
                                                                   "Binaries\n x\n y\nEnd\n";
        const child_result r = road_in_child("t.lp", reader::lp, lp);
        EXPECT_EQ(r.status, 0) << r.text;
        EXPECT_EQ(r.text.substr(0, r.text.find(" costs")), "read 0 run 0 model 7 objective 1") << r.text;
    }
}

} // namespace
