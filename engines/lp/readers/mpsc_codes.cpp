// Compressed MPS: the 92-character alphabet, data lines with their check characters, check lines,
// index codes and number codes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/c_locale.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "engines/lp/readers/mpsc_parser.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

// '!' to '~' without ':' and '\\'; a character's position is its digit value.
constexpr char c_alphabet[] = "!\"#$%&'()*+,-./0123456789;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`"
                              "abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof(c_alphabet) == 93);

constexpr uint32_t c_end_digit = 92;       // the end of the text and every byte outside the alphabet
constexpr uint32_t c_bad_index = 0xFFFFFFFF;
constexpr uint32_t c_block_lines = 71;     // data lines per check line
constexpr size_t c_check_text_size = 80;

// Continues a base-46 number from v over text[from..]: each digit below 46 is a further digit, the
// first of 46 or more is the last one (46 added). The end of the text reads as a digit of 92.
// used: characters taken; past: the end of the text was read; ok: false when the value exceeds
// limit (the rest of the code is then taken too) or a byte outside the alphabet stands in it.
struct base46_result {
    uint64_t value = 0;
    size_t used = 0;
    bool past = false;
    bool ok = true;
    bool foreign = false;
};

// With v = 1 and a next character of digit 50 the sum is 1 * 46 + 50 = 96, and taking off the 46
// that marks a last digit gives 50. The field used is counted from the start of text, not from the
// parameter from, so a caller drops the whole code with remove_prefix(used).
template <typename digit_fn>
base46_result continue_base46(uint64_t v, std::string_view text, size_t from, uint64_t limit, const digit_fn& digit) {
    base46_result r;
    size_t i = from;
    for (;;) {
        r.past = i >= text.size();
        const uint32_t d = r.past ? c_end_digit : digit(text[i]);
        if (!r.past) ++i;
        if (!r.past && d == c_end_digit) {
            r.ok = false;
            r.foreign = true;
            break;
        }
        v = v * 46 + d;
        // The 46 of a last digit is still inside v here, so the limit is raised by the same
        // amount.
        if (v > limit + 46) {
            r.ok = false;
            if (r.past || d >= 46) break;
            // Skips through the closing digit of the oversized code, so that reading can resume at
            // the code after it; a foreign byte reads as 92 and ends the skip too.
            while (i < text.size() && digit(text[i++]) < 46) {
            }
            break;
        }
        if (r.past || d >= 46) break;
    }
    r.value = r.ok ? v - 46 : 0;
    r.used = i;
    return r;
}

} // namespace

char mpsc_parser::alphabet_char(uint32_t position) {
    return position < 92 ? c_alphabet[position] : ' ';
}

void mpsc_parser::init() {
    // Bytes the loop does not overwrite keep 92, which tells blanks, the colon and control
    // characters from the digits 0 to 91.
    inverse_table.assign(256, static_cast<char>(c_end_digit));
    for (uint32_t i = 0; i < 92; ++i) inverse_table[static_cast<uint8_t>(c_alphabet[i])] = static_cast<char>(i);
    check_line_numbers.assign(c_check_text_size, 0);
}

void mpsc_parser::blank_fix(name_t& name) {
    for (uint32_t i = 0; i < name.size(); ++i)
        if (name.c_str()[i] == ' ') name.set_char(i, '_', false);
}

// check_count is the next free slot of check_text, not the number of data lines. Slot 0 holds the
// blank that a check line starts with, so the first data line of a block goes to slot 1.
void mpsc_parser::reset_check_state() {
    check_count = 1;
    check_text.assign(c_check_text_size, '\0');
    check_text[0] = ' ';
}

// Once the read has ended early, read_line jumps to the end of the text and every decoder runs
// dry; those follow-on failures are neither counted nor logged.
void mpsc_parser::scream(const std::string& message) {
    if (read_ended_) return;
    note_code_error();
    log_keld(level_type::error, "scream", __LINE__,
             [&] { return zt::ssb("%s %s", message, parse_report()).c_str(); });
}

// Folds the line into a sum that is rotated right within 15 bits before each digit is added, so
// the order of characters matters. Digits 1, 0 give 1, then 16384, and 16384 % 92 = 8 picks the
// character ')'; digits 0, 1 give 1 and pick the double quote.
bool mpsc_parser::check_char(const std::string& line) {
    uint32_t s = 0;
    for (const char ch : line) {
        if (ch == '\n') break;
        s = (s >> 1) + ((s & 1) != 0 ? 16384 : 0) + digit_value(ch);
    }
    if (check_count < check_text.size()) {
        check_line_numbers[check_count] = line_number_;
        check_text[check_count] = c_alphabet[s % 92];
        ++check_count;
    }
    return true;
}

