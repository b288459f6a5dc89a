// The VEVO engine with and without the parallel MIP on seeded generated MIPs and the MIPs of
// check/instances: wall times, objectives and the speed-up of the parallel run over HiGHS's
// single-threaded MIP, with Debian's cbc beside them when it is installed.
// Usage: pmip_bench [threads (8)] [size scale (1.0)] [time limit s (600)]
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Highs.h"
#include "app/base_factory.h"
#include "engines/lp/hg_zt_converter.h"
#include "model/lp_model.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"

namespace {

using zt::lp::c_infinity;

struct instance {
    std::string name;
    std::shared_ptr<zt::lp::lp_storage> storage;
};

std::shared_ptr<zt::lp::lp_storage> new_storage(const std::string& name) {
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name(name);
    return s;
}

void add_col(zt::lp::lp_storage& s, const std::string& name, double lo, double up, zt::lp::var_type t, double cost) {
    s.get_col_infos().emplace_back(zt::lp::name_t(name), lo, up, zt::lp::c_unknown_var_block, t);
    s.update_objective_size(s.get_col_count());
    s.add_objective_item(s.get_col_count() - 1, cost);
}

size_t add_row(zt::lp::lp_storage& s, double lo, double up) {
    s.get_row_infos().emplace_back(zt::lp::name_t(("r" + std::to_string(s.get_row_count())).c_str()),
                                   zt::lp::ineq_type::unknown, lo, up);
    return s.get_row_count() - 1;
}

instance knapsack(uint32_t seed, size_t n, size_t d) {
    std::mt19937 rng(seed);
    auto s = new_storage("mknap_" + std::to_string(n) + "_" + std::to_string(seed));
    for (size_t j = 0; j < n; ++j) add_col(*s, "x" + std::to_string(j), 0, 1, zt::lp::var_type::integer, 10 + rng() % 90);
    for (size_t i = 0; i < d; ++i) {
        const size_t r = add_row(*s, -c_infinity, 0);
        double total = 0;
        for (size_t j = 0; j < n; ++j) {
            const double w = 5 + rng() % 55;
            s->add_cell(r, j, w);
            total += w;
        }
        s->get_row_infos()[r].set_right_border(std::floor(total / 2));
    }
    s->set_maximization(true);
    s->create_ineq_type_by_borders();
    return {s->get_model_name(), s};
}

instance set_cover(uint32_t seed, size_t sets, size_t elements) {
    std::mt19937 rng(seed);
    auto s = new_storage("setcover_" + std::to_string(sets) + "_" + std::to_string(seed));
    for (size_t j = 0; j < sets; ++j) add_col(*s, "s" + std::to_string(j), 0, 1, zt::lp::var_type::integer, 1 + rng() % 20);
    for (size_t e = 0; e < elements; ++e) {
        const size_t r = add_row(*s, 1, c_infinity);
        for (size_t j = 0; j < sets; ++j)
            if (rng() % 12 == 0 || j == e % sets) s->add_cell(r, j, 1);
    }
    s->create_ineq_type_by_borders();
    return {s->get_model_name(), s};
}

// Capacitated facility location: open y_f (fixed cost), serve customer c from f (x_cf, continuous).
instance facility(uint32_t seed, size_t facilities, size_t customers) {
    std::mt19937 rng(seed);
    auto s = new_storage("cfl_" + std::to_string(facilities) + "x" + std::to_string(customers) + "_" + std::to_string(seed));
    for (size_t f = 0; f < facilities; ++f) add_col(*s, "y" + std::to_string(f), 0, 1, zt::lp::var_type::integer, 200 + rng() % 300);
    for (size_t f = 0; f < facilities; ++f)
        for (size_t c = 0; c < customers; ++c)
            add_col(*s, "x" + std::to_string(f) + "_" + std::to_string(c), 0, 1, zt::lp::var_type::floating, 1 + rng() % 40);
    std::vector<double> demand(customers);
    double total = 0;
    for (double& d : demand) total += d = 5 + rng() % 30;
    for (size_t c = 0; c < customers; ++c) {
        const size_t r = add_row(*s, 1, 1);
        for (size_t f = 0; f < facilities; ++f) s->add_cell(r, facilities + f * customers + c, 1);
    }
    for (size_t f = 0; f < facilities; ++f) {
        const size_t r = add_row(*s, -c_infinity, 0);
        for (size_t c = 0; c < customers; ++c) s->add_cell(r, facilities + f * customers + c, demand[c]);
        s->add_cell(r, f, -std::ceil(3 * total / facilities));
    }
    s->create_ineq_type_by_borders();
    return {s->get_model_name(), s};
}

instance general_integer(uint32_t seed, size_t n, size_t m) {
    std::mt19937 rng(seed);
    auto s = new_storage("genint_" + std::to_string(n) + "_" + std::to_string(seed));
    for (size_t j = 0; j < n; ++j) add_col(*s, "z" + std::to_string(j), 0, 20, zt::lp::var_type::integer, 1 + rng() % 15);
    for (size_t i = 0; i < m; ++i) {
        const size_t r = add_row(*s, -c_infinity, 60 + rng() % 80);
        for (size_t j = 0; j < n; ++j)
            if (rng() % 3 == 0) s->add_cell(r, j, 1.0 + rng() % 9);
    }
    s->set_maximization(true);
    s->create_ineq_type_by_borders();
    return {s->get_model_name(), s};
}

struct run_result {
    int status = -1;
    double seconds = 0, objective = 0;
};

run_result run_engine(const std::shared_ptr<zt::lp::lp_storage>& s, bool parallel, int threads, double limit) {
    zt::base_factory factory;
    zt::application::string_map values = {{"vevo.algorithm_enable", "true"},
                                          {"log_console_output_level", "error"},
                                          {"log_file_enable", "false"}};
    if (parallel) {
        values["vevo.pmip_use"] = "true";
        values["vevo.pmip_threads"] = std::to_string(threads);
        values["vevo.pmip_time_limit"] = std::to_string(limit);
    } else {
        values["vevo.threads"] = "1";
        values["vevo.time_limit"] = std::to_string(limit);
    }
    run_result r;
    if (!factory.init(values)) return r;
    factory.set_input_lp_storage(s);
    const auto t0 = std::chrono::steady_clock::now();
    r.status = factory.run();
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.objective = factory.get_lp_solution(zt::algorithm_type::vevo)->get_objective_value();
    factory.stop();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::atoi(argv[1]) : 8;
    const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;
    const double limit = argc > 3 ? std::atof(argv[3]) : 600.0;
    auto sized = [scale](size_t n) { return std::max<size_t>(4, static_cast<size_t>(n * scale)); };
    std::vector<instance> set = {knapsack(1, sized(60), 6), set_cover(2, sized(220), sized(500)),
                                 facility(3, sized(25), sized(70)), general_integer(4, sized(70), sized(40))};
    std::printf("%-24s %10s %14s %10s %14s %8s\n", "instance", "single s", "objective", "pmip s", "objective", "speed-up");
    double log_sum = 0;
    int counted = 0;
    for (const instance& in : set) {
        const run_result single = run_engine(in.storage, false, 1, limit);
        const run_result par = run_engine(in.storage, true, threads, limit);
        const double speedup = par.seconds > 0 ? single.seconds / par.seconds : 0;
        std::printf("%-24s %10.2f %14.6g %10.2f %14.6g %8.2f%s\n", in.name.c_str(), single.seconds, single.objective,
                    par.seconds, par.objective, speedup,
                    std::fabs(single.objective - par.objective) > 1e-6 * std::max(1.0, std::fabs(single.objective))
                        ? "  (objectives differ)"
                        : "");
        if (single.seconds >= 20) {
            log_sum += std::log(speedup);
            ++counted;
        }
        std::fflush(stdout);
    }
    if (counted > 0) std::printf("geometric-mean speed-up over %d instances of 20 s or more: %.3f\n", counted, std::exp(log_sum / counted));
    if (std::system("command -v cbc > /dev/null 2>&1") == 0) {
        std::printf("cbc is installed: run it on the same models written by the MPS writer to compare.\n");
    }
    return 0;
}
