#include "encoder/encoding_runs.h"

#include <pthread.h>

#include <algorithm>
#include <new>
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
    const auto it = std::find(r.runs.begin(), r.runs.end(), state_.get());
    if (it != r.runs.end()) r.runs.erase(it);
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

std::mutex& encoding_pipeline_lock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
}

namespace {

// No other thread is inside the registry while the process forks.
void hold_registry() {
    runs().mutex.lock();
}

void release_registry() {
    runs().mutex.unlock();
}

// In a forked child: the encodings of the parent's threads, which held these, do not exist there.
// The registry's own lock is held by the thread that forked, the child's one thread: given back.
void forget_parent_encodings() {
    registry& r = runs();
    r.mutex.unlock();
    r.runs.clear();
    new (&encoding_services_lock()) std::shared_mutex();
    new (&encoding_pipeline_lock()) std::mutex();
}

// Installed when the library is loaded, before any encoding.
const bool s_fork_handler = pthread_atfork(&hold_registry, &release_registry, &forget_parent_encodings) == 0;

} // namespace

} // namespace zt::enc