// Returns the next data line, or an empty string at the end of the text. Comment lines and lines
// under two characters advance the line number but get no check character. The check line after a
// full block is consumed here, so callers see data lines only.
std::string& mpsc_parser::read_line() {
    current_line_.clear();
    const std::string& text = file_text_;
    while (line_start_ < text.size()) {
        // Ended at a stop request or the time limit: the rest of the text is not read, and what
        // is missing for it is not reported.
        if (read_ends_now()) {
            line_start_ = text.size();
            break;
        }
        line_start_ = zt::str_util::get_next_line(text, line_start_, current_line_, '\0', false);
        ++line_number_;
        if (current_line_.size() < 2 || current_line_[0] == ':') {
            current_line_.clear();
            continue;
        }
        check_char(current_line_);
        if (check_count > c_block_lines) {
            // check_line reads into current_line_, so the data line is parked in data_line and
            // swapped back afterwards.
            data_line.swap(current_line_);
            if (!check_line()) {
                log_keld(level_type::warning, "read_line", __LINE__, [&] {
                    return zt::ssb("Checking line (%zd) failed", static_cast<int64_t>(line_number_)).c_str();
                });
            }
            current_line_.swap(data_line);
        }
        break;
    }
    return current_line_;
}

// Takes the very next line of the text as the check line and compares it whole, leading blank
// included. At the end of the text nothing is compared and the result is true. The state is reset
// in either case, so the next data line opens a new block.
bool mpsc_parser::check_line() {
    current_line_.clear();
    bool ok = true;
    if (line_start_ < file_text_.size()) {
        // Cuts the text to the slots filled in this block: 71 data lines give 72 characters, a
        // last block of 5 lines gives 6.
        check_text.resize(check_count);
        line_start_ = zt::str_util::get_next_line(file_text_, line_start_, current_line_, '\0', false);
        ++line_number_;
        if (current_line_ != check_text) {
            bad_check(current_line_);
            if (check_failures++ == 0) first_failed_check_line = line_number_;
            ok = false;
        }
    }
    reset_check_state();
    return ok;
}

void mpsc_parser::bad_check(const std::string& got) {
    log_keld(level_type::error, "bad_check", __LINE__, [&] {
        return zt::ssb("MPCS Check sum error: expected <%s>,   but got <%s>", check_text, got).c_str();
    });
    if (&got != &current_line_) current_line_ = got;
    // Without the leading blank the line is not laid out as a check line, so its characters say
    // nothing about single data lines.
    if (got.empty() || got[0] != ' ') return;
    // Slot i belongs to the i-th data line of the block, so each differing or absent character
    // names one line of the file.
    for (size_t i = 1; i < check_text.size(); ++i) {
        if (i < got.size() && got[i] == check_text[i]) continue;
        const int64_t line = check_line_numbers[i];
        log_keld(level_type::warning, "bad_check", __LINE__,
                 [&] { return zt::ssb("Bad check sum for line <%zd>", line).c_str(); });
    }
}

// Decodes one index from the front of text and removes it. A first digit of 23 to 45 is a whole
// index, so ';' (25) is 2; a digit of 0 to 22 opens a longer code, so digits 1 and 50 give 50.
// Failure sets code_failed and returns c_bad_index. When the first digit is over 45 nothing is
// removed.
uint32_t mpsc_parser::expand_index(std::string_view& text) {
    const uint32_t x = text.empty() ? c_end_digit : digit_value(text[0]);
    if (x > 45) {
        scream("Bad index in <" + shown(text) + ">");
        code_failed = true;
        return c_bad_index;
    }
    if (x >= 23) {
        text.remove_prefix(1);
        return x - 23;
    }
    // The limit stops one short of c_bad_index, so no valid index can be mistaken for the failure
    // mark.
    const base46_result r =
        continue_base46(x, text, 1, c_bad_index - 1, [this](char c) { return digit_value(c); });
    if (!r.ok || r.past) {
        scream("Bad index in <" + shown(text) + ">");
        code_failed = true;
        text.remove_prefix(r.used);
        return c_bad_index;
    }
    text.remove_prefix(r.used);
    return static_cast<uint32_t>(r.value);
}

namespace {

// Decimal text of a floating literal: sign, digit string D, exponent e, width limit W.
void render_float(char* out, size_t size, const char* sign, const std::string& d, int e, int w) {
    // The value is d times ten to the power e, and p is where the decimal point falls, counted
    // from the first digit. For d = 1234 and e = -2, p is 2 and the text is 12.34; for d = 5 and e
    // = -3, p is -2 and the text is .005.
    const int n = static_cast<int>(d.size());
    const int p = e + n;
    const auto exponent_form = [&] {
        const int t = p - 1;
        if (t == -10) {
            std::snprintf(out, size, "%s.%sE-9", sign, d.c_str());
        } else if (t >= 10 && t - 8 <= n) {
            std::snprintf(out, size, "%s%.*s.%sE9", sign, t - 8, d.c_str(), d.c_str() + (t - 8));
        } else {
            std::snprintf(out, size, "%s%.1s.%sE%d", sign, d.c_str(), d.c_str() + 1, t);
        }
    };
    if (e > 0) {
        if (p < w || e <= 2) {
            std::snprintf(out, size, "%s%s%s.", sign, d.c_str(), std::string(static_cast<size_t>(e), '0').c_str());
        } else {
            exponent_form();
        }
    } else if (p > 0) {
        std::snprintf(out, size, "%s%.*s.%s", sign, p, d.c_str(), d.c_str() + p);
    } else if (p == 0) {
        std::snprintf(out, size, "%s.%s", sign, d.c_str());
    } else if (e > -w) {
        std::snprintf(out, size, "%s.%s%s", sign, std::string(static_cast<size_t>(-p), '0').c_str(), d.c_str());
    } else {
        exponent_form();
    }
}

} // namespace

