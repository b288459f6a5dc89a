#pragma once
// Syslog client of the log manager: turns each syslog line into UDP datagrams with a BSD-syslog
// priority prefix and a tag naming the product, the application and the process. Not synchronised:
// the log manager serialises every call. In this system the socket never opens, so nothing is sent.
#include <cstdint>
#include <functional>
#include <string>

#include "core/socket_info.h"
#include "core/static_string.h"

namespace zt::logs {

class syslog_sender {
public:
    static constexpr int default_port = 514;
    static constexpr uint32_t max_datagram = 895;

    // Opens the socket towards host:port (port < 1 means 514); false when it cannot.
    bool init(const std::string& host, int port);
    // Clears the initialised state and closes the socket if one is open.
    void close();
    bool is_initialised() const { return initialised_; }
    // Copies the socket description into out; true while initialised.
    bool get_status(net::socket_info& out) const;
    bool send(int level, const std::string& text);
    bool send(int level, const static_string_t<2042>& text);
    bool send_inner(int level, const char* data, uint64_t length);

    // "[orvistor^<app>][pid:<%5d>]_<data>", at most 2042 characters (a message slot of this file).
    static const static_string_t<2042>& build_tagged_text(const std::string& app_name, int32_t process_id,
                                                          const char* data, uint64_t length);
    // Cuts the tagged text into datagrams "<priority>piece" of at most 895 bytes, in order, without
    // gaps or overlaps, and hands each to emit.
    static void split_datagrams(int priority, const static_string_t<2042>& tagged,
                                const std::function<void(const char*, uint32_t)>& emit);

private:
    net::socket_info socket_data_;
    int32_t process_id_ = -1;
    std::string app_name_;
    bool initialised_ = false;
};

} // namespace zt::logs
