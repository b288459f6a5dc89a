#include "core/socket_info.h"

#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

#include "core/static_string.h"

namespace zt::net {

namespace {

constexpr const char* c_none = "[none]";
const uint8_t s_empty_data[socket_address_type::capacity] = {};

} // namespace

const char* socket_desc::family_to_str() const {
    switch (family) {
    case 0: return "unspecified";
    case 1: return "unix_local";
    case 2: return "inet_v4";
    case 10: return "inet_v6";
    case 31: return "bluetooth";
    case 34: return "Hyper-V";
    default: return "*";
    }
}

const char* socket_desc::type_to_str() const {
    switch (type) {
    case 0: return "unknown";
    case 1: return "stream";
    case 2: return "datagram";
    case 3: return "raw";
    case 4: return "reliably-delivered_message";
    case 5: return "sequenced_packet_stream";
    default: return "-";
    }
}

const char* socket_desc::protocol_to_str() const {
    switch (protocol) {
    case 0: return "Hop-by-Hop_v6";
    case 1: return "ICMP";
    case 4: return "IP_v4";
    case 6: return "TCP";
    case 17: return "UDP";
    case 22: return "IDP";
    case 27: return "RDP";
    case 41: return "IP_v6";
    default: return "#";
    }
}

const char* socket_desc::to_string() const {
    return ssb("family=%d(%s), type=%d(%s), protocol=%d(%s)", family, family_to_str(), type, type_to_str(),
               protocol, protocol_to_str()).c_str();
}

socket_address_type& socket_address_type::operator=(const socket_address_type& other) {
    if (this == &other) return *this;
    clear();
    const uint32_t n = other.length < capacity ? other.length : capacity;
    std::memcpy(data, other.data, n);
    length = n;
    return *this;
}

void socket_address_type::clear() {
    std::memset(data, 0, sizeof(data));
    length = 0;
}

void socket_address_type::set(const uint8_t* bytes, uint32_t size) {
    clear();
    const uint32_t n = size < capacity ? size : capacity;
    if (bytes && n > 0) std::memcpy(data, bytes, n);
    length = n;
}

bool socket_address_type::is_valid() const {
    return length != 0 && std::memcmp(data, s_empty_data, capacity) != 0;
}

uint16_t socket_address_type::get_family() const {
    uint16_t family;
    std::memcpy(&family, data, sizeof(family));
    return family;
}

uint16_t socket_address_type::get_port() const { return static_cast<uint16_t>((data[2] << 8) | data[3]); }

const char* socket_address_type::get_host() const {
    const uint16_t family = get_family();
    const socklen_t size = family == 2 ? 16 : family == 10 ? 28 : 0;
    char host[1025];
    char service[32];
    if (getnameinfo(reinterpret_cast<const sockaddr*>(data), size, host, sizeof(host), service, sizeof(service),
                    NI_NUMERICSERV) != 0)
        return c_none;
    return ssb("%s", host).c_str();
}

const char* socket_address_type::get_ip_str() const {
    const uint8_t* a = data;
    switch (get_family()) {
    case 2:
        return ssb("%d.%d.%d.%d", a[4], a[5], a[6], a[7]).c_str();
    case 10:
        return ssb("%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x:%02x%02x", a[8], a[9], a[10],
                   a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], a[22], a[23]).c_str();
    default:
        return c_none;
    }
}

bool socket_address_type::compare_address(const socket_address_type& other) const {
    switch (get_family()) {
    case 2: return std::memcmp(data + 4, other.data + 4, 4) == 0;
    case 10: return std::memcmp(data + 8, other.data + 8, 16) == 0;
    default: return false;
    }
}

const char* socket_address_type::to_string() const {
    return ssb("fam=%d, port=%d, ip=%s, host='%s'", get_family(), get_port(), get_ip_str(), get_host()).c_str();
}

bool socket_address_type::operator==(const socket_address_type& other) const {
    return length == other.length && std::memcmp(data, other.data, capacity) == 0;
}

void socket_info::init(const std::string& host_name, uint16_t port_number, const socket_desc& kind) {
    socket = -1;
    host = host_name;
    port = port_number;
    desc = kind;
    address.clear();
}

bool socket_info::fill_host_and_port_from_address() {
    if (!address.is_valid()) return false;
    host = address.get_host();
    port = address.get_port();
    return true;
}

bool socket_info::is_usable_for_sending() const {
    return socket != -1 && !host.empty() && port != 65535 && address.is_valid() && desc.family != 0 &&
           desc.type != 0 && desc.protocol != 0;
}

const char* socket_info::to_string() const {
    return ssb("{ host='%s', port=%d, desc{%s}, ip=%s, socket=%d }", host, port, desc.to_string(),
               address.get_ip_str(), socket).c_str();
}

} // namespace zt::net
