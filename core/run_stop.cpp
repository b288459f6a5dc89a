/*
 * Decides whether a run must stop by comparing a process-wide request counter with the count noted
 * when the run started, or by the run's own flag. Scopes and bindings set thread-local pointers to
 * the current run on entry and put the former ones back on exit, so they must end on the same
 * thread, in reverse order of opening. Polling reads those pointers and relaxed atomics without a
 * lock.
 */
#include "core/run_stop.h"

namespace zt {

namespace {
// Counts the process-wide requests; a run is stopped by those made after it started.
std::atomic<uint64_t> s_requests{0};
static_assert(std::atomic<uint64_t>::is_always_lock_free, "the stop request is made from signal handlers");

// The run the thread works for, and the share of it its scope or binding holds.
thread_local const run_stop_state* t_current = nullptr;
thread_local const std::shared_ptr<const run_stop_state>* t_current_share = nullptr;

// The request count at the innermost origin mark of the thread (none: the largest count).
constexpr uint64_t c_no_origin = UINT64_MAX;
thread_local uint64_t t_origin = c_no_origin;
} // namespace

run_stop_state::run_stop_state() noexcept : generation_at_start_(s_requests.load(std::memory_order_relaxed)) {}

void run_stop_state::restart() noexcept {
    starts_.fetch_add(1, std::memory_order_relaxed);
    generation_at_start_.store(s_requests.load(std::memory_order_relaxed), std::memory_order_relaxed);
}

bool run_stop_state::stop_requested() const noexcept {
    // A run started at count 4 ignores the four earlier requests and stops once the counter reads
    // 5.
    return requested_.load(std::memory_order_relaxed) ||
           s_requests.load(std::memory_order_relaxed) > generation_at_start_.load(std::memory_order_relaxed);
}

run_stop_state::request_marks run_stop_state::marks() const noexcept {
    return request_marks{own_requests_.load(std::memory_order_relaxed), s_requests.load(std::memory_order_relaxed)};
}

bool run_stop_state::requested_since(const request_marks& since) const noexcept {
    return own_requests_.load(std::memory_order_relaxed) > since.own ||
           s_requests.load(std::memory_order_relaxed) > since.process_wide;
}

run_stop_scope::run_stop_scope(counting from) : run_stop_scope(std::make_shared<run_stop_state>()) {
    // With a start of 0, any process-wide request ever made stops the run.
    if (from == counting::from_process_start) state_->generation_at_start_.store(0, std::memory_order_relaxed);
}

run_stop_scope::run_stop_scope(run_stop_handle state)
    : state_(std::move(state)), shared_(state_), previous_(t_current), previous_share_(t_current_share) {
    state_->restart();
    // Lowers the start to the origin mark: marked at 2, with a request before this scope opened at
    // 3, the run starts at 2 and counts as stopped. Without a mark t_origin is the largest count
    // and changes nothing.
    if (t_origin < state_->generation_at_start_.load(std::memory_order_relaxed))
        state_->generation_at_start_.store(t_origin, std::memory_order_relaxed);
    if (previous_ != nullptr && previous_ != state_.get()) {
        const uint64_t outer_start = previous_->generation_at_start_.load(std::memory_order_relaxed);
        if (outer_start < state_->generation_at_start_.load(std::memory_order_relaxed))
            state_->generation_at_start_.store(outer_start, std::memory_order_relaxed);
        // The outer run's own request is a flag in its state, not part of the process-wide count,
        // so it is copied over here; lowering the start would not carry it.
        if (previous_->requested_.load(std::memory_order_relaxed)) state_->request();
    }
    t_current = state_.get();
    t_current_share = &shared_;
}

run_stop_scope::~run_stop_scope() {
    t_current = previous_;
    t_current_share = previous_share_;
}

run_stop_origin::run_stop_origin() noexcept : previous_(t_origin) {
    t_origin = s_requests.load(std::memory_order_relaxed);
}

run_stop_origin::~run_stop_origin() {
    t_origin = previous_;
}

run_stop_binding::run_stop_binding(std::shared_ptr<const run_stop_state> state) noexcept
    : state_(std::move(state)), previous_(t_current), previous_share_(t_current_share) {
    t_current = state_.get();
    t_current_share = &state_;
}

run_stop_binding::~run_stop_binding() {
    t_current = previous_;
    t_current_share = previous_share_;
}

std::shared_ptr<const run_stop_state> current_run_stop() {
    // Returns a share of its own, so a thread that takes it keeps the state alive after the scope
    // has ended.
    return t_current_share != nullptr ? *t_current_share : nullptr;
}

void request_run_stop() noexcept {
    s_requests.fetch_add(1, std::memory_order_relaxed);
}

bool run_stop_requested() noexcept {
    const run_stop_state* s = t_current;
    return s != nullptr && s->stop_requested();
}

uint64_t process_stop_requests() noexcept {
    return s_requests.load(std::memory_order_relaxed);
}

} // namespace zt
