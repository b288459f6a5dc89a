/*
 * Checks how a log line is tagged, split into syslog datagrams and refused when the sender has no
 * socket. Tagging and splitting are static functions tested on plain text, with a callback
 * collecting the datagrams. The remaining tests use a live root and a sender that cannot open its
 * socket, so they cover the failing paths of init, send and get_status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/syslog_sender.h"
#include "runtime_test_root.h"

namespace {

using zt::logs::syslog_sender;

class syslog_sender_test : public zt::testing_support::runtime_root_test {
protected:
    // The base set-up must run first, because it creates the root that owns the network manager.
    void SetUp() override {
        runtime_root_test::SetUp();
        root_->network_manager()->init();
    }
};

std::vector<std::string> datagrams_of(int priority, const zt::static_string_t<2042>& tagged) {
    std::vector<std::string> out;
    syslog_sender::split_datagrams(priority, tagged,
                                   [&](const char* d, uint32_t n) { out.emplace_back(d, n); });
    return out;
}

TEST(syslog_datagrams, tagged_line_in_one_datagram) {
    const zt::static_string_t<2042> tagged = syslog_sender::build_tagged_text("talvex", 4242, "abc", 3);
    EXPECT_STREQ(tagged.c_str(), "[orvistor^talvex][pid: 4242]_abc");
    EXPECT_EQ(datagrams_of(6 + 8, tagged), std::vector<std::string>{"<14>[orvistor^talvex][pid: 4242]_abc"});
}

TEST(syslog_datagrams, long_lines_are_split_without_gaps) {
    struct item {
        int priority;
        uint32_t length;
        std::vector<size_t> sizes;
    };
    // A datagram holds at most 895 characters including the priority prefix, so a longer prefix
    // leaves less room for text. With <14> that is 891, and 2000 splits into 891, 891 and 218, the
    // last being 222 with its prefix. With <100> it is 890, so 1780 fills two exactly.
    const item cases[] = {
        {14, 2000, {895, 895, 222}},
        {11, 891, {895}},
        {11, 892, {895, 5}},
        {9, 2042, {895, 895, 261}},
        {100, 1780, {895, 895}},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, ' ');
        // The pattern repeats every 23 letters, which does not divide the piece sizes, so lost or
        // repeated text at a cut changes the joined result.
        for (uint32_t i = 0; i < c.length; ++i) text[i] = static_cast<char>('A' + i % 23);
        const zt::static_string_t<2042> tagged(text);
        const std::vector<std::string> d = datagrams_of(c.priority, tagged);
        const std::string prefix = "<" + std::to_string(c.priority) + ">";
        std::string joined;
        ASSERT_EQ(d.size(), c.sizes.size());
        for (size_t i = 0; i < d.size(); ++i) {
            EXPECT_EQ(d[i].size(), c.sizes[i]);
            ASSERT_EQ(d[i].rfind(prefix, 0), 0u);
            joined += d[i].substr(prefix.size());
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(syslog_datagrams, over_long_tagged_text_is_cut) {
    const std::string data(3000, 'q');
    const zt::static_string_t<2042> tagged = syslog_sender::build_tagged_text("talvex", 1, data.c_str(), data.size());
    EXPECT_EQ(tagged.size(), 2042u);
    // Data without a terminator is read only up to its length.
    const char raw[4] = {'x', 'y', 'z', 'w'};
    // The process number is padded to five places, hence four blanks before the 7.
    EXPECT_STREQ(syslog_sender::build_tagged_text("a", 7, raw, 3).c_str(), "[orvistor^a][pid:    7]_xyz");
}

TEST_F(syslog_sender_test, init_fails_without_a_reachable_socket) {
    struct item {
        const char* host;
        int port;
        const char* line;
    };
    // Ports -1 and 0 are both replaced by 514, while 6514 is kept. The messages show this even
    // though no socket is opened.
    const item cases[] = {
        {"", 514, "Syslog sender cannot be initialized: host empty."},
        {"logs.example", -1,
         "Syslog sender cannot open socket.  Socket_data: { host='logs.example', port=514, desc{family=2(inet_v4), "
         "type=2(datagram), protocol=17(UDP)}, ip=[none], socket=-1 }"},
        {"logs.example", 0, "port=514"},
        {"logs.example", 6514, "port=6514"},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.port);
        syslog_sender s;
        const std::string out = console_of([&] { EXPECT_FALSE(s.init(c.host, c.port)); });
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_FALSE(s.is_initialised());
        zt::net::socket_info status;
        EXPECT_FALSE(s.get_status(status));
        EXPECT_EQ(status.socket, -1);
    }
}

TEST_F(syslog_sender_test, sends_nothing_before_init_and_after_close) {
    syslog_sender s;
    EXPECT_FALSE(s.send(6, zt::static_string_t<2042>("hello")));
    EXPECT_FALSE(s.send(6, std::string()));
    // Closing a sender that was not initialised is allowed, and it goes on refusing to send
    // afterwards.
    s.close();
    EXPECT_FALSE(s.send(6, std::string("hello")));
    zt::net::socket_info status;
    EXPECT_FALSE(s.get_status(status));
}

} // namespace
