#pragma once
// The two SAT oracles of the MaxSAT engine.
#include <cstdint>

namespace omsat {

enum class solver_unit_type : int32_t { dade = 0, vaza = 1 };

// "dade", "vaza"; the empty text for any other value.
inline const char* unit_name(solver_unit_type unit) {
    switch (unit) {
    case solver_unit_type::dade: return "dade";
    case solver_unit_type::vaza: return "vaza";
    }
    return "";
}

} // namespace omsat
