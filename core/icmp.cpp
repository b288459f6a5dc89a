#include "core/icmp.h"

#include <cstring>

#include "core/base_time.h"
#include "core/runtime_support.h"
#include "core/static_string.h"

namespace zt::net {

uint8_t s_payload_data[48] = {};

uint16_t ping_checksum(const uint16_t* words, uint32_t size) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(words);
    uint32_t sum = 0;
    uint32_t i = 0;
    for (; i + 1 < size; i += 2) {
        uint16_t w;
        std::memcpy(&w, bytes + i, 2);
        sum += w;
    }
    if (size & 1) sum += bytes[size - 1];
    sum = (sum >> 16) + (sum & 0xffff);
    sum += sum >> 16;
    return static_cast<uint16_t>(~sum & 0xffff);
}

const char* icmp_header::to_string() const {
    return ssb("type=%d, code=%d, id=%d, seq=%d, checksum=%d", type, code, id, seq, checksum).c_str();
}

void ping_packet::fill_payload_data() {
    for (int i = 0; i < 47; ++i) s_payload_data[i] = static_cast<uint8_t>(0x30 + i);
    s_payload_data[47] = 0;
}

void ping_packet::fill_const(uint16_t process_id) {
    header = icmp_header{8, 0, 0, process_id, 0};
    std::memcpy(data, s_payload_data, sizeof(data));
    time = 0;
}

void ping_packet::fill_var(uint16_t sequence) {
    header.seq = sequence;
    header.checksum = 0;
    time = get_system_time();
    uint16_t words[32];
    std::memcpy(words, this, sizeof(words));
    header.checksum = ping_checksum(words, sizeof(words));
}

const char* ping_packet::to_string() const {
    uint64_t first;
    std::memcpy(&first, data, sizeof(first));
    const uint64_t t = time;
    return ssb("icmp_header{%s}, time=%d, data=%lx", header.to_string(), static_cast<int>(t), first).c_str();
}

bool recv_ping_packet::set_all(const uint8_t* bytes, uint32_t size) {
    *this = recv_ping_packet();
    if (size < min_size || bytes == nullptr) return false;
    std::memcpy(this, bytes, min_size);
    return true;
}

bool recv_ping_packet::compare(const ping_packet& sent) const {
    const icmp_header h = header;
    const icmp_header s = sent.header;
    if (h.type != 0 && h.type != 69) {
        log_core(logs::warning, "compare", __LINE__, [&] {
            return ssb("Ping: wrong icmp type = %d (right types = %d or %d)", h.type, 0, 69).c_str();
        });
        return false;
    }
    if (h.code != s.code) {
        log_core(logs::warning, "compare", __LINE__, [&] {
            return ssb("Ping: wrong icmp code = %d (right code = %d)", h.code, s.code).c_str();
        });
        return false;
    }
    if (h.id != s.id) {
        log_core(logs::warning, "compare", __LINE__, [&] {
            return ssb("Ping: wrong process id = %d (right id = %d)", h.id, s.id).c_str();
        });
        return false;
    }
    if (h.seq != s.seq) {
        log_core(logs::warning, "compare", __LINE__, [&] {
            return ssb("Ping: wrong sequence = %d (right sequence = %d)", h.seq, s.seq).c_str();
        });
        return false;
    }
    if (std::memcmp(data, sent.data, sizeof(data)) != 0) {
        uint32_t first;
        std::memcpy(&first, data, sizeof(first));
        log_core(logs::warning, "compare", __LINE__, [&] { return ssb("Ping: wrong data = %x", first).c_str(); });
        return false;
    }
    return true;
}

} // namespace zt::net
