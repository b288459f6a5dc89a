#pragma once
// ICMP echo packets: the 8-byte header, the 64-byte request, the first 84 bytes of a received reply
// (20-byte IPv4 header, no options) and the Internet checksum. Fields are in host byte order.
#include <cstdint>

namespace zt::net {

// The request payload: the 47 byte values 0x30 to 0x5E, then one 0 byte.
extern uint8_t s_payload_data[48];

// Internet checksum (RFC 1071) over size bytes in memory order.
uint16_t ping_checksum(const uint16_t* words, uint32_t size);

struct icmp_header {
    uint8_t type = 0;
    uint8_t code = 0;
    uint16_t checksum = 0;
    uint16_t id = 0;
    uint16_t seq = 0;

    const char* to_string() const;
};

struct ping_packet {
    icmp_header header;
    uint8_t data[48] = {};
    uint64_t time = 0;   // send time (us); after a matching reply the echo delay

    static void fill_payload_data();
    void fill_const(uint16_t id);
    void fill_var(uint16_t seq);   // seq, send time, then the checksum over all 64 bytes
    const char* to_string() const;
};

#pragma pack(push, 1)
struct recv_ping_packet {
    uint8_t version_and_length = 0;
    uint8_t service_type = 0;
    uint16_t total_length = 0;
    uint16_t identification = 0;
    uint16_t flags_and_offset = 0;
    uint8_t time_to_live = 0;
    uint8_t protocol = 0;
    uint16_t header_checksum = 0;
    uint32_t source = 0;
    uint32_t destination = 0;
    icmp_header header;
    uint8_t data[48] = {};
    uint64_t time = 0;

    static constexpr uint32_t min_size = 84;

    // Clears the record; copies the first 84 bytes when there are that many.
    bool set_all(const uint8_t* bytes, uint32_t size);
    // True when the reply echoes the request (type 0 or 69, same code, id, seq and data);
    // logs the first difference.
    bool compare(const ping_packet& sent) const;
};
#pragma pack(pop)

static_assert(sizeof(icmp_header) == 8);
static_assert(sizeof(ping_packet) == 64);
static_assert(sizeof(recv_ping_packet) == 84);

} // namespace zt::net
