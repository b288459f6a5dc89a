#pragma once
// The one reading of a text's forms that every model reader and the configuration reader share:
// a UTF-8 byte-order mark at the start is no part of the text, NUL bytes that end the text are
// padding, CR LF and a CR alone each end a line as LF does; a NUL byte before the end holds text
// behind it that a reader would lose, so it refuses the text (with its line). Also the log-safe
// copy of text bytes. Stateless functions and a small scanner object; any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace zt::text {

// Where a NUL byte stands before the end of a text: its 1-based line and its byte offset in the
// text as read (the byte-order mark included).
struct nul_fault {
    uint64_t line = 0;
    uint64_t offset = 0;
    bool gzip = false;  // the text begins with gzip's magic bytes: a compressed file
};

// What a text holds of the forms above, fed in pieces (a file read chunk by chunk) or whole.
class form_scan {
public:
    void feed(std::string_view piece);
    bool has_bom() const noexcept { return bom_ == 3; }
    bool has_cr() const noexcept { return cr_; }
    bool has_trailing_nul() const noexcept { return size_ > 0 && last_non_nul_ + 1 < size_; }
    // A NUL byte followed by any other byte; `fault` says where the first one stands.
    bool nul_inside(nul_fault& fault) const noexcept;
    // Whether the text differs from its one reading (normalize would change it).
    bool needs_change() const noexcept { return has_bom() || cr_ || has_trailing_nul(); }

private:
    uint64_t size_ = 0;
    uint64_t line_ = 1;               // line of the next byte
    uint64_t last_non_nul_ = UINT64_MAX;
    uint64_t first_nul_ = UINT64_MAX;
    uint64_t first_nul_line_ = 0;
    int bom_ = 0;                     // bytes of the mark matched at the start (3: a whole mark)
    int gzip_ = 0;                    // bytes of gzip's magic matched at the start (2: both)
    bool cr_ = false;
    bool after_cr_ = false;           // the last byte fed was a CR
};

// Brings `text` into its one reading: the byte-order mark and the trailing NUL padding dropped,
// every CR LF and every CR alone made one LF. False when a NUL byte stands before the end
// (`fault`, when given, says where; the text is still brought into its reading).
bool normalize(std::string& text, nul_fault* fault = nullptr);

// The refusal line of a NUL byte before the end, as every reader logs it: "<format> file <path>:
// NUL byte in line N (file pos P) before the end of the file; the file is refused", followed for a
// compressed text by ": " and gzip_advice (a compressed file holds NUL bytes).
std::string nul_refusal(const char* format, const std::string& path, const nul_fault& fault);

// Whether a text begins with gzip's magic bytes 0x1F 0x8B.
bool gzip_magic(std::string_view text) noexcept;
// How to give the gzip-compressed file `path` to a reader of the extension `ext` ("mps"): "it is
// compressed (gzip): give it decompressed (gzip -dc m.mps.gz > m.mps), or through a pipe of gzip -dc
// and a link whose name has the extension (ln -s /dev/stdin q.mps, then gzip -dc m.mps.gz | tvx
// -lp=q.mps)."; with `ext` empty, the pipe without the link.
std::string gzip_advice(const std::string& path, const std::string& ext);

// Copy of a text for a log line: line ends, backslashes and bytes outside printable ASCII (the tab
// aside) become escapes (\n, \r, \\, \xHH), so a message stays one line and shows what the file holds.
std::string visible_text(std::string_view text);
// The text of a log line as every line is written: each byte outside printable ASCII (the tab and
// the line feed aside) becomes \xHH, so that a log stays ASCII whatever a name or a file held
// (a Latin-1 name's byte 0xE9 is shown as \xE9). Returns false, leaving `out` alone, when the
// text needs no escape (the usual case, without an allocation).
bool log_safe_text(std::string_view text, std::string& out);
// "0xHH" of one byte.
std::string byte_code(unsigned char c);
// One character of a text for a log line: itself when printable ASCII, its code ("0xHH")
// otherwise, and "end of text" past the end.
std::string shown_char(int c, bool at_end);

} // namespace zt::text
