#pragma once
// Engine types (the engine registry's key, in run order) and the result status of an engine run.
#include <cstdint>

namespace zt {

// Registry order is this order; types 0..3 answer with a witness, 4..6 with an LP solution.
enum class algorithm_type : std::uint8_t {
    vaza = 0,
    dade = 1,
    rure = 2,
    zavi = 3,
    keld = 4,
    vevo = 5,
    scip = 6,
};

// 0 is "no result"; among non-zero values a smaller one is a better result.
enum class result_status : std::uint8_t {
    unknown = 0,
    sat = 10,
    unsat = 20,
    unsat_core = 21,
    optimum = 30,
    error = 101,
    timeout = 102,
    abort = 103,
};

// Long status word written in answer lines and witness output; "wrong_status" for any other value.
inline const char* result_status_to_string(result_status status) noexcept {
    switch (status) {
    case result_status::unknown: return "UNKNOWN";
    case result_status::sat: return "SATISFIABLE";
    case result_status::unsat: return "UNSATISFIABLE";
    case result_status::unsat_core: return "UNSATISFIABLE_CORE";
    case result_status::optimum: return "OPTIMUM_FOUND";
    case result_status::error: return "ERROR";
    case result_status::timeout: return "TIMEOUT";
    case result_status::abort: return "ABORT";
    }
    return "wrong_status";
}

// Short status word used in engine log lines; "wrong_status" for any other value.
inline const char* result_status_to_short_string(result_status status) noexcept {
    switch (status) {
    case result_status::unknown: return "UNKNOWN";
    case result_status::sat: return "SAT";
    case result_status::unsat: return "UNSAT";
    case result_status::unsat_core: return "UNSAT_CORE";
    case result_status::optimum: return "OPTIMUM";
    case result_status::error: return "ERROR";
    case result_status::timeout: return "TIMEOUT";
    case result_status::abort: return "ABORT";
    }
    return "wrong_status";
}

} // namespace zt
