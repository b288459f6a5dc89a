#pragma once
// The KELD engine handle (engine type 4): owns the engine implementation and registers the keld.
// parameter table when the frame creates it.
#include <memory>

#include "app/algorithm_base.h"

namespace zt::keld {

class keld_algorithm_impl;

class keld_algorithm : public zt::algorithm_base {
public:
    keld_algorithm();
    bool is_enabled() const override;
    static bool is_enable();
    static const char* get_name() { return "KELD"; }
    std::shared_ptr<keld_algorithm_impl> get_impl() const;
};

} // namespace zt::keld
