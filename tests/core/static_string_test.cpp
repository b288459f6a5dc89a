/*
 * Pins down the fixed-capacity string and the builder that formats messages into a ring of such
 * strings. The capacity is the template argument and counts text bytes only; the terminating NUL
 * sits behind it. Builder calls in this source file share one ring, so a returned reference keeps
 * its text only until the ring comes round again, while ssb_in_other_file reaches a second ring.
 * The later tests work on short strings of capacity 27, where a few letters are enough to reach
 * the limit.
 */
#include "core/static_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <unordered_set>

namespace core_test {
// Slot of the ring of another source file (see ssb_other_file.cpp).
const zt::static_string_t<2042>& ssb_in_other_file(int n);
} // namespace core_test

namespace {

using core_test::ssb_in_other_file;
using s27 = zt::static_string_t<27>;

TEST(static_string, builder_cuts_long_messages_at_capacity) {
    const std::string long_text(3000, 'q');
    const auto& slot = zt::ssb("%s", long_text);
    EXPECT_EQ(slot.size(), 2042u);
    EXPECT_EQ(std::strlen(slot.c_str()), 2042u);
    EXPECT_EQ(std::string(slot.c_str()), long_text.substr(0, 2042));
}

TEST(static_string, builder_formats_arguments) {
    const zt::static_string_t<122> name("blk");
    const char array[] = "arr";
    const std::string s = "str";
    EXPECT_STREQ(zt::ssb("Syslog sender cannot be initialized: host empty.", "").c_str(),
                 "Syslog sender cannot be initialized: host empty.");
    // A static string, a char array and a std::string all go to %s as they are, without c_str().
    EXPECT_STREQ(zt::ssb("%s|%s|%s|%d|%c|%.2f", name, array, s, -7, 'x', 0.5).c_str(),
                 "blk|arr|str|-7|x|0.50");
    EXPECT_TRUE(zt::ssb("%s", "").empty());
}

TEST(static_string, ring_wraps_after_250_messages_per_file) {
    // Slots are told apart by address. Messages 1 to 249 must not land on the slot of message 0,
    // and message 250 must. Only the distance counts, so it does not matter where earlier tests
    // left the ring.
    const auto* first = &zt::ssb("m%d", 0);
    const auto* other_first = &ssb_in_other_file(0);
    for (int i = 1; i < 250; ++i) EXPECT_NE(&zt::ssb("m%d", i), first);
    const auto* again = &zt::ssb("m%d", 250);
    EXPECT_EQ(again, first);
    EXPECT_STREQ(first->c_str(), "m250");
    // The other file's ring was not touched by the 251 calls above.
    EXPECT_STREQ(other_first->c_str(), "other 0");
}

TEST(static_string, append_and_push_back_stop_at_capacity) {
    // 26 letters leave one free byte, so only the x of "xyz" goes in, at index 26, with the
    // terminator at 27. The push_back on the full string then changes nothing.
    s27 s(std::string(26, 'a'));
    s.append("xyz");
    EXPECT_EQ(s.size(), 27u);
    EXPECT_EQ(s.c_str()[26], 'x');
    EXPECT_EQ(s.c_str()[27], '\0');
    s.push_back('k');
    EXPECT_EQ(s.size(), 27u);
    EXPECT_EQ(s.c_str()[26], 'x');

    s27 t("ab");
    // Source and target are the same buffer here; the append must stop after the original two
    // letters.
    t.append(t);
    EXPECT_STREQ(t.c_str(), "abab");
    t.append(static_cast<const char*>(nullptr));
    t.append(std::string("c"));
    EXPECT_STREQ(t.c_str(), "ababc");
}

TEST(static_string, set_setn_and_copies) {
    s27 s;
    EXPECT_EQ(s.set("abcdef", 3), 3u);
    EXPECT_STREQ(s.c_str(), "abc");
    EXPECT_EQ(s.set(static_cast<const char*>(nullptr), 5), 0u);
    EXPECT_TRUE(s.empty());
    // setn takes the length as given: two letters are padded with three NUL bytes, and size()
    // counts them. The six compared bytes include the terminator, which a string comparison would
    // never reach.
    EXPECT_EQ(s.setn("ab", 5), 5u);
    EXPECT_EQ(s.size(), 5u);
    EXPECT_EQ(std::memcmp(s.data(), "ab\0\0\0\0", 6), 0);
    EXPECT_EQ(s.set(std::string(40, 'z'), UINT32_MAX), 27u);
    EXPECT_EQ(s27(static_cast<const char*>(nullptr)).size(), 0u);
    const s27 copy(s);
    EXPECT_EQ(copy.size(), 27u);
    EXPECT_EQ(copy.compare(s), 0);
    EXPECT_LT(s27("abc").compare("abd"), 0);
    EXPECT_GT(s27("b").compare(std::string("a")), 0);
}

TEST(static_string, resize_and_set_char) {
    s27 s("ab");
    EXPECT_EQ(s.resize(4), 4u);
    EXPECT_EQ(std::memcmp(s.data(), "ab\0\0\0", 5), 0);

    s27 g("ab");
    // With true as the last argument the string grows to reach the index: 10 gives size 11, and
    // the gap, sampled at index 5, reads as NUL.
    EXPECT_TRUE(g.set_char(10, 'q', true));
    EXPECT_EQ(g.size(), 11u);
    EXPECT_EQ(g.data()[10], 'q');
    EXPECT_EQ(g.data()[5], '\0');

    s27 h("ab");
    // Index 40 cannot be reached, so the call returns false, yet the string has grown to its full
    // 27 bytes. A false result with growth allowed does not mean an unchanged string.
    EXPECT_FALSE(h.set_char(40, 'q', true));
    EXPECT_EQ(h.size(), 27u);
    EXPECT_EQ(h.data()[26], '\0');
    EXPECT_FALSE(h.set_char(40, 'q', true)); // already at capacity: unchanged

    s27 k("ab");
    EXPECT_FALSE(k.set_char(5, 'q', false));
    EXPECT_EQ(k.size(), 2u);
    EXPECT_TRUE(k.set_char(1, 'z', false));
    EXPECT_STREQ(k.c_str(), "az");
}

TEST(static_string, numbers_print_in_full) {
    s27 s;
    // The smallest signed values have no positive counterpart in their type, so they catch a
    // conversion that simply negates. INT_MIN takes a sign and 10 digits, 11 characters.
    EXPECT_STREQ(s.set_int(INT_MIN).c_str(), "-2147483648");
    EXPECT_EQ(s.size(), 11u);
    EXPECT_STREQ(s.set_uint64(UINT64_MAX).c_str(), "18446744073709551615");
    EXPECT_EQ(s.size(), 20u);
    EXPECT_STREQ(s.set_int64(INT64_MIN).c_str(), "-9223372036854775808");
    EXPECT_STREQ(s.set_uint(4000000000u).c_str(), "4000000000");
}

TEST(static_string, begin_end_and_lower_case) {
    const s27 abc("abc");
    // end() points at the last character, not one past it as in the standard containers; a loop
    // that stops on reaching end() would miss the c.
    EXPECT_EQ(*abc.end(), 'c');
    EXPECT_EQ(abc.end(), abc.data() + 2);
    const s27 e1, e2;
    EXPECT_EQ(e1.begin(), e1.end());
    EXPECT_EQ(e1.begin(), e2.begin());
    EXPECT_EQ(*e1.begin(), '\0');

    s27 mixed("AbZ_9\xC4q");
    mixed.do_lower_case();
    EXPECT_STREQ(mixed.c_str(), "abz_9\xC4q");
}

// A text cut to the capacity is cut between letters: a UTF-8 character of 2, 3 or 4 bytes that would
// not fit whole is left out, while bytes that form no character (Latin-1, a lead byte without its
// tail) stand alone and are cut like ASCII. Every way in that cuts (construction, set, setn, append,
// the message builder) cuts alike.
TEST(static_string, a_cut_falls_between_letters) {
    // kept is the byte count left by a capacity of 27. Behind 26 letters a two-byte letter would
    // need bytes 27 and 28, so 26 remain; behind 25 it fits and only the x is lost.
    const struct {
        const char* what;
        std::string text;
        size_t kept;
    } cases[] = {
        {"ASCII", std::string(30, 'a'), 27},
        {"a two-byte letter across the cut", std::string(26, 'a') + "\xC3\xA9", 26},
        {"a two-byte letter that fits", std::string(25, 'a') + "\xC3\xA9x", 27},
        {"a three-byte letter across the cut", std::string(25, 'a') + "\xE2\x82\xAC", 25},
        {"a four-byte letter across the cut", std::string(24, 'a') + "\xF0\x9F\x98\x80", 24},
        {"Latin-1 bytes", std::string(26, 'a') + "\xFC\xFC", 27},
        {"a lead byte without its tail", std::string(26, 'a') + "\xC3x", 27},
        {"an overlong form", std::string(26, 'a') + "\xC0\x80", 27},
        {"a surrogate's bytes", std::string(25, 'a') + "\xED\xA0\x80", 27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string want = c.text.substr(0, c.kept);
        EXPECT_EQ(std::string(s27(c.text).c_str()), want);
        s27 set;
        EXPECT_EQ(set.set(c.text, UINT32_MAX), c.kept);
        EXPECT_EQ(set.size(), c.kept);
        s27 setn;
        setn.setn(c.text.c_str(), static_cast<uint32_t>(c.text.size()));
        EXPECT_EQ(std::string(setn.c_str(), setn.size()), want);
        // One letter is already there when the rest arrives, so the cut has to count the old text
        // and the new together.
        s27 appended("a");
        appended.append(c.text.substr(1));
        EXPECT_EQ(std::string(appended.c_str()), want);
    }
    const std::string letters = std::string(2041, 'm') + "\xC3\xA9";
    EXPECT_EQ(std::string(zt::ssb("%s", letters).c_str()), std::string(2041, 'm'));
}

TEST(static_string, hash_matches_std_string_and_equality_uses_text) {
    const zt::static_string_t<122> a("row_7");
    // Equal hashes for equal text mean that leftover bytes behind the terminator must not enter
    // the hash.
    EXPECT_EQ(std::hash<zt::static_string_t<122>>{}(a), std::hash<std::string>{}("row_7"));
    std::unordered_set<zt::static_string_t<122>> names{a, "col_1"};
    EXPECT_EQ(names.count("row_7"), 1u);
    EXPECT_EQ(names.count("row_8"), 0u);
}

} // namespace
