#pragma once
// Syslog client of the log manager (datagrams over UDP). Not synchronised: the log manager
// serialises every call.
#include <string>

#include "core/static_string.h"

namespace zt::logs {

class syslog_sender {
public:
    // Opens the socket towards host:port (port < 1 means 514); false when it cannot.
    bool init(const std::string& host, int port) {
        (void)host;
        (void)port;
        return false;
    }
    void close() { initialised_ = false; }
    bool is_initialised() const { return initialised_; }
    bool send(int level, const static_string_t<2042>& text) {
        (void)level;
        (void)text;
        return false;
    }

private:
    bool initialised_ = false;
};

} // namespace zt::logs
