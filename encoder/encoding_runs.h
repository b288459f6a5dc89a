#pragma once
// The encodings going on in the process (formula_encoder::generate_cnf), as the manager sees them:
// its init waits for them, since they read the parameters and the log that init sets up, and its
// stop and deletion ask them to stop, so neither waits for an encoding to its end. Thread-safe.
#include <mutex>
#include <shared_mutex>

#include "core/run_stop.h"

namespace zt::enc {

// The stop state of one encoding, registered for its life: a request made from its construction on
// reaches it. The thread that encodes opens a run_stop_scope on state(); the pool tasks it queues
// read the request through it.
class encoding_run {
public:
    encoding_run();
    ~encoding_run();
    encoding_run(const encoding_run&) = delete;
    encoding_run& operator=(const encoding_run&) = delete;
    const run_stop_handle& state() const noexcept { return state_; }

private:
    run_stop_handle state_;
};

// Asks every encoding registered now to stop.
void request_encodings_stop();

// Held shared by an encoding while it works on the services, exclusively by the manager's init,
// which writes what an encoding reads.
std::shared_mutex& encoding_services_lock();

// Held by an encoding for its stages: the shared pool has one controlling thread.
std::mutex& encoding_pipeline_lock();

// A forked child has none of the parent's encodings: when it is made, the locks and the registry
// above start afresh there.

} // namespace zt::enc
