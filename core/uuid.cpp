/*
 * Keeps a 16-byte identifier and converts it to and from hex text. Parsing strips separators,
 * folds case and packs two digits into each byte, and generation builds 32 digits as text and
 * sends them through the same parser. A nil value, all bytes zero, marks both a moved-from object
 * and a failed result.
 */
#include "core/uuid.h"

#include "core/base_random.h"

namespace zt {

namespace {

uint8_t hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint8_t>(c - 'a' + 10);
    return 0;
}

bool is_separator(char c) {
    switch (c) {
    case ' ': case '(': case ')': case '-': case '[': case ']': case '{': case '}':
        return true;
    default:
        return false;
    }
}

char hex_digit(int v) { return static_cast<char>(v < 10 ? '0' + v : 'a' + (v - 10)); }

} // namespace

uuid::uuid(uuid&& other) noexcept : bytes_(other.bytes_) { other.bytes_.fill(0); }

uuid& uuid::operator=(uuid&& other) noexcept {
    // Without this check a self-move would zero the value it should keep.
    if (this != &other) {
        bytes_ = other.bytes_;
        other.bytes_.fill(0);
    }
    return *this;
}

bool uuid::set(const std::string& text) {
    // Counts raw characters, separators included, so fewer than 32 digits can remain; the bytes
    // they don't reach stay 0.
    if (text.size() < 32) return false;
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (is_separator(c)) continue;
        clean.push_back((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
    }
    bytes_.fill(0);
    for (size_t i = 0; i < 16 && 2 * i < clean.size(); ++i) {
        // The first digit of a pair is the high half: "a7" gives 0xa0 | 0x07 = 0xa7.
        uint8_t b = static_cast<uint8_t>(hex_value(clean[2 * i]) << 4);
        if (2 * i + 1 < clean.size()) b |= hex_value(clean[2 * i + 1]);
        bytes_[i] = b;
    }
    // All-zero text returns false too, though the bytes were overwritten.
    return !is_nil();
}

std::string uuid::to_string() const {
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        out.push_back(hex_digit(bytes_[i] >> 4));
        out.push_back(hex_digit(bytes_[i] & 0x0f));
        if (i == 3 || i == 5 || i == 7 || i == 9) out.push_back('-');
    }
    return out;
}

size_t uuid::hash() const {
    uint64_t h = 0;
    // The shifts make the result depend on byte order, not just on which bytes occur.
    for (uint8_t b : bytes_) h ^= uint64_t(b) + 0x9e3779b9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

bool uuid::is_nil() const {
    for (uint8_t b : bytes_)
        if (b != 0) return false;
    return true;
}

uuid uuid::generate_uuid() {
    static random_generator s_rg;
    std::string text;
    text.reserve(32);
    for (int i = 0; i < 12; ++i) text.push_back(hex_digit(s_rg.pick_int(0, 15)));
    text.push_back('4');
    for (int i = 0; i < 3; ++i) text.push_back(hex_digit(s_rg.pick_int(0, 15)));
    // Digit 16 opens byte 8; 8 to 11 keeps its top two bits at binary 10, the RFC 4122 variant.
    text.push_back(hex_digit(s_rg.pick_int(8, 11)));
    for (int i = 0; i < 15; ++i) text.push_back(hex_digit(s_rg.pick_int(0, 15)));
    uuid id;
    id.set(text);
    return id;
}

bool uuid::generate_new_uuid() {
    *this = generate_uuid();
    return !is_nil();
}

} // namespace zt
