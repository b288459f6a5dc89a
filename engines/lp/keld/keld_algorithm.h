#pragma once
// The KELD engine handle. It registers the keld. parameter table; the engine itself is not in
// this build, so when enabled its run logs that and reports the error status.
#include "app/algorithm_base.h"

namespace zt::keld {

class keld_algorithm : public zt::algorithm_base {
public:
    keld_algorithm();
    bool is_enabled() const override;
    static bool is_enable();
    static const char* get_name() { return "KELD"; }
};

} // namespace zt::keld
