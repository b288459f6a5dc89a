/*
 * Prepares the search algorithms for a run. Each init first runs the shared MaxSAT::init, then
 * reads its own parameters or resets its own counters and weight level, and reports success.
 */
#include "engines/zavi/algorithms.h"

#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"

namespace omsat {

bool WBO::init() {
    MaxSAT::init();
    // WBO::search may still reset this mode to 0, so init has to come before the search.
    weightMode = static_cast<int32_t>(param_int(zavi_param::wbo_weight_strategy, 2));
    symmetryLimit = static_cast<int32_t>(param_int(zavi_param::wbo_symmetry_limit, 500000));
    symmetryOn = param_bool(zavi_param::wbo_symmetry, true);
    softsInSolver = 0;
    return true;
}

bool LinearSU::init() {
    MaxSAT::init();
    pbSelector = static_cast<int32_t>(param_int(zavi_param::pb_encoding, 1));
    bmoEnabled = param_bool(zavi_param::linear_search_bmo, true);
    // Without an encoder the choice stays in pbSelector alone.
    if (encoder) encoder->pb_encoding = pbSelector;
    return true;
}

bool OLL::init() {
    MaxSAT::init();
    currentWeight = 1;
    return true;
}

bool OLL_ITER::init() {
    MaxSAT::init();
    currentWeight = 1;
    reconstructModels = param_bool(zavi_param::preprocess_reconstruct, false);
    pendingCores = 0;
    removedLits = 0;
    hardenedCount = 0;
    activeLits.clear();
    return true;
}

} // namespace omsat
