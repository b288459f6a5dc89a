/*
 * Implements named stop-watch timers and named message queues. A handler registered for a queue
 * puts a unit into the receivers; starting reception gives each unit a thread that polls it until
 * the finishing flag is raised. Outgoing text goes through the senders, filled by the first send
 * or by an explicit create. Handlers must be registered before reception of all queues starts,
 * because threads are made just for the units present then.
 */
#include "core/dispatcher.h"

#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/base_random.h"
#include "core/base_time.h"
#include "core/message_queue_unit.h"
#include "core/runtime_support.h"
#include "core/static_string.h"
#include "core/thread_manager.h"

namespace zt::events {

// Begins again from zero: time measured earlier is dropped, while limit keeps its value.
void timer::start() {
    start_time = stop_time = get_system_time();
    elapsed_time = 0;
    running = true;
}

void timer::stop() { stop_now(); }

void timer::stop_now() const {
    // Without this test a second stop would add the span since start_time again. Started at 1000
    // and stopped at 4000, elapsed_time is 3000 and stays so after another stop.
    if (!running) return;
    const uint64_t now = get_system_time();
    running = false;
    stop_time = now;
    elapsed_time += now - start_time;
}

// A stopped timer reports false even when it ran past its limit. With stop_when_reached set, true
// is therefore returned once per start, and the caller must act on it then.
bool timer::cutoff_check(bool stop_when_reached) const {
    if (limit == 0 || !running) return false;
    // With start_time 1000, elapsed_time 0 and limit 5000, a clock of 5999 gives 4999 and is not
    // yet there; 6000 gives 5000 and is.
    if (get_system_time() + elapsed_time - start_time < limit) return false;
    if (stop_when_reached) stop_now();
    return true;
}

const char* timer::get_flex(uint64_t microseconds) {
    const double us = static_cast<double>(microseconds);
    const double ms = us / 1000.0;
    const double s = ms / 1000.0;
    const double min = s / 60.0;
    // The tests are strict and run from the largest unit down: 90000000 is 1.5 minutes, so it
    // prints as "90.000 (sec)", and exactly 1000 still prints as "1000.000 (mks)".
    if (min > 3.0) return ssb("%.3f (%s)", min, "min").c_str();
    if (s > 1.0) return ssb("%.3f (%s)", s, "sec").c_str();
    if (ms > 1.0) return ssb("%.3f (%s)", ms, "ms").c_str();
    return ssb("%.3f (%s)", us, "mks").c_str();
}

using unit_map = std::unordered_map<std::string, std::shared_ptr<message_queue_unit>>;

class dispatcher_impl {
public:
    ~dispatcher_impl() {
        finish_outgoing_messages();
        finish_receiving_messages();
    }

    std::string generate_reply_queue(size_t length) {
        static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";
        std::string name;
        name.reserve(length);
        // The alphabet has 62 characters, so 61 is the last usable index; index 62 is the
        // terminating null. Change the bound along with the alphabet.
        for (size_t i = 0; i < length; ++i) name.push_back(alphabet[random.pick_int(0, 61)]);
        return name;
    }

    void finish_receiving_messages() {
        // The exchange lets just the first caller wait and clear, so stop followed by the
        // destructor does the work once. The flag must be raised before the waits, since the
        // receiving loops end on it; it is never lowered again.
        if (finishing.exchange(true)) return;
        if (threads::i_thread_manager* tm = root_thread_manager())
            for (const std::string& name : receiving_threads) tm->waiting_thread_end(name, false);
        // Cleared after the waits, because each receiving thread looks its unit up in receivers.
        receiving_threads.clear();
        receivers.clear();
    }

    void finish_outgoing_messages() { senders.clear(); }

