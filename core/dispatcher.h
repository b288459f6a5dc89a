#pragma once
// Dispatcher service (placeholder until timers and message queues land).
namespace zt::events {
class i_dispatcher {
public:
    virtual ~i_dispatcher() = default;
    virtual void stop() = 0;
};
class dispatcher : public i_dispatcher {
public:
    void stop() override {}
};
} // namespace zt::events
