#pragma once
// What the DADE solver takes from its surroundings: the process-wide "global_timer", the
// process's peak memory and the duration texts.
#include "engines/dade/stop_watch.h"

#include <cstdint>
#include <memory>

namespace dade {

// The dispatcher's timer named "global_timer"; empty when there is none.
std::shared_ptr<global_timer_t> find_global_timer();
// Peak resident memory of the process in bytes, 0 when unknown.
uint64_t peak_memory_bytes();

} // namespace dade
