#pragma once
// The root worker: runs HiGHS's MIP solver on the whole input model once.
#include "engines/lp/pmip/base_worker.h"

namespace zt::keld::pmip {

class root_worker : public base_worker {
public:
    bool init(unsigned id, pm_scheduler* scheduler) override;
    void run() override;
    bool have_incumbent() const override;
    double get_incumbent() const override;

    bool is_unknown();
    bool is_end();
    double get_final_obj() const;
    const zt::lp::lp_solution& get_final_solution() const;
    int get_model_status() const;
    void print_result();
};

} // namespace zt::keld::pmip
