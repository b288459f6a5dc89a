#pragma once
// The dispatcher service: named stop-watch timers shared between engines, and named message queues
// (which never obtain a queue in this system, so no message leaves or enters the process).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zt::events {

// A stop-watch on the process clock (microseconds) with an optional cut-off; a plain value type,
// used by one thread at a time. `limit` 0 means no cut-off.
struct timer {
    void start();
    void stop();
    // True once the running timer has measured at least `limit`; optionally stops it then.
    // Usable on a const timer: the fields are mutable.
    bool cutoff_check(bool stop_when_reached) const;
    // A duration as readable text, "%.3f (unit)" with unit min, sec, ms or mks. The text lives in a
    // rotating message slot of the dispatcher's source file: copy it when keeping it.
    static const char* get_flex(uint64_t microseconds);

    mutable uint64_t start_time = 0;
    mutable uint64_t stop_time = 0;
    mutable uint64_t elapsed_time = 0;
    mutable uint64_t limit = 0;
    mutable bool running = false;

private:
    void stop_now() const;
};

class i_dispatcher {
public:
    virtual ~i_dispatcher() = default;
    virtual bool set_message_handler(const std::string& queue, std::function<bool(const char*)> handler,
                                     bool open_only, uint64_t max_message_size, uint64_t max_queue_count) = 0;
    virtual bool test_received_queue(const std::string& queue) = 0;
    virtual bool send_message(const std::string& queue, const std::string& text, bool create) = 0;
    virtual bool start_receiving_messages(const std::string& queue) = 0;
    virtual bool start_receiving_all_messages() = 0;
    virtual bool create_queue(const std::string& queue) = 0;
    virtual bool delete_queue(const std::string& queue) = 0;
    virtual void stop() = 0;
    virtual bool request_reply(const std::string& queue, const std::string& text, uint64_t timeout,
                               std::string& reply) = 0;
    // A second create of the same name resets that same timer object for every holder.
    virtual std::shared_ptr<timer> create_timer(const std::string& name) = 0;
    virtual bool delete_timer(const std::string& name) = 0;
    virtual std::shared_ptr<timer> find_timer(const std::string& name) = 0;
};

class dispatcher_impl;

// The timer registry is guarded by a mutex of its own (a timer object belongs to one thread at a
// time); every send is serialised by the queue mutex; the queue maps are used from one thread.
class dispatcher : public i_dispatcher {
public:
    dispatcher();
    ~dispatcher() override;

    bool set_message_handler(const std::string& queue, std::function<bool(const char*)> handler, bool open_only,
                             uint64_t max_message_size, uint64_t max_queue_count) override;
    bool test_received_queue(const std::string& queue) override;
    bool send_message(const std::string& queue, const std::string& text, bool create) override;
    bool start_receiving_messages(const std::string& queue) override;
    bool start_receiving_all_messages() override;
    bool create_queue(const std::string& queue) override;
    bool delete_queue(const std::string& queue) override;
    void stop() override;
    bool request_reply(const std::string& queue, const std::string& text, uint64_t timeout,
                       std::string& reply) override;
    std::shared_ptr<timer> create_timer(const std::string& name) override;
    bool delete_timer(const std::string& name) override;
    std::shared_ptr<timer> find_timer(const std::string& name) override;

private:
    std::shared_ptr<dispatcher_impl> impl_;
};

} // namespace zt::events
