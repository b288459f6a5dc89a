#pragma once
// Parameter ids, value kinds and the descriptor of one registered parameter.
#include <cstdint>
#include <string>
#include <utility>

namespace zt::value {
// Texts of boolean values in listings and configuration files.
inline constexpr const char* c_true = "true";
inline constexpr const char* c_false = "false";
} // namespace zt::value

namespace zt::store {

// Numeric parameter id. Every table owns a range of ids (core 1..25); id 0 is the registry's
// fallback entry "un-known". A plain integer so that each table can name its ids with its own enum.
using param = std::uint32_t;

// Kind of a parameter's value; the numeric values are fixed (they appear in stores and snapshots).
enum class value_type : std::uint8_t {
    vt_string = 0,
    vt_bool = 1,
    vt_int = 2,     // signed 64-bit
    vt_double = 3,
};

// "string", "boolean", "integer", "double"; anything else "unknown_type".
const char* value_type_name(value_type type);

// Descriptor of one parameter. Default and bounds stay texts and are converted each time they are used.
struct param_desc {
    std::string name;           // engine prefix, dot, key (core names carry no prefix)
    std::string default_value;
    std::string min_value;
    std::string max_value;
    value_type type = value_type::vt_string;
    bool read_only = false;     // refuses writes through the public setters and the text paths
    std::string description;

    param_desc() = default;
    // Note the argument order: description comes before the read-only flag.
    param_desc(std::string name_, std::string default_, std::string min_, std::string max_, value_type type_,
               std::string description_, bool read_only_ = false)
        : name(std::move(name_)), default_value(std::move(default_)), min_value(std::move(min_)),
          max_value(std::move(max_)), type(type_), read_only(read_only_), description(std::move(description_)) {}
};

} // namespace zt::store
