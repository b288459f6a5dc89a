#pragma once
// The KELD engine: takes the manager's LP storage or reads the input LP file through the model file
// readers, loads the model into its simplex solver front, verifies and writes its result section.
// It holds a parallel MIP controller that it never drives, and it never calls the front's solve, so
// its status is 0 (UNKNOWN) or 101 (ERROR). Runs on the frame's thread; starts no thread.
#include <memory>

#include "app/algorithm_general.h"
#include "engines/lp/keld/simplex_solver.h"
#include "engines/lp/pmip/pm_controller.h"
#include "engines/lp/readers/lp_parser_system.h"

namespace zt::keld {

class keld_algorithm_impl : public zt::algorithm_general {
public:
    keld_algorithm_impl();
    ~keld_algorithm_impl() override;

    bool init_memory() override;
    bool init() override;
    int app_main() override;
    void destroy() override;
    const char* get_full_name() const override;
    const char* get_lib_version() const override;
    const char* get_copyright() const override;

    bool parse_input();
    static const char* get_name() { return "KELD"; }

    const std::shared_ptr<simplex_solver>& get_simplex_solver() const noexcept { return simplex_solver_; }
    const std::shared_ptr<pmip::pm_controller>& get_pmip_controller() const noexcept { return pmip_; }

private:
    std::shared_ptr<lp_parser_system> parser_system_;
    std::shared_ptr<pmip::pm_controller> pmip_;
    std::shared_ptr<simplex_solver> simplex_solver_;
};

} // namespace zt::keld
