#pragma once
// The only front of the parallel MIP: an engine hands it the run limits and a model as an LP
// storage, runs it and reads the best solution back. Runs on the engine's thread.
#include <memory>

#include "engines/lp/pmip/pmip_records.h"
#include "model/lp_model.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"

namespace zt::keld::pmip {

class pm_scheduler;

class pm_controller {
public:
    pm_controller();
    ~pm_controller();
    bool init(const work_limits& limits);
    void verify_limits(work_limits& limits);
    bool create_model(std::shared_ptr<zt::lp::lp_storage>& storage);
    int optimize();
    const zt::lp::lp_solution& get_best_solution() const;
    std::shared_ptr<zt::lp::lp_model> get_input_model() const;

private:
    std::shared_ptr<pm_scheduler> scheduler_;
};

} // namespace zt::keld::pmip
