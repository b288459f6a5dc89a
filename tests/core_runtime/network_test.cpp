/*
 * Checks socket descriptions, raw address parsing and the network manager, partly on plain values
 * and partly with real UDP sockets on the loopback interface. Opening a socket through the manager
 * fails here because host lookup fails, so loopback_pair creates the sockets itself and hands
 * their descriptors over inside socket_info values. The manager must be initialised before it
 * sends or receives. Data then goes from the pair's sending socket to its receiving one, where
 * receive_data joins the pieces and fills in the sender's address.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/network_manager.h"
#include "runtime_test_root.h"

namespace {

using zt::net::network_manager;
using zt::net::socket_address_type;
using zt::net::socket_desc;
using zt::net::socket_info;

class network_test : public zt::testing_support::runtime_root_test {};

// Fills a system address in network byte order and passes its raw bytes to set, so the getters are
// tested on the layout that the socket calls use.
socket_address_type ipv4_address(const char* ip, uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, ip, &a.sin_addr);
    socket_address_type out;
    out.set(reinterpret_cast<const uint8_t*>(&a), sizeof(a));
    return out;
}

TEST(socket_desc, texts_and_modes) {
    struct item {
        socket_desc d;
        const char* text;
        bool udp, tcp, icmp;
    };
    // Numbers without a name still give a text: family 7 prints *, type 9 prints - and protocol 99
    // prints #. Protocol 58 has no name either, yet with the raw type it counts as ICMP mode.
    const item cases[] = {
        {socket_desc::default_udp(), "family=2(inet_v4), type=2(datagram), protocol=17(UDP)", true, false, false},
        {socket_desc::default_tcp(), "family=2(inet_v4), type=1(stream), protocol=6(TCP)", false, true, false},
        {socket_desc::default_icmp(), "family=2(inet_v4), type=3(raw), protocol=1(ICMP)", false, false, true},
        {{2, 3, 58}, "family=2(inet_v4), type=3(raw), protocol=58(#)", false, false, true},
        {{10, 5, 41}, "family=10(inet_v6), type=5(sequenced_packet_stream), protocol=41(IP_v6)", false, false, false},
        {{34, 4, 0}, "family=34(Hyper-V), type=4(reliably-delivered_message), protocol=0(Hop-by-Hop_v6)", false, false,
         false},
        {{7, 9, 99}, "family=7(*), type=9(-), protocol=99(#)", false, false, false},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.d.to_string(), c.text);
        EXPECT_EQ(c.d.is_udp_mode(), c.udp);
        EXPECT_EQ(c.d.is_tcp_mode(), c.tcp);
        EXPECT_EQ(c.d.is_icmp_mode(), c.icmp);
    }
}

TEST(socket_address_type, reads_family_port_and_address) {
    const socket_address_type a = ipv4_address("192.168.1.20", 443);
    EXPECT_TRUE(a.is_valid());
    EXPECT_EQ(a.get_family(), 2);
    EXPECT_EQ(a.get_port(), 443);
    // The port is stored high byte first: 443 is 0x01BB, so byte 2 holds 0x01 and byte 3 holds
    // 0xBB.
    EXPECT_EQ(a.data[2], 0x01);
    EXPECT_EQ(a.data[3], 0xBB);
    EXPECT_STREQ(a.get_ip_str(), "192.168.1.20");
    EXPECT_TRUE(a.compare_address(ipv4_address("192.168.1.20", 80)));   // ports are not compared
    EXPECT_FALSE(a.compare_address(ipv4_address("192.168.1.21", 443)));

    sockaddr_in6 six{};
    six.sin6_family = AF_INET6;
    six.sin6_port = htons(8080);
    inet_pton(AF_INET6, "2001:db8::ff00:42:8329", &six.sin6_addr);
    socket_address_type b;
    b.set(reinterpret_cast<const uint8_t*>(&six), sizeof(six));
    EXPECT_EQ(b.length, sizeof(six));
    EXPECT_EQ(b.get_port(), 8080);
    // The IPv6 text is written out in full, with eight groups of four digits, so the shortened
    // form given to inet_pton does not come back.
    EXPECT_STREQ(b.get_ip_str(), "2001:0db8:0000:0000:0000:ff00:0042:8329");
    EXPECT_TRUE(b.compare_address(b));

    socket_address_type empty;
    EXPECT_FALSE(empty.is_valid());
    EXPECT_STREQ(empty.get_ip_str(), "[none]");
    uint8_t local[4] = {1, 0, 9, 9};   // family 1
    socket_address_type unix_a, unix_b;
    unix_a.set(local, sizeof(local));
    unix_b.set(local, sizeof(local));
    // The two addresses hold identical bytes, yet they do not match, as comparison does not accept
    // family 1.
    EXPECT_FALSE(unix_a.compare_address(unix_b));
    uint8_t zeros[16] = {};
    socket_address_type zero;
    zero.set(zeros, sizeof(zeros));
    EXPECT_FALSE(zero.is_valid());   // a length but only zero bytes

    uint8_t big[40];
    std::memset(big, 7, sizeof(big));
    socket_address_type cut;
    cut.set(big, sizeof(big));
    // Input beyond the 32 bytes of storage is cut off, and the length is reduced with it: 40 bytes
    // become 32.
    EXPECT_EQ(cut.length, 32u);
    socket_address_type copy;
    copy = cut;
    EXPECT_EQ(copy.length, 32u);
    EXPECT_EQ(std::memcmp(copy.data, big, 32), 0);
}

TEST(socket_info, defaults_and_sending_rule) {
    socket_info s;
    EXPECT_EQ(s.socket, -1);
    // 65535 stands for a port that has not been set, which is why a socket_info with this port is
    // refused for sending.
    EXPECT_EQ(s.port, 65535);
    EXPECT_FALSE(s.fill_host_and_port_from_address());
    EXPECT_STREQ(s.to_string(),
                 "{ host='', port=65535, desc{family=0(unspecified), type=0(unknown), protocol=0(Hop-by-Hop_v6)}, "
                 "ip=[none], socket=-1 }");

    socket_info ok;
    ok.init("10.0.0.1", 514, socket_desc::default_udp());
    ok.socket = 3;
    ok.address = ipv4_address("10.0.0.1", 514);
    EXPECT_TRUE(ok.is_usable_for_sending());
    struct item {
        const char* what;
        std::function<void(socket_info&)> spoil;
    };
    const item cases[] = {
        {"no descriptor", [](socket_info& i) { i.socket = -1; }},
        {"no host", [](socket_info& i) { i.host.clear(); }},
        {"port 65535", [](socket_info& i) { i.port = 65535; }},
        {"no address", [](socket_info& i) { i.address.clear(); }},
        {"no protocol", [](socket_info& i) { i.desc.protocol = 0; }},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a fresh copy of the usable value and spoils one field, which
        // proves that each condition alone is enough to refuse sending.
        socket_info i = ok;
        c.spoil(i);
        EXPECT_FALSE(i.is_usable_for_sending());
    }
}

TEST_F(network_test, nothing_opens_without_name_resolution) {
    network_manager nm;
    socket_info info;
    info.init("syslog.example", 514, socket_desc::default_udp());
    std::string out = console_of([&] { EXPECT_FALSE(nm.open_socket(info)); });
    EXPECT_NE(out.find("Network service is not initialized"), std::string::npos);

    ASSERT_TRUE(nm.init());
    // A valid address is put in beforehand so that the checks below can show that the failed
    // lookup clears it instead of leaving an old target behind.
    info.address = ipv4_address("10.1.1.1", 514);
    out = console_of([&] { EXPECT_FALSE(nm.open_socket(info)); });
    EXPECT_NE(out.find("Network: get_addr_info returns error: -1"), std::string::npos);
    EXPECT_NE(out.find("Network manager failed to get address by host: syslog.example"), std::string::npos);
    EXPECT_FALSE(info.address.is_valid());
    EXPECT_EQ(info.socket, -1);

    EXPECT_FALSE(nm.reopen_socket(info));
    // Even a numeric address goes through the host lookup, so ping fails in the same way as a name
    // does.
    out = console_of([&] { EXPECT_FALSE(nm.ping("127.0.0.1", false, 1, 0)); });
    EXPECT_NE(out.find("Network manager failed to get address by host: 127.0.0.1"), std::string::npos);

    // The old entry shows that the list is emptied even when the call fails.
    std::vector<std::string> ips{"stale"};
    EXPECT_FALSE(nm.get_my_ip(ips, true));
    EXPECT_TRUE(ips.empty());
    nm.clear();
    out = console_of([&] { EXPECT_FALSE(nm.send_data(info, std::string("x"))); });
    EXPECT_NE(out.find("Network service is not initialized (send_data)"), std::string::npos);
}

TEST_F(network_test, closing_sockets) {
    network_manager nm;
    nm.init();
    socket_info none;
    // A descriptor of -1 counts as already closed: the call succeeds and prints nothing.
    EXPECT_EQ(console_of([&] { EXPECT_TRUE(nm.close_socket(none)); }), "");

    socket_info real;
    real.socket = ::socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(real.socket, 0);
    EXPECT_TRUE(nm.close_socket(real));
    EXPECT_EQ(real.socket, -1);

    socket_info stale;
    stale.socket = 19999;   // not an open descriptor
    // Error 9 is EBADF on Linux, and -1 is the result of the close call. The descriptor is reset
    // even after this failure, so a second attempt would not touch the number again.
    const std::string out = console_of([&] { EXPECT_FALSE(nm.close_socket(stale)); });
    EXPECT_NE(out.find("Network socket closing error: 9 (-1)."), std::string::npos);
    EXPECT_EQ(stale.socket, -1);
}

// A pair of UDP sockets on the loopback interface, opened by the test itself.
class loopback_pair {
public:
    loopback_pair() {
        rx_ = open_bound();
        tx_ = open_bound();
    }
    // The pair owns both descriptors. sender and receiver hand out copies of the numbers, so these
    // must not be closed through the manager while the pair is alive.
    ~loopback_pair() {
        if (rx_ >= 0) ::close(rx_);
        if (tx_ >= 0) ::close(tx_);
    }
    bool ok() const { return rx_ >= 0 && tx_ >= 0; }

    // Combines the sending descriptor with the address of the receiving socket, as send_data takes
    // the target from the socket_info.
    socket_info sender() const {
        socket_info s;
        s.init("127.0.0.1", port_of(rx_), socket_desc::default_udp());
        s.socket = tx_;
        s.address = ipv4_address("127.0.0.1", port_of(rx_));
        return s;
    }
    // Host and port start out empty, so whatever they hold after a reception was filled in from
    // the sender's address.
    socket_info receiver() const {
        socket_info r;
        r.init("", 0, socket_desc::default_udp());
        r.socket = rx_;
        return r;
    }
    uint16_t tx_port() const { return port_of(tx_); }
    void set_receive_timeout_ms(int ms) const {
        // The value goes into the microsecond field, which must stay below one million, so ms has
        // to be less than 1000: 500 becomes 500000.
        timeval tv{0, ms * 1000};
        ::setsockopt(rx_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    }
    int rx() const { return rx_; }

private:
    static int open_bound() {
        const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        if (fd < 0) return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // The port is left at 0, which makes the kernel choose a free one, and port_of reads it
        // back later. Fixed ports could clash with other programs.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }
    static uint16_t port_of(int fd) {
        sockaddr_in a{};
        socklen_t n = sizeof(a);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }
    int rx_ = -1;
    int tx_ = -1;
};

// EAGAIN is the error of a receive call whose SO_RCVTIMEO has run out. These predicates tell
// receive_data whether an error is an expected end or deserves a warning.
bool accept_timeout(int error) { return error == EAGAIN; }
bool accept_nothing(int) { return false; }

TEST_F(network_test, loopback_datagrams_in_every_send_form) {
    loopback_pair pair;
    ASSERT_TRUE(pair.ok());
    network_manager nm;
    nm.init();
    const socket_info to = pair.sender();
    pair.set_receive_timeout_ms(500);
    // 'R' is 0x52, without bit 0x20. A lower-case 'r', 0x72, would carry the bit and make the
    // reception wait for another piece.
    const std::string text = "A DATAGRAM LONGER THAN TWENTY BYTES";   // byte 7 'R' lacks the continuation bit
    const std::vector<uint8_t> bytes(text.begin(), text.end());
    const zt::static_string_t<2042> fixed(text);
    const std::function<bool()> sends[] = {
        [&] { return nm.send_data(to, text); },
        [&] { return nm.send_data(to, fixed); },
        [&] { return nm.send_data(to, bytes); },
        [&] { return nm.send_data(to, text.data(), text.size()); },
    };
    for (size_t k = 0; k < std::size(sends); ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(sends[k]());
        // Waits for reading with a limit of 1000 ms: 1 means ready and 0 means that the time ran
        // out.
        EXPECT_EQ(nm.wait_socket(pair.rx(), 1000, true, false), 1);
        socket_info from = pair.receiver();
        std::vector<uint8_t> got;
        ASSERT_TRUE(nm.receive_data(from, got, accept_timeout));
        EXPECT_EQ(std::string(got.begin(), got.end()), text);
        // The receiver started with port 0, so this value can only come from the datagram's source
        // address, which is fixed because the sending socket is bound too.
        EXPECT_EQ(from.port, pair.tx_port());
        EXPECT_STREQ(from.address.get_ip_str(), "127.0.0.1");
        EXPECT_FALSE(from.host.empty());
    }
    EXPECT_EQ(nm.wait_socket(pair.rx(), 10, true, false), 0);   // nothing left
}

TEST_F(network_test, short_and_continued_datagrams_are_joined) {
    loopback_pair pair;
    ASSERT_TRUE(pair.ok());
    pair.set_receive_timeout_ms(50);
    network_manager nm;
    nm.init();
    const socket_info to = pair.sender();

    // A short piece asks for more; the time-out then ends the reception with what arrived.
    ASSERT_TRUE(nm.send_data(to, std::string("short")));
    socket_info from = pair.receiver();
    std::vector<uint8_t> got;
    ASSERT_TRUE(nm.receive_data(from, got, accept_timeout));
    EXPECT_EQ(std::string(got.begin(), got.end()), "short");

    // Bit 0x20 in byte 7 of a long piece marks a continuation.
    std::string first(30, 'x');
    first[7] = 0x20;
    // Byte 7 of this piece is 'y', 0x79, which has bit 0x20 as well, so here too the time-out ends
    // the reception after both pieces are joined.
    const std::string second(25, 'y');
    ASSERT_TRUE(nm.send_data(to, first));
    ASSERT_TRUE(nm.send_data(to, second));
    ASSERT_TRUE(nm.receive_data(from, got, accept_timeout));
    EXPECT_EQ(std::string(got.begin(), got.end()), first + second);

    // Nothing arrives: quiet false with an accepting predicate, a warning otherwise.
    EXPECT_EQ(console_of([&] { EXPECT_FALSE(nm.receive_data(from, got, accept_timeout)); }), "");
    // The same time-out, error 11 or EAGAIN on Linux, now meets a predicate that refuses it, and
    // so the warning is printed.
    const std::string out = console_of([&] { EXPECT_FALSE(nm.receive_data(from, got, accept_nothing)); });
    EXPECT_NE(out.find("Received data failed with error: 11 (-1)."), std::string::npos);

    socket_info closed = pair.receiver();
    closed.socket = -1;
    EXPECT_NE(console_of([&] { EXPECT_FALSE(nm.receive_data(closed, got, accept_timeout)); })
                  .find("Receiving: socket data is invalid:"),
              std::string::npos);
    socket_info not_sendable = to;
    not_sendable.port = 65535;
    EXPECT_NE(console_of([&] { EXPECT_FALSE(nm.send_data(not_sendable, std::string("x"))); })
                  .find("Sending: socket data is invalid:"),
              std::string::npos);
}

// An fd_set normally covers descriptors 0 to 1023, so a wait built on it could not handle the
// number 1500 used here.
TEST_F(network_test, waiting_works_for_descriptors_above_1023) {
    rlimit lim{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &lim), 0);
    // Descriptor 1500 needs a limit above that number. The soft limit is raised to at most 2048
    // within the hard limit, and the test is skipped where this is not possible.
    if (lim.rlim_cur < 2000) {
        rlimit raised = lim;
        raised.rlim_cur = std::min<rlim_t>(lim.rlim_max, 2048);
        if (raised.rlim_cur < 2000 || setrlimit(RLIMIT_NOFILE, &raised) != 0) GTEST_SKIP() << "descriptor limit";
    }
    loopback_pair pair;
    ASSERT_TRUE(pair.ok());
    // The duplicate refers to the same socket as rx, so a datagram sent to the pair's port also
    // wakes a wait on 1500.
    const int high = ::dup2(pair.rx(), 1500);
    ASSERT_EQ(high, 1500);
    network_manager nm;
    nm.init();
    EXPECT_EQ(nm.wait_socket(high, 10, true, false), 0);
    ASSERT_TRUE(nm.send_data(pair.sender(), std::string("wake up, high descriptor")));
    EXPECT_EQ(nm.wait_socket(high, 1000, true, false), 1);
    // Waiting for writing succeeds at once, since an idle UDP socket has room in its send buffer.
    EXPECT_EQ(nm.wait_socket(high, 1000, false, true), 1);
    ::close(high);
    setrlimit(RLIMIT_NOFILE, &lim);
}

} // namespace
