/*
 * Pins down how zt::json_box parses, reads, builds and dumps JSON, down to the wording of its log
 * messages. A box starts as null and becomes an object or array through a setter, push_back or
 * parse; typed getters then copy members into output arguments and return whether that succeeded.
 * Calls are wrapped in logged() so that the result, the output argument and the log text can be
 * checked together. A failed parse leaves the box refusing access until create(), so the order of
 * steps in the first test matters.
 */
#include "core/json_box.h"
#include "param_test_util.h"

using tvx_test::root_fixture;

namespace {
class json : public root_fixture {};
} // namespace

TEST_F(json, parse_states_and_text) {
    zt::json_box box;
    std::string dump;
    ASSERT_TRUE(box.get_dump(dump));
    EXPECT_EQ(dump, "null");
    ASSERT_TRUE(box.set_int64("n", 3));
    ASSERT_TRUE(box.get_dump(dump));
    EXPECT_EQ(dump, "{\n    \"n\": 3\n}");

    const std::string good = R"({"a": 1})";
    ASSERT_TRUE(box.parse(good));
    EXPECT_EQ(box.get_json_text(), good);

    // The error line gives the parser's position and reason.
    std::string log = logged([&] { EXPECT_FALSE(box.parse("{\"a\": 1} trailing")); });
    // Columns count from 1 and point at the character that broke the parse. Here 't' in column 10
    // starts the literal true, 'r' still fits, and the 'a' in column 12 does not.
    EXPECT_TRUE(contains(log,
                         "JSON format error at line 1, column 12: syntax error while parsing value - invalid "
                         "literal; last read: '1} tra'; expected end of input. Message: {\"a\": 1} trailing"))
        << log;
    // The trailing comma makes the parser expect another key, so the error falls on the closing
    // brace: the 22-character name fills columns 3 to 24, the comma is column 29 and the brace 30.
    log = logged([&] { EXPECT_FALSE(box.parse("{\"dade.search_time_limit\": 8,}")); });
    EXPECT_TRUE(
        contains(log, "JSON format error at line 1, column 30: syntax error while parsing object key - "
                      "unexpected '}'; expected string literal. Message: {\"dade.search_time_limit\": 8,}"))
        << log;
    log = logged([&] { EXPECT_FALSE(box.parse("{\n  \"a\": 1,\n}")); });
    EXPECT_TRUE(contains(log,
                         "JSON format error at line 3, column 1: syntax error while parsing object key - "
                         "unexpected '}'; expected string literal."))
        << log;
    // The failed parse also drops the stored text, and the reads and writes below are refused
    // until create() starts afresh.
    EXPECT_EQ(box.get_json_text(), "");
    int value = 0;
    log = logged([&] { EXPECT_FALSE(box.get_int("a", value, true)); });
    EXPECT_TRUE(contains(log, "Json system is invalid!"));  // logged even when silent
    log = logged([&] { EXPECT_FALSE(box.set_bool("a", true)); });
    EXPECT_TRUE(contains(log, "Json system is invalid!"));
    EXPECT_FALSE(box.parse("/* comment */ {}"));
    ASSERT_TRUE(box.create());
    EXPECT_TRUE(box.set_bool("a", true));
}

TEST_F(json, typed_reads_convert_strings_and_refuse_other_kinds) {
    // Boundary inputs: big is 2^32 + 1, which an int read cuts to its low 32 bits, giving 1, and
    // s_huge is one above the largest int64. The JSON number -1 wraps to 4294967295 in get_uint,
    // while the string "-12" is refused there.
    zt::json_box box(R"({"int": 5, "real": 5.0, "neg": -1, "big": 4294967297, "t": true, "null": null,
                         "s_neg": "-12", "s_bad": "12a", "s_plus": "+12", "s_blank": " 12", "s_five": "5",
                         "s_yes": "Yes", "s_huge": "9223372036854775808", "s_word": "word"})");
    enum read_kind { r_int, r_uint, r_int64, r_double, r_bool, r_string };
    const struct {
        read_kind kind; const char* key; bool ok; double value; const char* warning;
    } cases[] = {
        {r_double, "int", false, 0, "Json: type of key <int> is not double!"},
        {r_double, "real", true, 5, nullptr},
        {r_double, "s_five", true, 5, nullptr},
        {r_double, "s_word", false, 0, "Json: in key <s_word> value <word> is not double!"},
        {r_int, "s_neg", true, -12, nullptr},
        {r_int, "s_bad", false, 0, "Json: in key <s_bad> value <12a> is not integer!"},
        {r_int, "s_plus", false, 0, "value <+12> is not integer!"},
        {r_int, "s_blank", false, 0, "value < 12> is not integer!"},
        {r_int, "t", false, 0, "Json: type of key <t> is not integer!"},
        {r_int, "real", false, 0, "Json: type of key <real> is not integer!"},
        {r_int, "big", true, 1, nullptr},
        {r_uint, "s_neg", false, 0, "Json: in key <s_neg> value <-12> is not (un-signed) integer!"},
        {r_uint, "neg", true, 4294967295.0, nullptr},
        {r_int64, "s_huge", false, 0, "value <9223372036854775808> is not (un-signed) 64-bit-integer !"},
        {r_int64, "big", true, 4294967297.0, nullptr},
        {r_int64, "t", false, 0, "Json: type of key <t> is not big integer!"},
        {r_bool, "s_yes", true, 1, nullptr},
        {r_bool, "int", false, 0, "Json: type of key <int> is not boolean!"},
        {r_bool, "s_word", false, 0, "Json: in key <s_word> value <word> is not boolean!"},
        {r_string, "int", false, 0, "Json: type of key <int> is not string!"},
        {r_int, "missing", false, 0, "Json: key <missing> not found!"},
        {r_int, "null", false, 0, "Json: key <null> is null!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        double got = -7;  // marks an untouched output
        bool ok = false;
        const std::string log = logged([&] {
            int i = -7; unsigned int u = 7; std::int64_t l = -7; double d = -7; bool b = false; std::string s;
            switch (c.kind) {
            case r_int: ok = box.get_int(c.key, i); got = i; break;
            // An unsigned output cannot hold -7, so 7 marks it as untouched and is mapped to -7
            // for the shared check below.
            case r_uint: ok = box.get_uint(c.key, u); got = u == 7 ? -7 : double(u); break;
            case r_int64: ok = box.get_int64(c.key, l); got = double(l); break;
            case r_double: ok = box.get_double(c.key, d); got = d; break;
            // For a bool, false is the untouched mark; this works because the one bool row that
            // succeeds expects true.
            case r_bool: ok = box.get_bool(c.key, b); got = b ? 1 : -7; break;
            case r_string: ok = box.get_string(c.key, s); break;
            }
        });
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(got, c.value);
            EXPECT_EQ(log, "");
        } else {
            // A refused string leaves the output as it was, except get_double, which gives 0.
            EXPECT_EQ(got, c.kind == r_double && std::string(c.key) == "s_word" ? 0.0 : -7.0);
            EXPECT_TRUE(contains(log, c.warning)) << log;
        }
    }
    int value = 0;
    // The third argument silences the missing-key message, but the call still fails.
    EXPECT_EQ(logged([&] { EXPECT_FALSE(box.get_int("missing", value, true)); }), "");
}

