#pragma once
// 16-byte identifiers in RFC 4122 layout: text parsing and printing, hashing, random version 4.
// A value type; generation draws from one process-wide generator and is not thread-safe.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace zt {

class uuid {
public:
    uuid() = default;
    uuid(const uuid&) = default;
    uuid& operator=(const uuid&) = default;
    uuid(uuid&& other) noexcept;              // leaves other nil
    uuid& operator=(uuid&& other) noexcept;   // leaves other nil

    // Reads hex digits, ignoring blanks, brackets, braces, parentheses and dashes; texts shorter
    // than 32 characters are refused and leave the value unchanged. True when the result is not nil.
    bool set(const std::string& text);
    std::string to_string() const;            // 8-4-4-4-12 lower-case form, 36 characters
    size_t hash() const;
    bool is_nil() const;

    static uuid generate_uuid();
    bool generate_new_uuid();

    const std::array<uint8_t, 16>& bytes() const { return bytes_; }

    friend bool operator==(const uuid& a, const uuid& b) { return a.bytes_ == b.bytes_; }
    friend bool operator!=(const uuid& a, const uuid& b) { return !(a == b); }

private:
    std::array<uint8_t, 16> bytes_{};
};

} // namespace zt

template <>
struct std::hash<zt::uuid> {
    size_t operator()(const zt::uuid& id) const noexcept { return id.hash(); }
};
