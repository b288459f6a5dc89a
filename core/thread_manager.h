#pragma once
// Thread manager service (placeholder until named threads and the pool land).
namespace zt::threads {
class i_thread_manager {
public:
    virtual ~i_thread_manager() = default;
    virtual bool init() = 0;
    virtual void destroy() = 0;
};
class thread_manager : public i_thread_manager {
public:
    bool init() override { return true; }
    void destroy() override {}
};
} // namespace zt::threads