TEST_F(json, arrays_keys_and_nesting) {
    zt::json_box box(R"({"ints": [1, -2, 3.9, true], "strs": ["a", "b"], "mixed": [1, "x"], "huge": [1e300]})");
    // The 9 must vanish: a successful read replaces the content. Elements convert one by one, so
    // 3.9 is cut to 3 and true becomes 1.
    zt::zt_vector<int> ints = {9};
    ASSERT_TRUE(box.get_int_array("ints", ints));
    EXPECT_EQ(ints, (zt::zt_vector<int>{1, -2, 3, 1}));
    std::vector<std::string> strs;
    ASSERT_TRUE(box.get_str_array("strs", strs));
    EXPECT_EQ(strs, (std::vector<std::string>{"a", "b"}));
    // One unfit element refuses the whole array. In "mixed" the 1 would convert before "x" fails,
    // yet kept must still be {9}, so no partial result may reach the output.
    for (const char* key : {"mixed", "huge", "strs"}) {
        SCOPED_TRACE(key);
        zt::zt_vector<int> kept = {9};
        const std::string log = logged([&] { EXPECT_FALSE(box.get_int_array(key, kept)); });
        EXPECT_TRUE(contains(log, std::string("Json: type of key <") + key + "> is not int array!"));
        EXPECT_EQ(kept, zt::zt_vector<int>{9});
    }
    const std::string log = logged([&] { EXPECT_FALSE(box.get_str_array("mixed", strs)); });
    EXPECT_TRUE(contains(log, "Json: type of key <mixed> is not string array!"));

    zt::json_box array("[10, 20, 30]");
    std::vector<std::string> keys;
    // An array lists its indices as text, a scalar yields a single key, and a null box has no list
    // and returns false.
    ASSERT_TRUE(array.get_key_list(keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"0", "1", "2"}));
    zt::json_box single("7");
    ASSERT_TRUE(single.get_key_list(keys));
    EXPECT_EQ(keys, std::vector<std::string>{""});
    zt::json_box empty;
    EXPECT_FALSE(empty.get_key_list(keys));

    // The first push_back turns a null box into an array, and a null child is kept as a member
    // rather than dropped.
    zt::json_box list;
    ASSERT_TRUE(list.push_back(single));
    ASSERT_TRUE(list.push_back(array));
    zt::json_box parent;
    ASSERT_TRUE(parent.add_child("list", list));
    ASSERT_TRUE(parent.add_child("nothing", empty));
    ASSERT_TRUE(parent.set_int_array("pair", {1, 2}));
    std::string dump;
    ASSERT_TRUE(parent.get_dump(dump));
    EXPECT_EQ(dump,
              "{\n    \"list\": [\n        7,\n        [\n            10,\n            20,\n            30\n        ]\n"
              "    ],\n    \"nothing\": null,\n    \"pair\": [\n        1,\n        2\n    ]\n}");
}

TEST_F(json, members_keep_insertion_order_on_dump) {
    zt::json_box box;
    box.set_string("zeta", "z");
    box.set_double("alpha", 0.5);
    box.set_bool("mid", false);
    box.set_string("zeta", "again");  // keeps its place
    box.set_str_array("list", {"ü", "x"});
    std::string dump;
    ASSERT_TRUE(box.get_dump(dump));
    EXPECT_EQ(dump, "{\n    \"zeta\": \"again\",\n    \"alpha\": 0.5,\n    \"mid\": false,\n    \"list\": [\n"
                    "        \"ü\",\n        \"x\"\n    ]\n}");

    // The bytes FF FE are not valid UTF-8, so the dump fails and logs. The output argument is then
    // left alone, and the result is true with earlier text in it but false with an empty string.
    box.set_string("bad", std::string("\xff\xfe"));
    std::string kept = "previous";
    const std::string log = logged([&] { EXPECT_TRUE(box.get_dump(kept)); });
    EXPECT_TRUE(contains(log, "Json dump error: "));
    EXPECT_EQ(kept, "previous");
    std::string none;
    EXPECT_FALSE(box.get_dump(none));
}
