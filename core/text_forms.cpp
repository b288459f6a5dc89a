/*
 * Checks text input for NUL bytes, brings it to one plain form and makes arbitrary bytes printable
 * for messages. The scanner takes text piece by piece and remembers what it saw, while normalize
 * works on a whole text in place and uses the scanner only to locate a fault. Such a fault becomes
 * a refusal message, with advice on decompressing when the text began like gzip data. Paths in
 * these messages are escaped first.
 */
#include "core/text_forms.h"

#include <cstring>

#include "core/static_string.h"
#include "core/string_utils.h"

namespace zt::text {

namespace {

constexpr char c_hex[] = "0123456789ABCDEF";
constexpr char c_bom[] = "\xEF\xBB\xBF";
constexpr char c_gzip[] = "\x1F\x8B";

} // namespace

// All state lives in the object, so the outcome does not depend on where the text is cut into
// pieces.
void form_scan::feed(std::string_view piece) {
    for (const char ch : piece) {
        // The counter is the number of leading bytes matched so far and must equal the offset,
        // which ties the match to the start of the text. A mismatch sets -1 for good and 2 means
        // found; the BOM test below works the same way up to 3.
        if (gzip_ >= 0 && gzip_ < 2 && size_ == static_cast<uint64_t>(gzip_))
            gzip_ = ch == c_gzip[gzip_] ? gzip_ + 1 : -1;
        if (bom_ >= 0 && bom_ < 3 && size_ == static_cast<uint64_t>(bom_))
            bom_ = ch == c_bom[bom_] ? bom_ + 1 : -1;
        if (ch == '\0') {
            if (first_nul_ == UINT64_MAX) {
                first_nul_ = size_;
                first_nul_line_ = line_;
            }
        } else {
            last_non_nul_ = size_;
        }
        // A line ends at LF and at CR; a CR LF is one line end.
        if (ch == '\n') {
            // The CR already counted this line end. Since the flag outlives the call, a CR LF
            // split between two pieces still counts once.
            if (!after_cr_) ++line_;
        } else if (ch == '\r') {
            ++line_;
            cr_ = true;
        }
        // Set after the LF test, which needs to know about the previous character.
        after_cr_ = ch == '\r';
        ++size_;
    }
}

// A NUL is a fault only if some other byte follows it: "a", NUL, "b" is reported at offset 1, but
// NULs that merely pad the end are not. On false the fault is left untouched.
bool form_scan::nul_inside(nul_fault& fault) const noexcept {
    if (first_nul_ == UINT64_MAX || last_non_nul_ == UINT64_MAX || last_non_nul_ < first_nul_) return false;
    fault.line = first_nul_line_;
    fault.offset = first_nul_;
    fault.gzip = gzip_ == 2;
    return true;
}

// False means a NUL stands inside the text; the rest of the clean-up is done all the same, and
// inner NULs remain.
bool normalize(std::string& text, nul_fault* fault) {
    bool clean = true;
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        const size_t end = text.find_last_not_of('\0');
        if (end != std::string::npos && end > nul) {
            clean = false;
            if (fault != nullptr) {
                // Runs before anything is removed, so line and offset refer to the text as it came
                // in.
                form_scan scan;
                scan.feed(std::string_view(text).substr(0, end + 1));
                scan.nul_inside(*fault);
                fault->gzip = gzip_magic(text);
            }
        }
        // Drops the NULs at the end; a text of nothing but NULs becomes empty.
        text.resize(end == std::string::npos ? 0 : end + 1);
    }
    if (text.compare(0, 3, c_bom) == 0) text.erase(0, 3);
    size_t at = text.find('\r');
    if (at == std::string::npos) return clean;
    // One pass from the first CR: CR LF and CR alone both become LF.
    size_t out = at;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\r') {
            text[out++] = '\n';
            if (at + 1 < text.size() && text[at + 1] == '\n') ++at;
        } else {
            text[out++] = c;
        }
    }
    text.resize(out);
    return clean;
}

std::string nul_refusal(const char* format, const std::string& path, const nul_fault& fault) {
    std::string line =
        zt::ssb("%s file <%s>: NUL byte in line %zu (file pos %zu) before the end of the file; the file is refused",
                format, visible_text(path), fault.line, fault.offset)
            .c_str();
    if (fault.gzip) line += ": " + gzip_advice(path, "");
    return line;
}

bool gzip_magic(std::string_view text) noexcept { return text.substr(0, 2) == std::string_view(c_gzip, 2); }

std::string gzip_advice(const std::string& path, const std::string& ext) {
    const std::string shown = visible_text(path);
    // A name that is only ".gz" does not count, since nothing would be left for the decompressed
    // file.
    const bool gz_name = shown.size() > 3 && shown.compare(shown.size() - 3, 3, ".gz") == 0;
    // The decompressed file is named as the compressed one without ".gz", or "plain" with the
    // extension advised, else the name's own (a link "q.mps" to a compressed file: "plain.mps").
    std::string plain = gz_name ? shown.substr(0, shown.size() - 3) : "plain";
    if (!gz_name) {
        std::string own;
        if (!ext.empty()) plain += "." + ext;
        else if (str_util::get_file_extension(shown, own)) plain += "." + own;
    }
    std::string advice = "it is compressed (gzip): give it decompressed (gzip -dc " + shown + " > " + plain + ")";
    if (ext.empty()) return advice + " or through a pipe of gzip -dc.";
    return advice + ", or through a pipe of gzip -dc and a link whose name has the extension (ln -s /dev/stdin q." +
           ext + ", then gzip -dc " + shown + " | tvx -lp=q." + ext + ").";
}

std::string byte_code(unsigned char c) { return {'0', 'x', c_hex[c >> 4], c_hex[c & 15]}; }

std::string shown_char(int c, bool at_end) {
    // Tested first, so c is ignored at the end of the text.
    if (at_end) return "end of text";
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7f ? std::string(1, static_cast<char>(u)) : byte_code(u);
}

// When nothing needs escaping it returns false and leaves out alone, so the caller can go on with
// the original. Backslashes pass unchanged, so an escape looks the same as that text typed
// literally; visible_text avoids this.
bool log_safe_text(std::string_view text, std::string& out) {
    const auto plain = [](unsigned char c) { return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n'; };
    size_t k = 0;
    while (k < text.size() && plain(static_cast<unsigned char>(text[k]))) ++k;
    if (k == text.size()) return false;
    out.assign(text.data(), k);
    for (; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (plain(c)) {
            out.push_back(text[k]);
        } else {
            out += "\\x";
            out.push_back(c_hex[c >> 4]);
            out.push_back(c_hex[c & 15]);
        }
    }
    return true;
}

// The result stays on one line, as LF and CR are escaped, and a doubled backslash keeps real ones
// apart from escapes. Bytes from 0x80 are written one by one, so a two-byte UTF-8 letter becomes
// two escapes such as \xC3\xA9.
std::string visible_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 0x20 && c < 0x7f && c != '\\') || c == '\t') {
            out.push_back(ch);
        } else if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            out.push_back(c_hex[c >> 4]);
            out.push_back(c_hex[c & 15]);
        }
    }
    return out;
}

} // namespace zt::text
