/*
 * Checks the string helpers mostly through tables, each row holding an input and its expected
 * result: lines and fields, command-line arguments, path pieces, boolean and number texts,
 * replacing, and wide strings. Many outputs are preset to a recognisable value, which shows
 * whether a helper replaces, extends or leaves alone what it is given. The helpers differ in this:
 * get_next_line replaces its output, split_string and int_vector_to_string append to theirs, and
 * is_bool keeps the old value on failure.
 */
#include "core/string_utils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

namespace su = zt::str_util;

TEST(str_util, get_next_line_reads_lines_and_fields) {
    // next is where reading goes on: behind the line and the whole run of line ends after it. In
    // the first row the \r\n\r\n at 3 to 6 is passed in one go, so the empty line is not reported
    // and next is 7, the d.
    struct line_case {
        std::string text;
        size_t start;
        char separator;
        bool skip;
        std::string line;
        size_t next;
    };
    // skip drops leading blanks and tabs, but not other control bytes such as \x01. In the row
    // with a NUL byte the line ends there, and next is 5, the size, so "cd" is passed over.
    const line_case cases[] = {
        {"abc\r\n\r\ndef", 0, '\0', false, "abc", 7},
        {"abc\r\n\r\ndef", 7, '\0', false, "def", 10},
        {"  \t x", 0, '\0', true, "x", 5},
        {"  \t x", 0, '\0', false, "  \t x", 5},
        {"abc", 3, '\0', false, "", 2},
        {"a,,b", 0, ',', true, "a", 3},
        {",a", 0, ',', true, "", 1},
        {"ab \n", 0, '\0', false, "ab ", 4},
        {std::string("ab\0cd", 5), 0, '\0', false, "ab", 5},
        {"\x01x\n", 0, '\0', true, "\x01x", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string line = "junk";
        EXPECT_EQ(su::get_next_line(c.text, c.start, line, c.separator, c.skip), c.next);
        EXPECT_EQ(line, c.line);
    }
    std::string line;
    // A start at the end of the text gives the size minus 1, as 3 in "abc" gives 2. For an empty
    // text, 0 - 1 wraps round to the largest size_t.
    EXPECT_EQ(su::get_next_line("", 0, line, '\0', false), std::numeric_limits<size_t>::max());
}

TEST(str_util, split_string_fields) {
    struct split_case {
        std::string text;
        std::vector<std::string> fields;
    };
    // A run of commas counts as one separator, but a comma at the very start yields an empty
    // field. Blanks go from the front of a field and stay at its end. A trailing comma adds
    // nothing, and neither does an empty text, whereas blanks alone give one empty field.
    const split_case cases[] = {
        {"a, b,c", {"a", "b", "c"}},
        {"a,,b", {"a", "b"}},
        {",a", {"", "a"}},
        {"a ,b", {"a ", "b"}},
        {"   ", {""}},
        {"a,b,", {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The preset entry must stay in front: a caller that wants only the new fields has to
        // clear the vector first.
        std::vector<std::string> out{"kept"};
        su::split_string(c.text, ',', out);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.fields.begin(), c.fields.end());
        EXPECT_EQ(out, expected);
    }
}

TEST(str_util, parse_cmd_args_builds_the_key_map) {
    using map = std::map<std::string, std::string>;
    // expected is the whole map, arg0 included, which holds the program name and is not replaced
    // by -arg0=q. An empty argument is skipped, so -k still takes the v behind it; a lone dash
    // makes no key but ends the wait for a value, so v becomes a key itself.
    struct args_case {
        std::vector<std::string> args;
        map expected;
    };
    // A plain word becomes the value of a key just before it that has none yet, otherwise a key
    // with empty text. One leading dash is removed, so --verbose gives "-verbose", and -5 is a key
    // rather than the value of -n. Only the first = splits: -a=x=y gives "x=y".
    const args_case cases[] = {
        {{"prog", "-c", "my.cfg", "-cnf=a.cnf", "verbose", "-x"},
         {{"arg0", "prog"}, {"c", "my.cfg"}, {"cnf", "a.cnf"}, {"verbose", ""}, {"x", ""}}},
        {{"p"}, {{"arg0", "p"}}},
        {{"p", "-k=1", "-k=2", "-k", "3"}, {{"arg0", "p"}, {"k", "3"}}},   // the last value counts
        {{"p", "-k=1", "-j", "-k=2"}, {{"arg0", "p"}, {"k", "2"}, {"j", ""}}},
        {{"p", "-a", "-b", "x"}, {{"arg0", "p"}, {"a", ""}, {"b", "x"}}},
        {{"p", "-a=x=y"}, {{"arg0", "p"}, {"a", "x=y"}}},
        {{"p", "word"}, {{"arg0", "p"}, {"word", ""}}},
        {{"p", "-n", "-5"}, {{"arg0", "p"}, {"n", ""}, {"5", ""}}},
        {{"p", "--verbose", "--"}, {{"arg0", "p"}, {"-verbose", ""}, {"-", ""}}},
        {{"p", "-k", "", "v"}, {{"arg0", "p"}, {"k", "v"}}},
        {{"p", "-k", "-", "v"}, {{"arg0", "p"}, {"k", ""}, {"v", ""}}},
        {{"p", "-e="}, {{"arg0", "p"}, {"e", ""}}},
        {{"p", "-arg0=q"}, {{"arg0", "p"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.size() > 1 ? c.args[1] : c.args[0]);
        std::vector<char*> argv;
        for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
        map out{{"stale", "1"}};
        EXPECT_TRUE(su::parse_cmd_args(static_cast<int>(argv.size()), argv.data(), out));
        EXPECT_EQ(out, c.expected);
    }
    std::map<std::string, std::string> out{{"stale", "1"}};
    // Without arguments the call fails, yet the stale entry is cleared just as on success.
    EXPECT_FALSE(su::parse_cmd_args(0, nullptr, out));
    EXPECT_TRUE(out.empty());
}

TEST(str_util, path_pieces) {
    struct path_case {
        std::string path;
        std::string directory, name, name_without_ext, extension;
    };
    // Slash and backslash both separate folders, and the directory keeps the last one. A dot
    // starts an extension only inside the name and not as its first character, so dir.old/file and
    // .bashrc have none. The extension comes back in lower case and without its dot; the name
    // keeps its case.
    const path_case cases[] = {
        {"/a/b/c.txt", "/a/b/", "c.txt", "c", "txt"},
        {"c.txt", "", "c.txt", "c", "txt"},
        {"/a/b/", "/a/b/", "", "", ""},
        {"a\\b/c", "a\\b/", "c", "c", ""},
        {"a/b\\c", "a/b\\", "c", "c", ""},
        {"dir/File.CNF", "dir/", "File.CNF", "File", "cnf"},
        {"dir.old/file", "dir.old/", "file", "file", ""},
        {".bashrc", "", ".bashrc", ".bashrc", ""},
        {"file.", "", "file.", "file", ""},
        {"/p/model.lp", "/p/", "model.lp", "model", "lp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string dir = "x", name = "x", bare = "x", ext = "x";
        EXPECT_EQ(su::get_directory_from_path(c.path, dir), !c.directory.empty());
        EXPECT_EQ(dir, c.directory);
        EXPECT_EQ(su::get_file_name_from_path(c.path, name), !c.name.empty());
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(su::get_file_name_without_ext(c.path, bare), !c.name.empty());
        EXPECT_EQ(bare, c.name_without_ext);
        EXPECT_EQ(su::get_file_extension(c.path, ext), !c.extension.empty());
        EXPECT_EQ(ext, c.extension);
    }
    std::string p = "x/a.b.c";
    // Only the last extension goes, and the path in front stays.
    su::crop_file_extension(p);
    EXPECT_EQ(p, "x/a.b");
    p = "x/.cfg";
    su::crop_file_extension(p);
    EXPECT_EQ(p, "x/.cfg");
    // The result is the index behind the last separator: the second slash is at 5, so the name
    // starts at 6.
    EXPECT_EQ(su::get_directory_name_pos("a/b\\c/d"), 6u);
}

TEST(str_util, case_and_boolean_texts) {
    std::string t = "AbZ[9]\xC4";
    su::do_lower_case_string(t);
    EXPECT_EQ(t, "abz[9]\xC4");
    EXPECT_TRUE(su::case_insensitive_compare("Key", "kEY"));
    // [ is 0x5B and { is 0x7B, apart by the same bit 0x20 as a capital and its small letter, and
    // the comparison treats them as equal. do_lower_case_string above leaves [ alone.
    EXPECT_TRUE(su::case_insensitive_compare("[", "{"));
    EXPECT_FALSE(su::case_insensitive_compare("Key", "Keys"));
    EXPECT_FALSE(su::case_insensitive_compare("a", "b"));

    struct bool_case {
        const char* text;
        bool ok, value;
    };
    const bool_case cases[] = {{"YES", true, true},  {"y", true, true},      {"1", true, true},
                               {"True", true, true}, {"no", true, false},    {"N", true, false},
                               {"0", true, false},   {"FALSE", true, false}, {" yes", false, false},
                               {"2", false, false},  {"", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool v = false;
        EXPECT_EQ(su::is_bool(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.value);
        }
    }
    // Starts as true because a failing call that wrote false would go unnoticed otherwise.
    bool untouched = true;
    EXPECT_FALSE(su::is_bool("maybe", untouched));
    EXPECT_TRUE(untouched);
}

TEST(str_util, number_texts) {
    struct number_case {
        const char* text;
        bool ok;
        double value;
    };
    // The whole text has to be a number: a plus sign, a blank at either end or a trailing letter
    // is refused. A refusal sets the output to 0, which the preset 99 makes visible.
    const number_case cases[] = {
        {"42", true, 42},
        {"-7", true, -7},
        {"2147483647", true, 2147483647.0},
        {"-2147483648", true, -2147483648.0},
        {"0.25", true, 0.25},
        {"1e300", true, 1e300},
        {"+1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1x", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"nan", false, 0},
        {"1e", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        double d = 99;
        float f = 99;
        EXPECT_EQ(su::is_double(c.text, d), c.ok);
        EXPECT_EQ(d, c.value);
        EXPECT_EQ(su::is_float(c.text, f), c.ok);
        // The expected value is narrowed to float as well, since a float cannot hold 2147483647
        // exactly and the nearest one is 2147483648.
        EXPECT_EQ(f, static_cast<float>(c.value));
    }
}

TEST(str_util, replace_string_repeats_until_stable) {
    struct replace_case {
        std::string text, search, replacement, expected;
    };
    // Replacing goes on over its own result: "aab" becomes "ab" and then "b", and five blanks
    // shrink to one. Where the replacement contains the search text this would never end, so "a"
    // to "aa" is done once. An empty search text changes nothing.
    const replace_case cases[] = {
        {"a     b", "  ", " ", "a b"}, {"ab", "a", "", "b"},     {"a", "a", "aa", "aa"},
        {"xyz", "", "q", "xyz"},       {"aaa", "a", "a", "aaa"}, {"abab", "ab", "c", "cc"},
        {"aab", "ab", "b", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + "/" + c.search);
        std::string t = c.text;
        su::replace_string(t, c.search, c.replacement);
        EXPECT_EQ(t, c.expected);
    }
}

TEST(str_util, remove_crlf_and_int_vector_text) {
    std::string t = "a\r\nb\n";
    // Each \r and each \n becomes one blank, so \r\n leaves two and the length stays the same.
    su::remove_CRLF(t);
    EXPECT_EQ(t, "a  b ");
    std::string out = "v:";
    su::int_vector_to_string(out, zt::zt_vector<int>{1, -2, 3}, ", ");
    EXPECT_EQ(out, "v:1, -2, 3");
    su::int_vector_to_string(out, zt::zt_vector<int>{}, ", ");
    EXPECT_EQ(out, "v:1, -2, 3");
    std::string cut;
    su::int_vector_to_string(cut, zt::zt_vector<int>{1, 2}, std::string(30, '-').c_str());
    EXPECT_EQ(cut, "1" + std::string(27, '-'));
}

TEST(str_util, wide_conversions) {
    std::wstring w = L"x";
    EXPECT_TRUE(su::wstr_from_string("a\xC4", w));
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0], L'a');
    // Each byte is widened by itself and with its sign: 0xC4 becomes -60, not 196. The cast to
    // signed char keeps the expectation the same where plain char is unsigned.
    EXPECT_EQ(static_cast<long>(w[1]), static_cast<long>(static_cast<signed char>('\xC4')));
    EXPECT_FALSE(su::wstr_from_string("", w));
    EXPECT_TRUE(w.empty());
    std::string s = "keep";
    // From here on the conversions are expected to fail even for a plain x. The first three also
    // empty their output; the last two leave it as it was.
    EXPECT_FALSE(su::str_from_wstring(L"x", s));
    EXPECT_TRUE(s.empty());
    s = "keep";
    EXPECT_FALSE(su::utf8_from_wstring(L"x", s));
    EXPECT_TRUE(s.empty());
    w = L"keep";
    EXPECT_FALSE(su::wstr_from_utf8("x", w));
    EXPECT_TRUE(w.empty());
    s = "keep";
    EXPECT_FALSE(su::str_locale_from_utf8("x", s));
    EXPECT_FALSE(su::utf8_from_str_locale("x", s));
    EXPECT_EQ(s, "keep");
}

} // namespace
