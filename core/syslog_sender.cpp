/*
 * Sends log text to a syslog host as UDP datagrams. Initialisation opens the socket and keeps the
 * process id and application name; both send forms then pass through send_inner, which builds one
 * tagged text and has it cut into pieces that go out one by one. Sending is refused until
 * initialisation has succeeded and again after close. The tagged text and the datagrams live in
 * shared message slots, not in the object.
 */
#include "core/syslog_sender.h"

#include <cstring>

#include "core/i_application.h"
#include "core/network_manager.h"
#include "core/runtime_support.h"
#include "core/user_and_system_info.h"

namespace zt::logs {

bool syslog_sender::init(const std::string& host, int port) {
    if (host.empty()) {
        log_core(error, "init", __LINE__,
                 [] { return ssb("Syslog sender cannot be initialized: host empty.", "").c_str(); });
        return false;
    }
    if (port < 1) port = default_port;
    net::socket_info fresh;
    fresh.init(host, static_cast<uint16_t>(port), net::socket_desc::default_udp());
    net::i_network_manager* net = root_network_manager();
    // Returns before any member changes, so an earlier connection stays as it was.
    if (!net) return false;
    if (initialised_) {
        // An open socket with the same description is kept if the host answers a ping; otherwise
        // it is closed before its description is overwritten below.
        if (fresh == socket_data_ && net->ping(host, true, 1, 1)) return true;
        net->close_socket(socket_data_);
    }
    process_id_ = static_cast<int32_t>(user_and_system_info().get_cur_process_id());
    global_root* root = global_root::instance();
    // Without a root or an application the name stays empty, and the tag is still built.
    app_name_ = (root && root->application()) ? root->application()->get_app_name() : std::string();
    socket_data_ = fresh;
    if (net->open_socket(socket_data_)) {
        initialised_ = true;
        return true;
    }
    log_core(error, "init", __LINE__, [&] {
        return ssb("Syslog sender cannot open socket.  Socket_data: %s", fresh.to_string()).c_str();
    });
    return false;
}

void syslog_sender::close() {
    initialised_ = false;
    if (socket_data_.socket != -1)
        if (net::i_network_manager* net = root_network_manager()) net->close_socket(socket_data_);
}

// The fields are copied even when the sender is not initialised, so a caller can show the intended
// host and port; the result alone tells the state.
bool syslog_sender::get_status(net::socket_info& out) const {
    out.socket = socket_data_.socket;
    out.host = socket_data_.host;
    out.port = socket_data_.port;
    out.address = socket_data_.address;
    out.desc = socket_data_.desc;
    return initialised_;
}

bool syslog_sender::send(int level, const std::string& text) { return send_inner(level, text.data(), text.size()); }

bool syslog_sender::send(int level, const static_string_t<2042>& text) {
    return send_inner(level, text.c_str(), text.size());
}

const static_string_t<2042>& syslog_sender::build_tagged_text(const std::string& app_name, int32_t process_id,
                                                              const char* data, uint64_t length) {
    // The precision keeps the format within the given length even for data without a terminator.
    const int precision = length > 2042 ? 2042 : static_cast<int>(length);
    // The process id is padded to five columns, so 42 appears as "[pid:   42]". The result refers
    // to a message slot and is meant for use at once.
    return ssb("[%s%s][pid:%5d]_%.*s", "orvistor^", app_name, process_id, precision, data);
}

void syslog_sender::split_datagrams(int priority, const static_string_t<2042>& tagged,
                                    const std::function<void(const char*, uint32_t)>& emit) {
    const uint32_t total = tagged.size();
    uint32_t offset = 0;
    while (offset < total) {
        // This reference is still read after the next ssb call, so the two calls must not share a
        // slot; the tagged text, too, must outlast all rounds.
        const static_string_t<2042>& datagram = ssb("<%d>%s", priority, tagged.c_str() + offset);
        const uint32_t prefix = static_cast<uint32_t>(std::strlen(ssb("<%d>", priority).c_str()));
        const uint32_t n = datagram.size() < max_datagram ? datagram.size() : max_datagram;
        emit(datagram.c_str(), n);
        // The offset counts text only, without the prefix. With priority 11 the prefix "<11>"
        // takes 4 bytes, leaving 891 for text: 2042 bytes go out as 891, 891 and 260.
        offset += n - prefix;
    }
}

bool syslog_sender::send_inner(int level, const char* data, uint64_t length) {
    if (!initialised_ || length == 0) return false;
    net::i_network_manager* net = root_network_manager();
    if (!net) return false;
    const static_string_t<2042>& tagged = build_tagged_text(app_name_, process_id_, data, length);
    bool any = false;
    // A BSD-syslog priority is the facility times 8 plus the severity, so adding 8 selects
    // facility 1: level 3 gives "<11>".
    split_datagrams(level + 8, tagged, [&](const char* datagram, uint32_t n) {
        if (net->send_data(socket_data_, datagram, n)) any = true;
    });
    // True as soon as one piece was sent, even if others failed.
    return any;
}

} // namespace zt::logs
