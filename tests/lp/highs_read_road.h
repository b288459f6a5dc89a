// The road of vevo.LinearSolver's readModel and run() in C++, shared by the libFuzzer target of
// HiGHS's readers and the test that runs the inputs it found: a text read by HiGHS's LP reader, its
// free-format MPS reader (which hands a file with blanks in its names to the fixed-format reader)
// or its fixed-format MPS reader, then a short solve of a model read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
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

// Reads the file `path` (named with the reader's extension) and solves a model read for at most
// about a second: one thread, an iteration and a node limit, so that no input runs long. HiGHS's
// output is on, so that its lines are formatted (they reach the installed log sink, or none).
inline outcome read_and_solve(const std::string& path, reader r) {
    Highs h;
    h.setOptionValue("threads", 1);
    h.setOptionValue("time_limit", 1.0);
    h.setOptionValue("simplex_iteration_limit", 2000);
    h.setOptionValue("ipm_iteration_limit", 200);
    h.setOptionValue("mip_max_nodes", 50);
    if (r == reader::mps_fixed) h.setOptionValue("mps_parser_type_free", false);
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

// Writes `size` bytes at `text` to `path` and reads them as above.
inline outcome read_and_solve_text(const std::string& path, reader r, const char* text, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text, static_cast<std::streamsize>(size));
    return read_and_solve(path, r);
}

} // namespace highs_road
