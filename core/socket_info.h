#pragma once
// Socket descriptions: the socket kind (socket_desc), a raw socket address (socket_address_type)
// and a socket record (socket_info). Value types; texts returned by to_string, get_ip_str and
// get_host live in rotating message slots of socket_info.cpp (copy them to keep them).
#include <cstdint>
#include <string>

namespace zt::net {

struct socket_desc {
    int32_t family = 0;
    int32_t type = 0;
    int32_t protocol = 0;

    static socket_desc default_udp() { return {2, 2, 17}; }
    static socket_desc default_tcp() { return {2, 1, 6}; }
    static socket_desc default_icmp() { return {2, 3, 1}; }

    bool is_udp_mode() const { return type == 2 && protocol == 17; }
    bool is_tcp_mode() const { return type == 1 && protocol == 6; }
    bool is_icmp_mode() const { return type == 3 && (protocol == 1 || protocol == 58); }

    const char* family_to_str() const;
    const char* type_to_str() const;
    const char* protocol_to_str() const;
    const char* to_string() const;

    bool operator==(const socket_desc&) const = default;
};

// A C socket address exactly as the socket calls exchange it (at most 32 bytes) and its length.
struct socket_address_type {
    static constexpr uint32_t capacity = 32;

    socket_address_type() { clear(); }
    socket_address_type(const socket_address_type& other) { *this = other; }
    socket_address_type& operator=(const socket_address_type& other);

    void clear();
    void set(const uint8_t* bytes, uint32_t size);
    bool is_valid() const;
    uint16_t get_family() const;
    uint16_t get_port() const;
    const char* get_host() const;     // reverse lookup; "[none]" when it fails
    const char* get_ip_str() const;   // "[none]" for families other than 2 and 10
    bool compare_address(const socket_address_type& other) const;
    const char* to_string() const;

    bool operator==(const socket_address_type& other) const;

    uint8_t data[capacity];
    uint32_t length;
};

struct socket_info {
    int32_t socket = -1;
    std::string host;
    uint16_t port = 65535;   // 65535 marks a record that may not send
    socket_address_type address;
    socket_desc desc;

    void init(const std::string& host_name, uint16_t port_number, const socket_desc& kind);
    bool fill_host_and_port_from_address();
    // Open descriptor, host, sendable port, valid address and a complete socket kind.
    bool is_usable_for_sending() const;
    const char* to_string() const;

    bool operator==(const socket_info& other) const = default;
};

} // namespace zt::net
