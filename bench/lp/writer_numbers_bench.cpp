// Write time of the model writers on numbers that need 17 significant digits to read back: a model
// of N columns (10^6 by default), each with a cost, an upper bound and one entry in one of N/1000
// rows, every value a random double that no text of 16 digits holds. Times HiGHS's MPS and LP
// writers (writeModel), the system's MPS and LP writers (save_data_to_file), and cbc's MPS writer
// (its read and export of HiGHS's MPS file, less its read alone) when cbc is on the PATH; each
// file is checked to read back the first column's cost exactly.
// Usage: writer_numbers_bench [columns]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "../bench_process.h"
#include "Highs.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"

namespace {

// A double in [1, 2) that needs 17 significant digits: "%.16g" of it reads back as another.
double seventeen_digits(std::mt19937_64& rng) {
    char text[40];
    for (;;) {
        const double v = 1.0 + static_cast<double>(rng() >> 11) * 0x1p-53;
        std::snprintf(text, sizeof text, "%.16g", v);
        if (std::strtod(text, nullptr) != v) return v;
    }
}

std::shared_ptr<zt::lp::lp_storage> model_of(size_t columns) {
    std::mt19937_64 rng(7);
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("numbers");
    const size_t rows = std::max<size_t>(1, columns / 1000);
    s->get_col_infos().reserve(columns);
    for (size_t j = 0; j < columns; ++j)
        s->get_col_infos().emplace_back(zt::lp::name_t("x" + std::to_string(j)), 0.0, 10 * seventeen_digits(rng),
                                        zt::lp::c_unknown_var_block, zt::lp::var_type::floating);
    for (size_t i = 0; i < rows; ++i)
        s->get_row_infos().emplace_back(zt::lp::name_t("r" + std::to_string(i)), zt::lp::ineq_type::unknown,
                                        -zt::lp::c_infinity, 100 * seventeen_digits(rng));
    s->create_ineq_type_by_borders();
    for (size_t j = 0; j < columns; ++j) s->add_cell(j % rows, j, seventeen_digits(rng));
    for (size_t j = 0; j < columns; ++j) s->add_objective_item(j, seventeen_digits(rng));
    s->update_objective_size(columns);
    s->validate_data();
    return s;
}

double seconds(const std::function<bool()>& write, bool& ok) {
    const auto start = std::chrono::steady_clock::now();
    ok = write() && ok;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Whether HiGHS reads the file back with the first column's cost as written.
bool reads_back(const std::string& file, double cost) {
    Highs h;
    h.setOptionValue("output_flag", false);
    if (h.readModel(file) == HighsStatus::kError) return false;
    const HighsLp& lp = h.getLp();
    for (HighsInt j = 0; j < lp.num_col_; ++j)
        if (lp.col_names_[j] == "x0") return lp.col_cost_[j] == cost;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const size_t columns = argc > 1 ? static_cast<size_t>(std::strtoull(argv[1], nullptr, 10)) : 1000000;
    zt::global_root root(nullptr);
    root.init();
    root.log_manager()->enable_console_output(false);
    root.log_manager()->enable_file_output(false);
    const auto s = model_of(columns);
    const double cost = s->get_objective()[0];
    HighsModel model;
    if (!linhg::hg_zt_converter().read_hg_model_from_lp_storage(*s, model)) return 1;
    Highs h;
    h.setOptionValue("output_flag", false);
    h.passModel(model);
    std::printf("%zu columns, %zu rows, every value of 17 digits\n", columns, s->get_row_count());
    bool all = true;
    const auto report = [&](const char* writer, const std::string& file, double t, bool ok) {
        ok = ok && reads_back(file, cost);
        all = all && ok;
        std::printf("%-28s %7.3f s  %s\n", writer, t, ok ? "reads back" : "FAILED");
    };
    for (const char* file : {"bench_h.mps", "bench_h.lp"}) {
        bool ok = true;
        const double t = seconds([&] { return h.writeModel(file) == HighsStatus::kOk; }, ok);
        report(std::string("HiGHS's writer, ").append(file + 7).c_str(), file, t, ok);
    }
    {
        zt::keld::mps_parser w;
        w.set_storage(s);
        bool ok = true;
        const double t = seconds([&] { return w.save_data_to_file("bench_s.mps"); }, ok);
        report("system's writer, .mps", "bench_s.mps", t, ok);
    }
    {
        zt::keld::ibm_lp_parser w;
        w.set_storage(s);
        bool ok = true;
        // The LP writer decorates the name it is given and records the file in the storage.
        const double t = seconds([&] { return w.save_data_to_file("bench_s"); }, ok);
        report("system's writer, .lp", s->get_file_name(), t, ok);
    }
    if (bench::have_program("cbc")) {
        bool ok = true;
        // The least of two runs each, so that a load elsewhere does not make the difference negative.
        const auto least = [&](const char* command) {
            const auto run = [command] { return bench::run_process(command).status == 0; };
            return std::min(seconds(run, ok), seconds(run, ok));
        };
        const double read = least("cbc bench_h.mps -presolve off -quit");
        const double both = least("cbc bench_h.mps -presolve off -export bench_c.mps -quit");
        // cbc writes its numbers rounded, and compressed when its build has zlib: a reference, not read
        // back exactly.
        const bool compressed = std::ifstream("bench_c.mps.gz").good();
        ok = ok && (compressed || std::ifstream("bench_c.mps").good());
        std::printf("%-28s %7.3f s  (read and export %.3f s, read %.3f s; rounded%s)%s\n", "cbc's MPS writer",
                    both - read, both, read, compressed ? ", gzip" : "", ok ? "" : "  FAILED");
    }
    for (const char* file : {"bench_h.mps", "bench_h.lp", "bench_s.mps", "bench_c.mps", "bench_c.mps.gz"}) std::remove(file);
    std::remove(s->get_file_name().c_str());
    return all ? 0 : 1;
}
