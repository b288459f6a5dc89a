// The model writers' time: each LP writer takes time linear in the model, within a few times the
// MPS writer's of its library (60 000 columns, 20 000 rows of 6 terms each). A benchmark, run on
// demand (build/bench/lp_writer_speed_bench), never beside the tests: it fails when a ratio is past
// its bound.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "Highs.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "tests/lp/reader_test_support.h"

namespace {

using zt::lp::c_infinity;
using zt::lp::var_type;

std::shared_ptr<zt::lp::lp_storage> large_model(size_t columns) {
    std::mt19937 rng(1);
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("large");
    for (size_t j = 0; j < columns; ++j)
        s->get_col_infos().emplace_back(zt::lp::name_t("x" + std::to_string(j)), 0, 10, zt::lp::c_unknown_var_block,
                                        var_type::floating);
    for (size_t i = 0; i < columns / 3; ++i)
        s->get_row_infos().emplace_back(zt::lp::name_t("r" + std::to_string(i)), zt::lp::ineq_type::unknown,
                                        -c_infinity, 100);
    s->create_ineq_type_by_borders();
    for (size_t i = 0; i < columns / 3; ++i) {
        std::set<size_t> terms;
        while (terms.size() < 6) terms.insert(rng() % columns);
        for (const size_t j : terms) s->add_cell(i, j, static_cast<double>(1 + (i + j) % 7));
    }
    for (size_t j = 0; j < columns; ++j) s->add_objective_item(j, 1);
    s->update_objective_size(columns);
    s->validate_data();
    return s;
}

// The least of three timed calls, in seconds.
double seconds(const std::function<void()>& write) {
    double best = 1e9;
    for (int k = 0; k < 3; ++k) {
        const auto start = std::chrono::steady_clock::now();
        write();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

TEST(lp_writer_speed, lp_writers_within_a_few_times_the_mps_writers) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const auto s = large_model(60000);
    const auto system_writes = [&](zt::keld::lp_parser_base& w, const char* path) {
        return [&, path] {
            env.lines([&] {
                w.set_storage(s);
                ASSERT_TRUE(w.save_data_to_file(path));
            });
        };
    };
    zt::keld::ibm_lp_parser lp;
    zt::keld::mps_parser mps;
    const double system_lp = seconds(system_writes(lp, "s"));
    const double system_mps = seconds(system_writes(mps, "s.mps"));
    HighsModel model;
    ASSERT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(*s, model));
    Highs h;
    h.setOptionValue("output_flag", false);
    h.passModel(model);
    const auto highs_writes = [&](const char* path) {
        return [&, path] { ASSERT_NE(h.writeModel(path), HighsStatus::kError); };
    };
    const double highs_lp = seconds(highs_writes("h.lp"));
    const double highs_mps = seconds(highs_writes("h.mps"));
    // Quadratic, HiGHS's LP writer took 8 s here against 0.1 s for its MPS writer.
    std::printf("LP writers against MPS writers: the system's %.3f s against %.3f s, HiGHS's %.3f s against %.3f s\n",
                system_lp, system_mps, highs_lp, highs_mps);
    EXPECT_LE(system_lp, 5 * system_mps + 0.2) << system_lp << " s against " << system_mps << " s";
    EXPECT_LE(highs_lp, 5 * highs_mps + 0.2) << highs_lp << " s against " << highs_mps << " s";
}

} // namespace
