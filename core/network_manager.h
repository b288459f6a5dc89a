#pragma once
// Network manager service (placeholder until sockets land).
namespace zt::net {
class i_network_manager {
public:
    virtual ~i_network_manager() = default;
    virtual bool init() = 0;
    virtual void clear() = 0;
};
class network_manager : public i_network_manager {
public:
    bool init() override { return true; }
    void clear() override {}
};
} // namespace zt::net
