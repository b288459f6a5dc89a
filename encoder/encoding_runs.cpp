#include "encoder/encoding_runs.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace zt::enc {

namespace {

struct registry {
    std::mutex mutex;
    std::vector<run_stop_state*> runs;
};

// Never destroyed: an encoding on a daemon thread may end after the static destructors.
registry& runs() {
    static registry* r = new registry();
    return *r;
}

} // namespace

encoding_run::encoding_run() : state_(std::make_shared<run_stop_state>()) {
    registry& r = runs();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.runs.push_back(state_.get());
}

encoding_run::~encoding_run() {
    registry& r = runs();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.runs.erase(std::find(r.runs.begin(), r.runs.end(), state_.get()));
}

void request_encodings_stop() {
    registry& r = runs();
    std::lock_guard<std::mutex> lock(r.mutex);
    for (run_stop_state* state : r.runs) state->request();
}

std::shared_mutex& encoding_services_lock() {
    static std::shared_mutex* lock = new std::shared_mutex();
    return *lock;
}

} // namespace zt::enc
