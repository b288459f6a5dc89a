#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/icmp.h"
#include "core/network_manager.h"
#include "runtime_test_root.h"

namespace {

using zt::net::ping_checksum;
using zt::net::ping_packet;
using zt::net::recv_ping_packet;

class icmp_test : public zt::testing_support::runtime_root_test {};

// RFC 1071 over big-endian 16-bit words, the odd last byte padded with a zero.
uint16_t reference_checksum(const std::vector<uint8_t>& b) {
    uint32_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 2) sum += uint32_t(b[i]) << 8 | (i + 1 < b.size() ? b[i + 1] : 0);
    while (sum >> 16) sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

uint16_t checksum_of(const std::vector<uint8_t>& b) {
    std::vector<uint16_t> words(b.size() / 2 + 1, 0);
    if (!b.empty()) std::memcpy(words.data(), b.data(), b.size());
    return ping_checksum(words.data(), static_cast<uint32_t>(b.size()));
}

TEST(icmp, checksum_matches_the_internet_checksum) {
    const std::vector<std::vector<uint8_t>> cases = {
        {0x00, 0x01, 0xf2, 0x03, 0xf4, 0xf5, 0xf6, 0xf7},   // the RFC 1071 example: 0x220d
        {0xff, 0xff, 0xff, 0xff},
        {0x12},
        {0x01, 0x02, 0x03},
        {},
        std::vector<uint8_t>(64, 0xab),
    };
    for (const auto& b : cases) {
        SCOPED_TRACE(b.size());
        const uint16_t c = checksum_of(b);
        const uint16_t ref = reference_checksum(b);
        uint8_t bytes[2];
        std::memcpy(bytes, &c, 2);   // the checksum lies in memory in network order
        EXPECT_EQ(bytes[0], ref >> 8);
        EXPECT_EQ(bytes[1], ref & 0xff);
    }
    EXPECT_EQ(reference_checksum(cases[0]), 0x220d);
}

TEST(icmp, request_packet_layout) {
    ping_packet::fill_payload_data();
    for (int i = 0; i < 47; ++i) ASSERT_EQ(zt::net::s_payload_data[i], 0x30 + i);
    EXPECT_EQ(zt::net::s_payload_data[47], 0);

    ping_packet p;
    p.fill_const(0x1234);
    EXPECT_EQ(p.header.type, 8);
    EXPECT_EQ(p.header.code, 0);
    EXPECT_EQ(p.header.id, 0x1234);
    EXPECT_EQ(p.time, 0u);
    p.fill_var(7);
    const uint8_t* raw = reinterpret_cast<const uint8_t*>(&p);
    EXPECT_EQ(raw[0], 8);
    EXPECT_EQ(raw[4], 0x34);   // id and seq in host order
    EXPECT_EQ(raw[5], 0x12);
    EXPECT_EQ(raw[6], 7);
    EXPECT_EQ(std::memcmp(raw + 8, zt::net::s_payload_data, 48), 0);
    // Summing a packet that carries its own checksum gives zero.
    EXPECT_EQ(ping_checksum(reinterpret_cast<const uint16_t*>(&p), 64), 0);
    EXPECT_EQ(reference_checksum(std::vector<uint8_t>(raw, raw + 64)), 0);

    EXPECT_EQ(std::string(p.to_string()).rfind("icmp_header{type=8, code=0, id=4660, seq=7, checksum=", 0), 0u);
    EXPECT_NE(std::string(p.to_string()).find("data=3736353433323130"), std::string::npos);
}

// The 84 bytes a reply to `sent` carries: a 20-byte IPv4 header, then the echoed message.
std::vector<uint8_t> reply_to(const ping_packet& sent) {
    std::vector<uint8_t> b(84, 0);
    b[0] = 0x45;
    b[9] = 1;
    std::memcpy(b.data() + 20, &sent, 64);
    b[20] = 0;   // echo reply
    return b;
}

TEST_F(icmp_test, reply_must_echo_the_request) {
    ping_packet::fill_payload_data();
    ping_packet sent;
    sent.fill_const(4242);
    sent.fill_var(4);
    struct item {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        const char* line;   // null: a matching reply
    };
    const item cases[] = {
        {"echo reply", [](std::vector<uint8_t>&) {}, nullptr},
        {"type 69", [](std::vector<uint8_t>& b) { b[20] = 69; }, nullptr},
        {"other ip header and time", [](std::vector<uint8_t>& b) { b[8] = 64; b[80] ^= 0xff; }, nullptr},
        {"type", [](std::vector<uint8_t>& b) { b[20] = 3; }, "Ping: wrong icmp type = 3 (right types = 0 or 69)"},
        {"code", [](std::vector<uint8_t>& b) { b[21] = 1; }, "Ping: wrong icmp code = 1 (right code = 0)"},
        {"id", [](std::vector<uint8_t>& b) { b[24] = 0x93; b[25] = 0x10; },
         "Ping: wrong process id = 4243 (right id = 4242)"},
        {"seq", [](std::vector<uint8_t>& b) { b[26] = 5; }, "Ping: wrong sequence = 5 (right sequence = 4)"},
        {"data", [](std::vector<uint8_t>& b) { b[28 + 40] = 0; }, "Ping: wrong data = 33323130"},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = reply_to(sent);
        c.change(b);
        recv_ping_packet r;
        ASSERT_TRUE(r.set_all(b.data(), static_cast<uint32_t>(b.size())));
        bool match = false;
        const std::string out = console_of([&] { match = r.compare(sent); });
        EXPECT_EQ(match, c.line == nullptr);
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos) << out;
        } else {
            EXPECT_EQ(out, "");
        }
    }
}

TEST(icmp, short_reply_is_refused) {
    std::vector<uint8_t> b(83, 0x11);
    recv_ping_packet r;
    r.time = 99;
    EXPECT_FALSE(r.set_all(b.data(), 83));
    const uint64_t time = r.time; // packed field: read it into an aligned copy first
    EXPECT_EQ(time, 0u);
    EXPECT_EQ(r.header.type, 0);
    b.resize(100, 0x22);
    EXPECT_TRUE(r.set_all(b.data(), 100));
    EXPECT_EQ(r.version_and_length, 0x11);
}

} // namespace
