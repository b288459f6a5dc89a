// The roads of vevo.LinearSolver's readModel and run(), readSolution, readBasis and readOptions in
// C++, shared by the libFuzzer targets of HiGHS's readers and the test that runs the inputs they
// found: a text read by HiGHS's LP reader, its free-format MPS reader (which hands a file with
// blanks in its names to the fixed-format reader), its fixed-format MPS reader or its EMS reader,
// then a short solve of a model read; or a solution, basis or options text read into a solver,
// which keeps what it held when the text is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/vevo_wrapper.h"

namespace highs_road {

enum class reader : uint8_t { lp, mps_free, mps_fixed };

struct outcome {
    HighsStatus read = HighsStatus::kError;
    HighsStatus run = HighsStatus::kError;  // kError also when nothing was solved
    HighsModelStatus model = HighsModelStatus::kNotset;
    double objective = 0.0;
    std::vector<double> costs;  // of the model read
    HighsInt entries = 0;       // its matrix entries
};

// The fuzz input's layout: the first byte picks the reader, the rest is the text.
inline reader reader_of(uint8_t first) { return static_cast<reader>(first % 3); }

inline std::string extension_of(reader r) { return r == reader::lp ? ".lp" : ".mps"; }

// One thread, an iteration and a node limit, so that no solve of a fuzz input runs long.
inline void limit_solve(Highs& h) {
    h.setOptionValue("threads", 1);
    h.setOptionValue("time_limit", 1.0);
    h.setOptionValue("simplex_iteration_limit", 2000);
    h.setOptionValue("ipm_iteration_limit", 200);
    h.setOptionValue("mip_max_nodes", 50);
}

// Reads the model file `path` into `h` and solves a model read, with h's options.
inline outcome read_and_solve_with(Highs& h, const std::string& path) {
    outcome o;
    o.read = linhg::read_model_file(h, path);
    if (o.read == HighsStatus::kError) return o;
    o.costs = h.getLp().col_cost_;
    o.entries = h.getLp().a_matrix_.numNz();
    o.run = h.run();
    o.model = h.getModelStatus();
    o.objective = h.getInfo().objective_function_value;
    return o;
}

// Reads the file `path` (named with the reader's extension) and solves a model read for at most
// about a second (limit_solve). HiGHS's output is on, so that its lines are formatted (they reach
// the installed log sink, or none).
inline outcome read_and_solve(const std::string& path, reader r) {
    Highs h;
    limit_solve(h);
    if (r == reader::mps_fixed) h.setOptionValue("mps_parser_type_free", false);
    return read_and_solve_with(h, path);
}

// Writes `size` bytes at `text` to `path` and reads them as above.
inline outcome read_and_solve_text(const std::string& path, reader r, const char* text, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text, static_cast<std::streamsize>(size));
    return read_and_solve(path, r);
}

// The other files of the LP side: an EMS model (read and solved as above), a solution, a basis
// or an options file (read into a solver).
enum class file_kind : uint8_t { ems, solution, basis, options };

// The fuzz input's layout: the first byte picks the kind ('0' to '3' in the seeds), the rest is
// the text.
inline file_kind file_kind_of(uint8_t first) { return static_cast<file_kind>(first % 4); }

inline std::string extension_of(file_kind k) {
    static const char* const extensions[] = {".ems", ".sol", ".bas", ".opt"};
    return extensions[static_cast<int>(k)];
}

// Every option's value, as a text to compare.
inline std::string option_values(const HighsOptions& options) {
    std::ostringstream out;
    for (const OptionRecord* record : options.records) {
        out << record->name << '=';
        switch (record->type) {
        case HighsOptionType::kBool:
            out << *static_cast<const OptionRecordBool*>(record)->value;
            break;
        case HighsOptionType::kInt:
            out << *static_cast<const OptionRecordInt*>(record)->value;
            break;
        case HighsOptionType::kDouble:
            out << *static_cast<const OptionRecordDouble*>(record)->value;
            break;
        default:
            out << *static_cast<const OptionRecordString*>(record)->value;
        }
        out << '\n';
    }
    return out.str();
}

// min -x - y, x + 2y <= 4, 3x + y <= 6, solved: x = 1.6, y = 1.2, a basis of both columns.
inline void solve_small_lp(Highs& h) {
    h.setOptionValue("output_flag", true);
    h.setOptionValue("threads", 1);
    const double inf = kHighsInf;
    const std::vector<double> cost{-1, -1}, lower{0, 0}, upper{inf, inf}, row_lower{-inf, -inf},
        row_upper{4, 6};
    const std::vector<HighsInt> start{0, 2}, index{0, 1, 0, 1};
    const std::vector<double> value{1, 3, 2, 1};
    h.passModel(2, 2, 4, static_cast<HighsInt>(MatrixFormat::kColwise),
                static_cast<HighsInt>(ObjSense::kMinimize), 0.0, cost.data(), lower.data(), upper.data(),
                row_lower.data(), row_upper.data(), start.data(), index.data(), value.data());
    h.run();
}

struct file_outcome {
    HighsStatus read = HighsStatus::kError;
    bool kept = true; // a refused text left the solver's solution, basis or options as they were
    outcome model;    // of an EMS model
};

// Reads the file `path` (named with the kind's extension) as its kind.
inline file_outcome read_file(const std::string& path, file_kind k) {
    file_outcome o;
    Highs h;
    if (k == file_kind::ems) {
        limit_solve(h);
        o.model = read_and_solve_with(h, path);
        o.read = o.model.read;
        return o;
    }
    if (k == file_kind::options) {
        const std::string before = option_values(h.getOptions());
        o.read = h.readOptions(path);
        o.kept = o.read != HighsStatus::kError || option_values(h.getOptions()) == before;
        return o;
    }
    solve_small_lp(h);
    const HighsSolution solution = h.getSolution();
    const HighsBasis basis = h.getBasis();
    o.read = k == file_kind::solution ? h.readSolution(path, kSolutionStyleRaw) : h.readBasis(path);
    o.kept =
        o.read != HighsStatus::kError ||
        (h.getSolution().col_value == solution.col_value && h.getSolution().row_dual == solution.row_dual &&
         h.getBasis().col_status == basis.col_status && h.getBasis().row_status == basis.row_status);
    return o;
}

// Writes `size` bytes at `text` to `path` and reads them as above.
inline file_outcome read_file_text(const std::string& path, file_kind k, const char* text, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text, static_cast<std::streamsize>(size));
    return read_file(path, k);
}

} // namespace highs_road
