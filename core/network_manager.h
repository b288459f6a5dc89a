#pragma once
// The socket service: opens, closes and reopens sockets described by a socket_info, sends and
// receives on them, waits for readiness and runs the ICMP echo test. The address lookup resolves
// no host name, so open_socket always fails and no socket is opened by the service itself; sending
// and receiving serve any socket_info that holds an open descriptor and an address.
// Holds no lock and no per-socket state; each socket_info belongs to one user at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/icmp.h"
#include "core/socket_info.h"
#include "core/static_string.h"

namespace zt::net {

class i_network_manager {
public:
    virtual bool init() = 0;
    virtual void clear() = 0;
    virtual bool open_socket(socket_info& info) = 0;
    virtual bool close_socket(socket_info& info) = 0;
    virtual bool reopen_socket(socket_info& info) = 0;
    virtual bool send_data(const socket_info& info, const std::string& data) = 0;
    virtual bool send_data(const socket_info& info, const static_string_t<2042>& data) = 0;
    virtual bool send_data(const socket_info& info, const std::vector<uint8_t>& data) = 0;
    virtual bool send_data(const socket_info& info, const char* data, size_t size) = 0;
    // predicate(errno) true ends a failing receive quietly (success when data arrived before).
    virtual bool receive_data(socket_info& info, std::vector<uint8_t>& data, bool (*predicate)(int)) = 0;
    // Ready count, 0 on time-out, -1 on error.
    virtual int wait_socket(int socket, uint64_t milliseconds, bool read, bool write) = 0;
    virtual bool get_my_ip(std::vector<std::string>& addresses, bool flag) = 0;
    // True when every one of count echo requests got a matching reply.
    virtual bool ping(const std::string& host, bool silent, uint64_t count, uint64_t interval_ms) = 0;
    virtual ~i_network_manager() = default;
};

class network_manager : public i_network_manager {
public:
    ~network_manager() override { network_manager::clear(); }

    bool init() override;
    void clear() override { initialised_ = false; }
    bool open_socket(socket_info& info) override;
    bool close_socket(socket_info& info) override;
    bool reopen_socket(socket_info& info) override;
    bool send_data(const socket_info& info, const std::string& data) override;
    bool send_data(const socket_info& info, const static_string_t<2042>& data) override;
    bool send_data(const socket_info& info, const std::vector<uint8_t>& data) override;
    bool send_data(const socket_info& info, const char* data, size_t size) override;
    bool receive_data(socket_info& info, std::vector<uint8_t>& data, bool (*predicate)(int)) override;
    int wait_socket(int socket, uint64_t milliseconds, bool read, bool write) override;
    bool get_my_ip(std::vector<std::string>& addresses, bool flag) override;
    bool ping(const std::string& host, bool silent, uint64_t count, uint64_t interval_ms) override;

    bool get_address_info(socket_info& info);
    int set_socket_timeout(const int& socket, int option, uint64_t milliseconds);
    int get_cur_error_code() const;
    bool ping_one(socket_info& send_info, ping_packet& packet, socket_info& receive_info, bool silent, uint16_t seq);

private:
    bool initialised_ = false;
};

} // namespace zt::net
