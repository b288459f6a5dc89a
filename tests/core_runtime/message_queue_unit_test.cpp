/*
 * Checks how a queue unit cuts a text into fixed-size packs, numbers the messages and verifies its
 * sends, and how it behaves when no queue back end exists. Packs are built directly through
 * create_send_pack_list and inspected byte by byte, while send is judged by its result and its
 * console output. The unit that has sent is destroyed at the end, because a verification thread
 * may still be running.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/message_queue_unit.h"
#include "runtime_test_root.h"

namespace {

using zt::events::message_queue_unit;
using zt::events::sending_pack;

class message_queue_unit_test : public zt::testing_support::runtime_root_test {};

// The offsets fix the binary form of a pack: a 16-byte header, then 4061 bytes of data. A
// reordered or resized field would shift what a reader of the raw bytes finds.
TEST(sending_pack, layout) {
    EXPECT_EQ(offsetof(sending_pack, message_id), 0u);
    EXPECT_EQ(offsetof(sending_pack, pack_index), 4u);
    EXPECT_EQ(offsetof(sending_pack, pack_count), 6u);
    EXPECT_EQ(offsetof(sending_pack, data_length), 8u);
    EXPECT_EQ(offsetof(sending_pack, data), 16u);
    EXPECT_EQ(sizeof(sending_pack::data), 4061u);
    EXPECT_EQ(alignof(sending_pack), 8u);
}

TEST_F(message_queue_unit_test, texts_are_cut_into_packs) {
    message_queue_unit unit("q");
    struct item {
        size_t length;
        std::vector<uint64_t> pieces;
    };
    // A pack carries up to 4060 characters, one less than its data array. A text of 4061 therefore
    // needs a second pack for a single character, and 8127 gives 4060, 4060 and 7.
    const item cases[] = {{1, {1}}, {4060, {4060}}, {4061, {4060, 1}}, {2 * 4060 + 7, {4060, 4060, 7}}};
    for (const item& c : cases) {
        SCOPED_TRACE(c.length);
        std::string text(c.length, ' ');
        // The pattern repeats every 26 characters, and 4060 leaves a remainder of 4, so
        // neighbouring packs start at different letters and a piece taken from the wrong offset
        // shows up.
        for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
        zt::zt_vector<sending_pack> packs;
        ASSERT_TRUE(unit.create_send_pack_list(text, packs));
        ASSERT_EQ(packs.size(), c.pieces.size());
        for (size_t i = 0; i < packs.size(); ++i) {
            // Pack indexes count from 1, so the last pack has an index equal to pack_count.
            EXPECT_EQ(packs[i].pack_index, i + 1);
            EXPECT_EQ(packs[i].pack_count, packs.size());
            EXPECT_EQ(packs[i].data_length, c.pieces[i]);
            EXPECT_EQ(packs[i].message_id, packs[0].message_id);
            EXPECT_EQ(std::string(packs[i].data, packs[i].data_length), text.substr(i * 4060, c.pieces[i]));
            EXPECT_EQ(packs[i].data[4060], '\0');
        }
        if (packs.size() > 1) {   // the shared buffer keeps the previous pack's bytes behind the last piece
            EXPECT_EQ(packs.back().data[c.pieces.back()], packs[packs.size() - 2].data[c.pieces.back()]);
        }
    }
}

TEST_F(message_queue_unit_test, zero_byte_ends_the_copied_characters) {
    message_queue_unit unit("q");
    std::string text = "abc";
    text.push_back('\0');
    text += "def";
    zt::zt_vector<sending_pack> packs;
    ASSERT_TRUE(unit.create_send_pack_list(text, packs));
    ASSERT_EQ(packs.size(), 1u);
    // The length counts the whole text, 3 + 1 + 3 = 7, although copying stops at the zero byte and
    // leaves zeros where "def" would be.
    EXPECT_EQ(packs[0].data_length, 7u);
    EXPECT_EQ(std::string(packs[0].data, 7), std::string("abc\0\0\0\0", 7));
}

TEST_F(message_queue_unit_test, messages_are_numbered_one_after_another) {
    message_queue_unit unit("q");
    zt::zt_vector<sending_pack> a, b;
    ASSERT_TRUE(unit.create_send_pack_list("x", a));
    ASSERT_TRUE(unit.create_send_pack_list("y", b));
    EXPECT_EQ(b[0].message_id, a[0].message_id + 1);

    // The list still holds the pack of "x" here, so the check after it proves that a refused text
    // also empties the output list.
    std::string out = console_of([&] { EXPECT_FALSE(unit.create_send_pack_list("", a)); });
    EXPECT_TRUE(a.empty());
    EXPECT_NE(out.find("P message sending error: sending data is empty."), std::string::npos);
}

TEST_F(message_queue_unit_test, send_runs_the_verification) {
    auto unit = std::make_shared<message_queue_unit>("q");
    // Sends right after each other: each verification sees its own send complete.
    const std::string sends = console_of([&] {
        // The lengths run from 1 to 36001 characters, which makes 1, 3, 5, 7 and 9 packs.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE(unit->send(std::string(9000 * i + 1, 'z'), 5));
    });
    EXPECT_EQ(sends, "");
    EXPECT_FALSE(unit->is_reset_needed());

    unit->set_max_message_size(100);
    const std::string out = console_of([&] { EXPECT_FALSE(unit->send("payload", 5)); });
    // 4077 is the 16-byte header plus the 4061 data bytes. It leaves out tail padding: with an
    // alignment of 8, sizeof of the struct is at least 4080.
    EXPECT_NE(out.find("P message sending error: max_message_size (100) does not equal pack size (4077)."),
              std::string::npos);
    // destroy awaits the verification thread left by the last send, quietly.
    EXPECT_EQ(console_of([&] { unit->destroy(); }), "");
}

TEST_F(message_queue_unit_test, opening_and_receiving_fail_without_back_end) {
    message_queue_unit unit("q");
    bool called = false;
    // The assignment doubles as the return value, so the handler reports success and leaves a
    // trace if it ever runs.
    auto handler = [&](const char*) { return called = true; };
    EXPECT_FALSE(unit.check_only());
    EXPECT_FALSE(unit.open_only(handler));
    std::string out = console_of([&] { EXPECT_FALSE(unit.create_and_open(handler)); });
    // A failed creation also tries to stop the verification thread, which was not started here,
    // and so both thread messages appear exactly once.
    EXPECT_EQ(count_of(out, "Thread with name <message_queue_sending_verification_function> not found!"), 1u);
    EXPECT_EQ(count_of(out, "Thread <message_queue_sending_verification_function> does not exist and cannot be "
                            "stopped!"), 1u);
    out = console_of([&] { EXPECT_FALSE(unit.receive_and_call(5)); });
    EXPECT_NE(out.find("P message receiving error. Such queue does not exist."), std::string::npos);
    EXPECT_FALSE(called);
    EXPECT_FALSE(unit.has_handler());
}

} // namespace
