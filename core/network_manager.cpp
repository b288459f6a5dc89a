#include "core/network_manager.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/base_time.h"
#include "core/runtime_support.h"
#include "core/user_and_system_info.h"

namespace zt::net {

namespace {

constexpr size_t c_receive_buffer = 2048;

bool accept_receive_timeout(int error) { return error == EAGAIN; }

void warn_not_initialised(const char* function, const char* what) {
    log_core(logs::warning, function, __LINE__,
             [&] { return ssb("Network service is not initialized (%s)", what).c_str(); });
}

} // namespace

bool network_manager::init() {
    clear();
    ping_packet::fill_payload_data();
    initialised_ = true;
    return true;
}

int network_manager::get_cur_error_code() const { return errno; }

bool network_manager::get_address_info(socket_info&) {
    if (!initialised_) {
        warn_not_initialised("get_address_info", "get address_info");
        return false;
    }
    // No host name resolution takes place in this system: the lookup always fails.
    const int result = -1;
    log_core(logs::warning, "get_address_info", __LINE__,
             [&] { return ssb("Network: get_addr_info returns error: %d", result).c_str(); });
    return false;
}

bool network_manager::open_socket(socket_info& info) {
    if (!initialised_) {
        log_core(logs::warning, "open_socket", __LINE__,
                 [] { return ssb("Network service is not initialized", "").c_str(); });
        return false;
    }
    if (!get_address_info(info)) {
        info.address.clear();
        log_core(logs::error, "open_socket", __LINE__,
                 [&] { return ssb("Network manager failed to get address by host: %s", info.host).c_str(); });
        return false;
    }
    const int fd = ::socket(info.desc.family, info.desc.type, info.desc.protocol);
    if (fd < 0) {
        const int error = get_cur_error_code();
        info.socket = -1;
        log_core(logs::error, "open_socket", __LINE__, [&] {
            return ssb("Network socket creation failed with error: %d (%d).  Socket_data:%s", error, fd,
                       info.to_string()).c_str();
        });
        return false;
    }
    info.socket = fd;
    if (info.desc.is_tcp_mode()) {
        const int result = ::connect(fd, reinterpret_cast<const sockaddr*>(info.address.data), info.address.length);
        if (result != 0) {
            const int error = get_cur_error_code();
            log_core(logs::error, "open_socket", __LINE__, [&] {
                return ssb("Network socket connection failed with error: %d (%d).  Socket_data:%s", error, result,
                           info.to_string()).c_str();
            });
            close_socket(info);
            return false;
        }
    }
    return true;
}

bool network_manager::close_socket(socket_info& info) {
    if (info.socket == -1) return true;
    const int result = ::close(info.socket);
    const int error = get_cur_error_code();
    if (result != 0) {
        log_core(logs::warning, "close_socket", __LINE__, [&] {
            return ssb("Network socket closing error: %d (%d).  Socket_data:%s", error, result, info.to_string())
                .c_str();
        });
    }
    info.socket = -1;
    return result == 0;
}

bool network_manager::reopen_socket(socket_info& info) {
    if (!close_socket(info)) return false;
    return open_socket(info);
}

bool network_manager::send_data(const socket_info& info, const std::string& data) {
    return send_data(info, data.data(), data.size());
}

bool network_manager::send_data(const socket_info& info, const static_string_t<2042>& data) {
    return send_data(info, data.c_str(), data.size());
}

bool network_manager::send_data(const socket_info& info, const std::vector<uint8_t>& data) {
    return send_data(info, reinterpret_cast<const char*>(data.data()), data.size());
}

bool network_manager::send_data(const socket_info& info, const char* data, size_t size) {
    if (!initialised_) {
        warn_not_initialised("send_data", "send_data");
        return false;
    }
    if (!info.is_usable_for_sending()) {
        log_core(logs::warning, "send_data", __LINE__,
                 [&] { return ssb("Sending: socket data is invalid: %s", info.to_string()).c_str(); });
        return false;
    }
    const int32_t count = static_cast<int32_t>(size);
    ssize_t sent;
    if (info.desc.is_udp_mode() || info.desc.is_icmp_mode()) {
        sent = ::sendto(info.socket, data, static_cast<size_t>(count), 0,
                        reinterpret_cast<const sockaddr*>(info.address.data), info.address.length);
    } else {
        sent = ::send(info.socket, data, static_cast<size_t>(count), 0);
    }
    if (sent == -1) {
        const int error = get_cur_error_code();
        log_core(logs::error, "send_data", __LINE__, [&] {
            return ssb("Network sending failed with error: %d (%d).  Socket_data:%s", error, -1, info.to_string())
                .c_str();
        });
        return false;
    }
    const int32_t sent_count = static_cast<int32_t>(sent);
    if (sent_count != count) {
        log_core(logs::warning, "send_data", __LINE__, [&] {
            return ssb("Network sending failed: sent_bytes(%d) != data_size(%d).  Socket_data:%s", sent_count, count,
                       info.to_string()).c_str();
        });
        return false;
    }
    return true;
}

bool network_manager::receive_data(socket_info& info, std::vector<uint8_t>& data, bool (*predicate)(int)) {
    if (!initialised_) {
        warn_not_initialised("receive_data", "receive data");
        return false;
    }
    if (info.socket == -1) {
        log_core(logs::warning, "receive_data", __LINE__,
                 [&] { return ssb("Receiving: socket data is invalid: %s", info.to_string()).c_str(); });
        return false;
    }
    data.clear();
    socket_address_type sender;
    const bool datagram = info.desc.is_udp_mode() || info.desc.is_icmp_mode();
    uint8_t buffer[c_receive_buffer];
    for (;;) {
        std::memset(buffer, 0, sizeof(buffer));
        ssize_t n;
        if (datagram) {
            uint8_t from[socket_address_type::capacity] = {};
            socklen_t from_length = sizeof(from);
            n = ::recvfrom(info.socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(from), &from_length);
            if (n > 0) sender.set(from, from_length);
        } else {
            n = ::recv(info.socket, buffer, sizeof(buffer), 0);
        }
        if (n > 0) {
            data.insert(data.end(), buffer, buffer + n);
            // Short pieces and pieces whose fragment flag is set are followed by more data.
            if (n <= 20 || (buffer[7] & 0x20) != 0) continue;
            break;
        }
        if (n == 0) {
            if (data.empty()) return false;
            break;
        }
        const int error = get_cur_error_code();
        if (!predicate || !predicate(error)) {
            const int result = static_cast<int>(n);
            log_core(logs::warning, "receive_data", __LINE__, [&] {
                return ssb("Received data failed with error: %d (%d).  Socket_data:%s", error, result,
                           info.to_string()).c_str();
            });
            return false;
        }
        if (data.empty()) return false;
        break;
    }
    if (sender.is_valid()) {
        info.address = sender;
        info.fill_host_and_port_from_address();
    }
    return true;
}

int network_manager::wait_socket(int socket, uint64_t milliseconds, bool read, bool write) {
    // poll has no descriptor limit, unlike a select descriptor set.
    struct pollfd entry{};
    entry.fd = socket;
    entry.events = static_cast<short>((read ? POLLIN : 0) | (write ? POLLOUT : 0));
    const int timeout = milliseconds > 2147483647ull ? 2147483647 : static_cast<int>(milliseconds);
    return ::poll(&entry, 1, timeout);
}

int network_manager::set_socket_timeout(const int& socket, int option, uint64_t milliseconds) {
    struct timeval value{};
    value.tv_sec = static_cast<time_t>(milliseconds / 1000);
    value.tv_usec = 0;
    return ::setsockopt(socket, SOL_SOCKET, option, &value, sizeof(value));
}

bool network_manager::get_my_ip(std::vector<std::string>& addresses, bool) {
    addresses.clear();
    return false;
}

bool network_manager::ping(const std::string& host, bool silent, uint64_t count, uint64_t interval_ms) {
    socket_info send_info;
    send_info.init(host, 0, socket_desc::default_icmp());
    socket_info receive_info;
    receive_info.init(std::string(), 0, socket_desc::default_icmp());
    if (!open_socket(send_info)) return false;
    receive_info.socket = send_info.socket;

    const struct {
        int option;
        const char* text;
    } timeouts[] = {{SO_RCVTIMEO, "SO_RCVTIMEO, receive timeout"}, {SO_SNDTIMEO, "SO_SNDTIMEO, send timeout"}};
    for (const auto& t : timeouts) {
        if (set_socket_timeout(send_info.socket, t.option, 1000) != 0) {
            const int error = get_cur_error_code();
            if (!silent) {
                log_core(logs::error, "ping", __LINE__, [&] {
                    return ssb("Setting socket option (%s) failed: %d,   value = %d (seconds)", t.text, error, 1000)
                        .c_str();
                });
            }
            close_socket(send_info);
            return false;
        }
    }

    ping_packet packet;
    packet.fill_const(static_cast<uint16_t>(user_and_system_info().get_cur_process_id()));
    wait_socket(send_info.socket, 900, true, true);

    uint16_t successes = 0;
    for (uint16_t seq = 0; seq < static_cast<uint16_t>(count); ++seq) {
        if (ping_one(send_info, packet, receive_info, silent, seq)) ++successes;
        if (interval_ms > 0)
            sleep_interrupted(static_cast<time_t>(interval_ms / 1000), static_cast<long>(interval_ms % 1000) * 1'000'000L);
    }
    close_socket(send_info);
    return successes == count;
}

bool network_manager::ping_one(socket_info& send_info, ping_packet& packet, socket_info& receive_info, bool silent,
                               uint16_t seq) {
    packet.fill_var(seq);
    if (!send_data(send_info, reinterpret_cast<const char*>(&packet), sizeof(packet))) {
        const int error = get_cur_error_code();
        if (!silent) {
            log_core(logs::error, "ping_one", __LINE__, [&] {
                return ssb("Ping: data sending error: %d,   pack{ %s }", error, packet.to_string()).c_str();
            });
        }
        return false;
    }
    const int ready = wait_socket(send_info.socket, 900, true, false);
    if (ready == -1) {
        const int error = get_cur_error_code();
        log_core(logs::error, "ping_one", __LINE__,
                 [&] { return ssb("Waiting data from socket failed: %d", error).c_str(); });
        return false;
    }
    if (ready == 0) return false;

    std::vector<uint8_t> buffer;
    const bool received = receive_data(receive_info, buffer, accept_receive_timeout);
    const uint64_t reply_time = get_system_time();
    if (!received) {
        const int error = get_cur_error_code();
        if (!silent) {
            log_core(logs::error, "ping_one", __LINE__,
                     [&] { return ssb("Ping: data receiving error: %d", error).c_str(); });
        }
        return false;
    }
    const bool same_host = receive_info.host == send_info.host ||
                           receive_info.address.compare_address(send_info.address);
    if (!receive_info.is_usable_for_sending() || !same_host) {
        if (!silent) {
            log_core(logs::warning, "ping_one", __LINE__, [&] {
                return ssb("Ping: received socket info is invalid: %s", receive_info.to_string()).c_str();
            });
        }
        return false;
    }
    const uint32_t size = static_cast<uint32_t>(buffer.size());
    if (size < recv_ping_packet::min_size) {
        log_core(logs::warning, "ping_one", __LINE__, [&] {
            return ssb("Ping: too few bytes in received packet = %d,   min = %d", static_cast<int>(size),
                       static_cast<int>(recv_ping_packet::min_size)).c_str();
        });
        return false;
    }
    recv_ping_packet reply;
    reply.set_all(buffer.data(), size);
    if (!reply.compare(packet)) {
        if (!silent) {
            log_core(logs::warning, "ping_one", __LINE__, [] { return ssb("Ping: received data is invalid.", "").c_str(); });
        }
        return false;
    }
    packet.time = reply_time - packet.time;
    return true;
}

} // namespace zt::net