    unit_map receivers;
    unit_map senders;
    std::unordered_map<std::string, std::shared_ptr<timer>> timers;
    std::vector<std::string> receiving_threads;
    std::atomic<bool> finishing{false};
    std::mutex mutex;
    random_generator random;
    std::mutex timer_mutex;   // timers may be looked up by engines running on worker threads
};

dispatcher::dispatcher() : impl_(std::make_shared<dispatcher_impl>()) {}

dispatcher::~dispatcher() = default;

bool dispatcher::set_message_handler(const std::string& queue, std::function<bool(const char*)> handler,
                                     bool open_only, uint64_t max_message_size, uint64_t max_queue_count) {
    auto unit = std::make_shared<message_queue_unit>(queue);
    unit->set_max_queue_count(max_queue_count);
    const bool ok = open_only ? unit->open_only(handler) : unit->create_and_open(handler);
    if (!ok) return false;
    // Reached after a successful open, so a failure leaves an earlier unit of that name in place,
    // while success replaces it.
    impl_->receivers[queue] = unit;
    log_core(logs::level_type::info, "set_message_handler", __LINE__, [&] {
        return ssb("      IMS queue : <%s>. Message handler for this IMS queue set.   Max message size: <%zd>, "
                   "max queue count: <%zd>", queue, max_message_size, max_queue_count).c_str();
    });
    return true;
}

bool dispatcher::test_received_queue(const std::string& queue) {
    message_queue_unit unit(queue);
    return unit.check_only();
}

bool dispatcher::send_message(const std::string& queue, const std::string& text, bool create) {
    std::shared_ptr<message_queue_unit> unit;
    auto it = impl_->senders.find(queue);
    if (it != impl_->senders.end()) {
        if (!it->second) {
            log_core(logs::level_type::error, "send_message", __LINE__, [&] {
                return ssb("Cannot send message to queue: <%s>. Error getting queue.", queue).c_str();
            });
            return false;
        }
        unit = it->second;
    } else {
        unit = std::make_shared<message_queue_unit>(queue);
        // With create false the unit is remembered without create() being called. When create()
        // fails, the unit still serves this one send but is not remembered, so the next send
        // builds a new one.
        if (!create || unit->create()) {
            std::lock_guard<std::mutex> guard(impl_->mutex);
            impl_->senders[queue] = unit;
        }
    }
    bool result;
    {
        std::lock_guard<std::mutex> guard(impl_->mutex);
        result = unit->send(text, 5);
    }
    // Forgetting the unit makes the next send start with a fresh one; the result of this send is
    // returned unchanged.
    if (unit->is_reset_needed()) delete_queue(queue);
    return result;
}

// Blocks the calling thread until finishing is raised. False means that no unit with a handler is
// registered; an ended loop returns true.
bool dispatcher::start_receiving_messages(const std::string& queue) {
    auto it = impl_->receivers.find(queue);
    if (it == impl_->receivers.end() || !it->second || !it->second->has_handler()) return false;
    // This shared pointer keeps the unit alive for the whole loop, even if its map entry is
    // replaced.
    const std::shared_ptr<message_queue_unit> unit = it->second;
    while (!impl_->finishing.load()) {
        unit->receive_and_call(5);
        sleep_interrupted(0, 2'000'000);
    }
    return true;
}

// Returns true even when there is no thread manager or a thread could not be created, so the
// result does not prove that anything is being received.
bool dispatcher::start_receiving_all_messages() {
    threads::i_thread_manager* tm = root_thread_manager();
    if (!tm) return true;
    for (const auto& [queue, unit] : impl_->receivers) {
        const std::string thread_name = "dispatcher_" + queue;
        const std::string queue_name = queue;
        auto work = threads::create_work_function([this, queue_name] { start_receiving_messages(queue_name); });
        // Only created threads are recorded, as finish_receiving_messages waits for them by name:
        // queue "jobs" is waited for as "dispatcher_jobs".
        if (tm->create_thread(thread_name, true, std::move(work))) impl_->receiving_threads.push_back(thread_name);
    }
    return true;
}

bool dispatcher::create_queue(const std::string& queue) {
    std::lock_guard<std::mutex> guard(impl_->mutex);
    auto unit = std::make_shared<message_queue_unit>(queue);
    if (!unit->create()) return false;
    impl_->senders[queue] = unit;
    return true;
}

// Affects the sending side alone; a receiver registered under the same name stays.
bool dispatcher::delete_queue(const std::string& queue) { return impl_->senders.erase(queue) > 0; }

void dispatcher::stop() {
    impl_->finish_outgoing_messages();
    impl_->finish_receiving_messages();
}

bool dispatcher::request_reply(const std::string&, const std::string&, uint64_t, std::string& reply) {
    message_queue_unit unit(impl_->generate_reply_queue(20));
    return unit.create() && !reply.empty();
}

std::shared_ptr<timer> dispatcher::create_timer(const std::string& name) {
    // One lock spans the lookup and the insertion, so two threads asking for the same new name get
    // one timer. Resetting an existing timer also clears its limit, which must then be set again.
    std::lock_guard<std::mutex> guard(impl_->timer_mutex);
    auto it = impl_->timers.find(name);
    if (it != impl_->timers.end()) {
        log_core(logs::level_type::info, "create_timer", __LINE__,
                 [&] { return ssb("Such timer <%s> already exists.", name).c_str(); });
        *it->second = timer();
        return it->second;
    }
    auto t = std::make_shared<timer>();
    impl_->timers.emplace(name, t);
    return t;
}

// Holders keep their timer object; a later create_timer with this name makes a separate one.
bool dispatcher::delete_timer(const std::string& name) {
    std::lock_guard<std::mutex> guard(impl_->timer_mutex);
    return impl_->timers.erase(name) > 0;
}

std::shared_ptr<timer> dispatcher::find_timer(const std::string& name) {
    std::lock_guard<std::mutex> guard(impl_->timer_mutex);
    auto it = impl_->timers.find(name);
    return it != impl_->timers.end() ? it->second : std::shared_ptr<timer>();
}

} // namespace zt::events