// Decodes one number code and returns its text along with the value. A first digit below 46 is an
// index into the numbers table; from 46 up it holds the sign and the form. 'c' (64) is 1, 'z' (87)
// is -1, digits 58 and 50 are the integer 50, and "PR;" (46, 48, 25) is 25 with exponent -2, thus
// .25.
mpsc_parser::number_text_t mpsc_parser::expand_form(std::string_view& text, double& value) {
    value = 0.0;
    const uint32_t x = text.empty() ? c_end_digit : digit_value(text[0]);
    if (x < 46) {
        const uint32_t k = expand_index(text);
        if (k == c_bad_index) return number_text_t();
        // kmax is -1 while the numbers table is being filled, so an entry of the table cannot
        // refer to another entry.
        if (kmax < 0 || k > static_cast<uint32_t>(kmax) || k >= number_values.size()) {
            scream(zt::ssb("index [%d] > kmax [%d] in <%s>", static_cast<int32_t>(k), kmax, shown(text)).c_str());
            return number_text_t();
        }
        value = number_values[k];
        return number_texts[k];
    }
    uint32_t c = x - 46;
    const char* sign = "";
    int w = 12;
    if (c >= 23) {
        c -= 23;
        sign = "-";
        // The sign takes one character of the width: 1 with ten zeros is written out, while its
        // negative becomes -1.E10.
        w = 11;
    }
    char rendered[96];
    if (c >= 11) {
        const uint32_t k = c - 11;
        uint64_t n = 0;
        if (k >= 6) {
            n = k - 6;
            text.remove_prefix(std::min<size_t>(1, text.size()));
        } else {
            const base46_result r =
                continue_base46(k, text, 1, INT32_MAX, [this](char ch) { return digit_value(ch); });
            if (!r.ok) {
                const char* why = r.foreign ? ">: a byte outside the alphabet" : ">: beyond 32 bits";
                scream("Bad number in <" + shown(text) + why);
                code_failed = true;
                text.remove_prefix(r.used);
                return number_text_t();
            }
            n = r.value;
            text.remove_prefix(r.used);
        }
        std::snprintf(rendered, sizeof(rendered), "%s%llu.", sign, static_cast<unsigned long long>(n));
    } else {
        // The code is the lead character, one exponent digit and c + 1 mantissa digits, all on the
        // same line.
        const size_t length = c + 3;
        if (text.size() < length) {
            scream("Bad number in <" + shown(text) + ">: the code runs past the line");
            code_failed = true;
            text.remove_prefix(text.size());
            return number_text_t();
        }
        // Every character of the code must be of the alphabet: a foreign byte makes no number.
        for (size_t i = 1; i < length; ++i) {
            if (digit_value(text[i]) == c_end_digit) {
                scream("Bad number in <" + shown(text.substr(0, length)) + ">: a byte outside the alphabet");
                code_failed = true;
                text.remove_prefix(length);
                return number_text_t();
            }
        }
        const int e = static_cast<int>(digit_value(text[1])) - 50;
        int64_t a = digit_value(text[2]);
        int64_t h = 0;
        bool ok = true;
        for (size_t i = 3; i < length && ok; ++i) {
            const int64_t d = digit_value(text[i]);
            // A mantissa too long for 32 bits comes in two parts: once a has nine digits it moves
            // to h and a starts again from this digit.
            if (i >= 7 && a > 99999999) {
                h = a;
                a = d;
            } else {
                a = a * 92 + d;
            }
            ok = a <= INT32_MAX;
        }
        if (!ok) {
            scream("Bad number in <" + shown(text.substr(0, length)) + ">: beyond 32 bits");
            code_failed = true;
            text.remove_prefix(length);
            return number_text_t();
        }
        std::string d;
        if (h == 0) {
            d = std::to_string(a);
        } else {
            d = std::to_string(h);
            const std::string rest = std::to_string(a);
            // The leading 1 of the second part only protects its zeros from to_string: h =
            // 123456789 and a = 10045 join to 1234567890045.
            if (rest.size() > 1 && rest[0] == '1') d += rest.substr(1);
        }
        render_float(rendered, sizeof(rendered), sign, d, e, w);
        text.remove_prefix(length);
    }
    // The value is parsed from the very text that goes into the MPS output, so the two agree.
    value = cform::strtod(rendered, nullptr);
    return number_text_t(rendered);
}

} // namespace zt::keld
