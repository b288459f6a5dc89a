// The one reading of text forms every reader shares: each form against its reading, the NUL byte's
// line and offset, and the scanner fed in pieces (a file read chunk by chunk) against the whole text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text_forms.h"

namespace {

using namespace std::string_literals;

TEST(text_forms, each_form_reads_as_the_plain_text_and_a_nul_inside_is_found) {
    struct row {
        const char* what;
        std::string text;
        std::string reading;
        bool clean;           // no NUL byte before the end
        uint64_t nul_line;
        uint64_t nul_offset;
    };
    const std::vector<row> rows = {
        {"plain", "a 1\nb 2\n", "a 1\nb 2\n", true, 0, 0},
        {"CR LF", "a 1\r\nb 2\r\n", "a 1\nb 2\n", true, 0, 0},
        {"CR line ends", "a 1\rb 2\r", "a 1\nb 2\n", true, 0, 0},
        {"a CR alone in a text with LF", "a\r1\nb 2\n", "a\n1\nb 2\n", true, 0, 0},
        {"CR LF and a CR alone", "a\r1\r\nb 2\r\n", "a\n1\nb 2\n", true, 0, 0},
        {"byte-order mark", "\xEF\xBB\xBF" "a 1\n", "a 1\n", true, 0, 0},
        {"a byte-order mark inside stays", "a\xEF\xBB\xBF 1\n", "a\xEF\xBB\xBF 1\n", true, 0, 0},
        {"NUL padding", "a 1\n\0\0\0"s, "a 1\n", true, 0, 0},
        {"NUL bytes only", "\0\0"s, "", true, 0, 0},
        {"no last line end", "a 1\nb 2", "a 1\nb 2", true, 0, 0},
        {"NUL inside a token", "a 1\nb \0" "2\n"s, "a 1\nb \0" "2\n"s, false, 2, 6},
        {"NUL inside, CR line ends", "a 1\rb 2\r\0x"s, "a 1\nb 2\n\0x"s, false, 3, 8},
        {"NUL inside, CR LF, a byte-order mark", "\xEF\xBB\xBF" "a\r\n\0b\r\n\0"s, "a\n\0b\n"s, false, 2, 6},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        std::string text = r.text;
        zt::text::nul_fault fault;
        EXPECT_EQ(zt::text::normalize(text, &fault), r.clean);
        EXPECT_EQ(text, r.reading);
        if (!r.clean) {
            EXPECT_EQ(fault.line, r.nul_line);
            EXPECT_EQ(fault.offset, r.nul_offset);
        }
        // The scanner, fed one byte at a time (a CR LF split between two pieces included), finds what
        // normalize finds.
        zt::text::form_scan scan;
        for (const char c : r.text) scan.feed(std::string_view(&c, 1));
        zt::text::nul_fault scanned;
        EXPECT_EQ(!scan.nul_inside(scanned), r.clean);
        if (!r.clean) {
            EXPECT_EQ(scanned.line, r.nul_line);
            EXPECT_EQ(scanned.offset, r.nul_offset);
        }
        if (r.clean) { EXPECT_EQ(scan.needs_change(), r.reading != r.text); }
    }
}

TEST(text_forms, log_copies_show_no_raw_byte) {
    EXPECT_EQ(zt::text::visible_text("a\tb\\c\r\n\x01\xFF"), "a\tb\\\\c\\r\\n\\x01\\xFF");
    EXPECT_EQ(zt::text::shown_char('x', false), "x");
    EXPECT_EQ(zt::text::shown_char(0xFF, false), "0xFF");
    EXPECT_EQ(zt::text::shown_char(0, true), "end of text");
    EXPECT_EQ(zt::text::nul_refusal("MPS", "m\x01.mps", {10, 67}),
              "MPS file <m\\x01.mps>: NUL byte in line 10 (file pos 67) before the end of the file; the file is refused");
}

TEST(text_forms, a_compressed_text_is_named_so_in_its_refusal) {
    // gzip's magic, then a header with NUL bytes in it: found fed in pieces and whole alike.
    const std::string gz("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03x", 11);
    zt::text::form_scan scan;
    scan.feed(gz.substr(0, 1));
    scan.feed(gz.substr(1));
    zt::text::nul_fault fed;
    ASSERT_TRUE(scan.nul_inside(fed));
    EXPECT_TRUE(fed.gzip);
    std::string text = gz;
    zt::text::nul_fault whole;
    EXPECT_FALSE(zt::text::normalize(text, &whole));
    EXPECT_TRUE(whole.gzip);
    EXPECT_EQ(zt::text::nul_refusal("MPS", "m.mps.gz", whole),
              "MPS file <m.mps.gz>: NUL byte in line 1 (file pos 3) before the end of the file; the file is refused: "
              "it is compressed (gzip): give it decompressed (gzip -dc m.mps.gz > m.mps) or through a pipe of gzip -dc.");
    EXPECT_EQ(zt::text::nul_refusal("MPS", "q.mps", whole),
              "MPS file <q.mps>: NUL byte in line 1 (file pos 3) before the end of the file; the file is refused: "
              "it is compressed (gzip): give it decompressed (gzip -dc q.mps > plain.mps) or through a pipe of gzip -dc.");
    EXPECT_EQ(zt::text::gzip_advice("model", "lp"),
              "it is compressed (gzip): give it decompressed (gzip -dc model > plain.lp), or through a pipe of gzip "
              "-dc and a link whose name has the extension (ln -s /dev/stdin q.lp, then gzip -dc model | tvx -lp=q.lp).");
    // A NUL inside a text that does not begin with the magic says nothing of compression.
    std::string plain("a\0b", 3);
    zt::text::nul_fault other;
    EXPECT_FALSE(zt::text::normalize(plain, &other));
    EXPECT_FALSE(other.gzip);
}

} // namespace
