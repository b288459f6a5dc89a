/*
 * Pins down how uuid parses, prints, compares, hashes, moves and generates values. Whatever
 * accepted form goes in, to_string() gives lower case in 8-4-4-4-12 groups, and generated values
 * must survive that round trip. set() returns false both for text that is too short and for text
 * that yields the nil value, so the tests check the printed value as well.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "core/uuid.h"

namespace {

using zt::uuid;

const char* const c_sample = "a0b1c2d3-e4f5-a6b7-c8d9-eafbacbdcedf";

TEST(uuid, reads_the_usual_text_forms) {
    struct item {
        const char* text;
        bool ok;
        const char* printed;
    };
    const item cases[] = {
        {"{A0B1C2D3-E4F5-A6B7-C8D9-EAFBACBDCEDF}", true, c_sample},
        {"a0b1c2d3e4f5a6b7c8d9eafbacbdcedf", true, c_sample},
        {"[a0b1c2d3-e4f5-a6b7-c8d9-eafbacbdcedf]", true, c_sample},
        {"(A0B1 C2D3 E4F5 A6B7 C8D9 EAFB ACBD CEDF)", true, c_sample},
        {"a0b1c2d3e4f5a6b7c8d9eafbacbdcedf0123", true, c_sample},   // beyond 32 digits ignored
        {"00000000-0000-0000-0000-000000000000", false, "00000000-0000-0000-0000-000000000000"},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false, "00000000-0000-0000-0000-000000000000"},
        // non-digits count as 0; an unpaired last digit fills only the high half of its byte
        {"----------------------------------------1g", true, "10000000-0000-0000-0000-000000000000"},
        {"----------------------------------------abc", true, "abc00000-0000-0000-0000-000000000000"},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh object for each row, so that a value left by an earlier row cannot hide a failed
        // parse.
        uuid id;
        EXPECT_EQ(id.set(c.text), c.ok);
        EXPECT_EQ(id.to_string(), c.printed);
    }
}

TEST(uuid, short_text_leaves_the_value_unchanged) {
    uuid id;
    ASSERT_TRUE(id.set(c_sample));
    // One short of the 32 characters needed, so the refusal must come before any byte is
    // overwritten.
    EXPECT_FALSE(id.set("a0b1c2d3e4f5a6b7c8d9eafbacbdced"));   // 31 characters
    EXPECT_EQ(id.to_string(), c_sample);
}

TEST(uuid, equality_hash_and_move) {
    uuid a, b;
    ASSERT_TRUE(a.set(c_sample));
    ASSERT_TRUE(b.set("A0B1C2D3E4F5A6B7C8D9EAFBACBDCEDF"));
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    // The combining formula worked by hand over 16 zero bytes.
    uint64_t h = 0;
    // A zero byte adds nothing to its round, which leaves the constant and the two shifts; the
    // first round gives 0x9e3779b9.
    for (int i = 0; i < 16; ++i) h ^= 0x9e3779b9ull + (h << 6) + (h >> 2);
    EXPECT_EQ(uuid().hash(), static_cast<size_t>(h));
    EXPECT_NE(a.hash(), uuid().hash());

    uuid moved(std::move(a));
    EXPECT_EQ(moved, b);
    EXPECT_TRUE(a.is_nil());
    uuid target;
    target = std::move(moved);
    EXPECT_EQ(target, b);
    EXPECT_TRUE(moved.is_nil());
}

TEST(uuid, generated_identifiers_are_version_4) {
    std::unordered_set<uuid> seen;
    for (int i = 0; i < 200; ++i) {
        const uuid id = uuid::generate_uuid();
        const std::string text = id.to_string();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 follows 12 digits and 2 dashes; index 19 follows 16 digits and 3 dashes, where
        // the variant bits 10 allow only 8, 9, a or b.
        EXPECT_EQ(text[14], '4');   // 13th hex digit
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos);   // 17th hex digit
        uuid back;
        EXPECT_TRUE(back.set(text));
        EXPECT_EQ(back, id);
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 200u);
    uuid id;
    EXPECT_TRUE(id.generate_new_uuid());
    EXPECT_FALSE(id.is_nil());
}

} // namespace
