// Moves per second of the local MIP search on the generated families.
#include <chrono>
#include <cstdio>

#include "../../tests/localmip/lm_test_model.h"
#include "core/i_application.h"
#include "core/root.h"
#include "engines/lp/localmip/lm_engine.h"
#include "lm_instances.h"

namespace {

// Supplies the application name that the global root asks for through the i_application interface.
class bench_app : public zt::i_application {
public:
    const std::string& get_app_name() const override { return name_; }

private:
    std::string name_ = "localmip_bench";
};

// Columns are copied in their order, one entry each in vars and cost, because the rows refer to
// columns by position: in assign_60x8, task 2 on agent 3 is column 2 * 8 + 3 = 19 here too.
void to_model(const lm_bench::instance& in, lm_test::model& m) {
    std::vector<lm_test::var_def> vars;
    std::vector<double> cost;
    for (const lm_bench::column& c : in.columns) {
        const zt::lmip::var_type t = c.type == lm_bench::col_type::binary    ? zt::lmip::var_type::binary
                                     : c.type == lm_bench::col_type::integer ? zt::lmip::var_type::integer
                                                                             : zt::lmip::var_type::real;
        vars.push_back({t, c.lower, c.upper});
        cost.push_back(c.cost);
    }
    std::vector<lm_test::row_def> rows;
    for (const lm_bench::row& r : in.rows) rows.push_back({r.cols, r.coeffs, r.rhs});
    lm_test::build(m, vars, rows, cost);
}

} // namespace

// Returns 0 even when a search finds nothing; that shows only as "no" in the table.
int main() {
    // Declared before root, so it is destroyed after the root that was given its address.
    bench_app app;
    auto root = zt::global_root::create_instance(&app); // the log manager the search writes to
    (void)root;
    std::printf("%-28s %10s %12s %10s %14s\n", "instance", "found", "objective", "seconds", "moves/s");
    for (const lm_bench::instance& in : lm_bench::default_set()) {
        // A new model for each instance; e is given pointers into it, so it must outlive e.
        lm_test::model m;
        to_model(in, m);
        m.settings.relative_cutoff = 2.0;
        m.settings.absolute_cutoff = 5.0;
        zt::lmip::local_mip e(&m.cons, &m.vars, &m.settings);
        // The clock starts after the model and the search object are built, so seconds covers
        // LocalSearch alone.
        const auto t0 = std::chrono::steady_clock::now();
        const bool found = e.LocalSearch(2823, -std::numeric_limits<double>::infinity());
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        // Sums the five step counters: 50000 steps in 2 s print as 25000 moves/s.
        const double moves = double(e.liftStep + e.tightStepUnsat + e.tightStepSat + e.flipStep + e.randomStep);
        // An objective of 0.00 beside "no" is a placeholder.
        std::printf("%-28s %10s %12.2f %10.3f %14.0f\n", in.name.c_str(), found ? "yes" : "no",
                    found ? e.get_obj_value() : 0.0, secs, moves / secs);
    }
    return 0;
}
