/*
 * Wraps one JSON document behind an untyped handle and offers typed reads and writes of the
 * members of its root. create or parse makes the document and destroy frees it; a null handle
 * means there is none, as after a failed parse. The typed getters first go through check, which
 * proves that the root is an object holding a non-null member, and only then fetch the member and
 * test its type. The set operations and add_child go through write_member, while push_back appends
 * to the root as an array. Values are copied in both directions, so no caller holds a reference
 * into the document.
 */
#include "core/json_box.h"

#include "core/param_text.h"
#include "core/param_log.h"
#include "core/static_string.h"
#include "core/string_utils.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace zt {

using json_doc = nlohmann::ordered_json;

// Turns the box's untyped handle back into its document.
json_doc* get_json(void* handle) { return static_cast<json_doc*>(handle); }

namespace {

// Read-only twin of get_json: the const methods use it, so they cannot change the document through
// the handle.
const json_doc* doc_of(const void* handle) { return static_cast<const json_doc*>(handle); }

void warn(const char* function, int line, const std::function<const char*()>& text) {
    store::log_param(logs::level_type::warning, function, line, text);
}

// Logged whenever an operation that reports finds no document. The getters' `silent` flag does not
// suppress it.
void invalid_box(const char* function, int line) {
    store::log_param(logs::level_type::error, function, line, [] { return ssb("Json system is invalid!", "").c_str(); });
}

// Whole text: optional '-' (when allowed) and decimal digits, within [low, high].
bool whole_int_text(const std::string& text, bool allow_minus, std::int64_t low, std::int64_t high,
                    std::int64_t& value) {
    // The sign is tested on the text, not on the value, so "-0" is refused too when a minus is not
    // allowed. `value` is written only after the range test, and callers may therefore pass their
    // own output straight in.
    std::int64_t v = 0;
    if ((!allow_minus && !text.empty() && text[0] == '-') || !store::read_whole_int_text(text, v)) return false;
    if (v < low || v > high) return false;
    value = v;
    return true;
}

} // namespace

// The box starts with a JSON null as its document, which is not the same as having none: the first
// write can turn it into an object or an array.
json_box::json_box() { create(); }

// A constructor has no result to return, so a text that fails to parse shows only in the log and
// in a box without a document, which later reads report as invalid.
json_box::json_box(const std::string& text) { parse(text); }

json_box::~json_box() { destroy(); }

bool json_box::create() {
    // Frees a former document first; overwriting the handle alone would leak it.
    destroy();
    document_ = new json_doc();
    return true;
}

void json_box::destroy() {
    // Deleting a null handle does nothing, so this works on an empty box. The cast is needed
    // because delete must know the type to run its destructor. Resetting the handle afterwards
    // keeps a second call, such as the destructor's after an explicit destroy, from freeing it
    // twice.
    delete get_json(document_);
    document_ = nullptr;
    std::string().swap(text_);
}

// The old document goes first, so a failed parse leaves the box empty and not with its former
// content. The new text is parsed into a local, and the handle and the kept text are set only once
// that has succeeded.
bool json_box::parse(const std::string& text) {
    destroy();
    json_doc parsed;
    try {
        // The arguments after the text mean no callback, errors thrown as exceptions, and comments
        // in the JSON treated as errors.
        parsed = json_doc::parse(text, nullptr, true, false);
    } catch (const json_doc::exception& e) {
        // The parser's text is "[json.exception.parse_error.101] parse error at line L, column C: why";
        // the line keeps its position and reason.
        std::string reason = e.what();
        if (const size_t tag = reason.find("] "); reason.compare(0, 1, "[") == 0 && tag != std::string::npos)
            reason.erase(0, tag + 2);
        if (reason.compare(0, 12, "parse error ") == 0) reason.erase(0, 12);
        store::log_param(logs::level_type::error, "parse", __LINE__,
                         [&] { return ssb("JSON format error %s. Message: %s", reason, text).c_str(); });
        return false;
    }
    text_ = text;
    document_ = new json_doc(std::move(parsed));
    return true;
}

// Once this returns true, the root is an object and the key is in it, so the getters can call
// at(key) without it throwing. `silent` quiets only the missing and null cases, which suits
// optional keys; a member of the wrong type is still reported by the getter.
bool json_box::check(const std::string& key, bool silent) const {
    const json_doc* doc = doc_of(document_);
    if (doc == nullptr) {
        invalid_box("check", __LINE__);
        return false;
    }
    // A root that is not an object has no keys; using end() for it makes every key count as not
    // found.
    const auto member = doc->is_object() ? doc->find(key) : doc->end();
    if (member == doc->end()) {
        if (!silent) warn("check", __LINE__, [&] { return ssb("Json: key <%s> not found!", key).c_str(); });
        return false;
    }
    // A member that is present but null is treated as absent, so no getter has to handle null.
    if (member->is_null()) {
        if (!silent) warn("check", __LINE__, [&] { return ssb("Json: key <%s> is null!", key).c_str(); });
        return false;
    }
    return true;
}

// A plain question that logs nothing, even without a document, so a caller can choose a getter by
// the member's type.
bool json_box::is_string(const std::string& key) const {
    const json_doc* doc = doc_of(document_);
    if (doc == nullptr || !doc->is_object()) return false;
    const auto member = doc->find(key);
    return member != doc->end() && member->is_string();
}

bool json_box::get_string(const std::string& key, std::string& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    if (!member.is_string()) {
        warn("get_string", __LINE__, [&] { return ssb("Json: type of key <%s> is not string!", key).c_str(); });
        return false;
    }
    // Binds to the stored string, so the only copy is the one into `value`.
    value = member.get_ref<const std::string&>();
    return true;
}

bool json_box::get_bool(const std::string& key, bool& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    // Text is accepted besides a JSON true or false, as far as str_util::is_bool recognizes it. A
    // number such as 1 is refused.
    if (member.is_string()) {
        const std::string& text = member.get_ref<const std::string&>();
        if (!str_util::is_bool(text, value)) {
            warn("get_bool", __LINE__,
                 [&] { return ssb("Json: in key <%s> value <%s> is not boolean!", key, text).c_str(); });
            return false;
        }
        return true;
    }
    if (!member.is_boolean()) {
        warn("get_bool", __LINE__, [&] { return ssb("Json: type of key <%s> is not boolean!", key).c_str(); });
        return false;
    }
    value = member.get<bool>();
    return true;
}

// Takes a JSON integer or a string holding a whole integer, so 5 and "5" both give 5. A float such
// as 5.0 is refused, as is a string whose number does not fit an int. On failure `value` stays as
// it was.
bool json_box::get_int(const std::string& key, int& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    if (member.is_string()) {
        const std::string& text = member.get_ref<const std::string&>();
        std::int64_t v = 0;
        if (!whole_int_text(text, true, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) {
            warn("get_int", __LINE__,
                 [&] { return ssb("Json: in key <%s> value <%s> is not integer!", key, text).c_str(); });
            return false;
        }
        value = int(v);
        return true;
    }
    if (!member.is_number_integer()) {
        warn("get_int", __LINE__, [&] { return ssb("Json: type of key <%s> is not integer!", key).c_str(); });
        return false;
    }
    // A negative number survives the way through the unsigned types: -5 becomes 2^64 - 5, its low
    // 32 bits are 4294967291, and as an int that is -5 again.
    value = int(std::uint32_t(member.get<std::uint64_t>()));
    return true;
}

bool json_box::get_uint(const std::string& key, unsigned int& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    if (member.is_string()) {
        const std::string& text = member.get_ref<const std::string&>();
        std::int64_t v = 0;
        // The upper limit 4294967295 fits the 64-bit value, so the whole unsigned range can be
        // given as text.
        if (!whole_int_text(text, false, 0, std::numeric_limits<unsigned int>::max(), v)) {
            warn("get_uint", __LINE__, [&] {
                return ssb("Json: in key <%s> value <%s> is not (un-signed) integer!", key, text).c_str();
            });
            return false;
        }
        value = static_cast<unsigned int>(v);
        return true;
    }
    if (!member.is_number_integer()) {
        warn("get_uint", __LINE__, [&] { return ssb("Json: type of key <%s> is not integer!", key).c_str(); });
        return false;
    }
    value = std::uint32_t(member.get<std::uint64_t>());
    return true;
}

bool json_box::get_int64(const std::string& key, std::int64_t& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    if (member.is_string()) {
        const std::string& text = member.get_ref<const std::string&>();
        // The output goes in directly because whole_int_text writes it only on success.
        if (!whole_int_text(text, true, std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max(), value)) {
            warn("get_int64", __LINE__, [&] {
                return ssb("Json: in key <%s> value <%s> is not (un-signed) 64-bit-integer !", key, text).c_str();
            });
            return false;
        }
        return true;
    }
    // True for signed and unsigned JSON integers alike, but not for floats.
    if (!member.is_number_integer()) {
        warn("get_int64", __LINE__, [&] { return ssb("Json: type of key <%s> is not big integer!", key).c_str(); });
        return false;
    }
    value = std::int64_t(member.get<std::uint64_t>());
    return true;
}

// Strict about the JSON type: 5.0 is taken, a plain 5 is refused. Callers that accept either
// spelling use get_number.
bool json_box::get_double(const std::string& key, double& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    if (member.is_string()) {
        const std::string& text = member.get_ref<const std::string&>();
        if (!str_util::is_double(text, value)) {
            warn("get_double", __LINE__,
                 [&] { return ssb("Json: in key <%s> value <%s> is not double!", key, text).c_str(); });
            return false;
        }
        return true;
    }
    if (!member.is_number_float()) {
        warn("get_double", __LINE__, [&] { return ssb("Json: type of key <%s> is not double!", key).c_str(); });
        return false;
    }
    value = member.get<double>();
    return true;
}

bool json_box::get_number(const std::string& key, double& value, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    // JSON has one number type: 5 means the same as 5.0 to whoever wrote it.
    if (member.is_number_integer()) {
        value = member.get<double>();
        return true;
    }
    // Floats, strings and the refusal of other types are left to get_double. Its own check passes
    // again, since the member has just been found.
    return get_double(key, value, silent);
}

// Accepts integers, booleans (true gives 1) and floats, which lose their fraction: 2.9 gives 2 and
// -2.9 gives -2. A single element of another kind, a numeric string included, refuses the whole
// array. An empty array succeeds and empties `values`.
bool json_box::get_int_array(const std::string& key, zt_vector<int>& values, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    // The numbers are gathered here and swapped in at the end, so a refused array leaves the
    // caller's vector unchanged.
    zt_vector<int> converted;
    bool usable = member.is_array();
    for (std::size_t i = 0; usable && i < member.size(); ++i) {
        const json_doc& element = member[i];
        if (element.is_number_integer() || element.is_boolean()) {
            converted.push_back(element.is_boolean() ? int(element.get<bool>())
                                                     : int(std::uint32_t(element.get<std::uint64_t>())));
        } else if (element.is_number_float()) {
            // Truncation toward zero is defined only for values that fit; others refuse the array.
            const double d = element.get<double>();
            // The limits lie one beyond the int range and are themselves excluded, because the
            // fraction is cut off: 2147483647.5 passes and gives 2147483647, while 2147483648.0 is
            // refused. Both limits are exact as doubles.
            usable = std::isfinite(d) && d > double(std::numeric_limits<int>::min()) - 1.0 &&
                     d < double(std::numeric_limits<int>::max()) + 1.0;
            if (usable) converted.push_back(int(d));
        } else {
            usable = false;
        }
    }
    if (!usable) {
        warn("get_int_array", __LINE__, [&] { return ssb("Json: type of key <%s> is not int array!", key).c_str(); });
        return false;
    }
    values.swap(converted);
    return true;
}

bool json_box::get_str_array(const std::string& key, std::vector<std::string>& values, bool silent) const {
    if (!check(key, silent)) return false;
    const json_doc& member = doc_of(document_)->at(key);
    bool usable = member.is_array();
    // All elements are tested before any is copied, and the loop stops at the first one that is
    // not a string.
    for (std::size_t i = 0; usable && i < member.size(); ++i) usable = member[i].is_string();
    if (!usable) {
        warn("get_str_array", __LINE__,
             [&] { return ssb("Json: type of key <%s> is not string array!", key).c_str(); });
        return false;
    }
    std::vector<std::string> converted;
    converted.reserve(member.size());
    for (const json_doc& element : member) converted.push_back(element.get<std::string>());
    values.swap(converted);
    return true;
}

// The keys come in document order, which ordered_json keeps as inserted. An array root gives its
// indices as text: "0", "1" and so on. The list is cleared first, and an empty object returns
// false without a log line.
bool json_box::get_key_list(std::vector<std::string>& keys) const {
    keys.clear();
    const json_doc* doc = doc_of(document_);
    if (doc == nullptr) {
        invalid_box("get_key_list", __LINE__);
        return false;
    }
    for (const auto& item : doc->items()) keys.push_back(item.key());
    return !keys.empty();
}

bool json_box::get_dump(std::string& text) const {
    const json_doc* doc = doc_of(document_);
    if (doc == nullptr) {
        invalid_box("get_dump", __LINE__);
        return false;
    }
    try {
        text = doc->dump(4, ' ', false, json_doc::error_handler_t::strict);
    } catch (const json_doc::exception& e) {
        const std::string message = e.what();
        store::log_param(logs::level_type::error, "get_dump", __LINE__,
                         [&] { return ssb("Json dump error: %s", message).c_str(); });
    }
    return !text.empty();
}

namespace {

// Member write shared by the set operations: a null root becomes an object, the member takes `value`.
bool write_member(void* handle, const char* function, int line, const std::string& key, json_doc value) {
    // The root must be null or an object, since operator[] with a key throws on any other type. An
    // existing member is replaced, a new one goes to the end. The function name and line come from
    // the calling setter, so the log points there and not here.
    json_doc* doc = get_json(handle);
    if (doc == nullptr) {
        invalid_box(function, line);
        return false;
    }
    (*doc)[key] = std::move(value);
    return true;
}

} // namespace

bool json_box::set_string(const std::string& key, const std::string& value) {
    return write_member(document_, "set_string", __LINE__, key, json_doc(value));
}

// Stored as a JSON integer, so get_int64 reads it back but get_double refuses it.
bool json_box::set_int64(const std::string& key, std::int64_t value) {
    return write_member(document_, "set_int64", __LINE__, key, json_doc(value));
}

// Stored as a float even when whole: 5.0 is dumped as 5.0 and get_double takes it back. A NaN or
// infinity is dumped as null.
bool json_box::set_double(const std::string& key, double value) {
    return write_member(document_, "set_double", __LINE__, key, json_doc(value));
}

bool json_box::set_bool(const std::string& key, bool value) {
    return write_member(document_, "set_bool", __LINE__, key, json_doc(value));
}

bool json_box::set_int_array(const std::string& key, const zt_vector<int>& values) {
    // Starting from an explicit array makes an empty vector come out as [] and not as null.
    json_doc array = json_doc::array();
    for (int v : values) array.push_back(v);
    return write_member(document_, "set_int_array", __LINE__, key, std::move(array));
}

bool json_box::set_str_array(const std::string& key, const std::vector<std::string>& values) {
    json_doc array = json_doc::array();
    for (const std::string& v : values) array.push_back(v);
    return write_member(document_, "set_str_array", __LINE__, key, std::move(array));
}

// Puts a deep copy of the child's document under the key, so later changes to either box do not
// reach the other. The copy is made before the write begins, so a box can be added to itself. A
// child still holding null is stored as a null member, which check then treats as absent.
bool json_box::add_child(const std::string& key, const json_box& child) {
    const json_doc* source = doc_of(child.document_);
    if (source == nullptr) {
        invalid_box("add_child", __LINE__);
        return false;
    }
    return write_member(document_, "add_child", __LINE__, key, *source);
}

bool json_box::push_back(const json_box& item) {
    json_doc* doc = get_json(document_);
    const json_doc* source = doc_of(item.document_);
    if (doc == nullptr || source == nullptr) {
        invalid_box("push_back", __LINE__);
        return false;
    }
    // A null root becomes an array at the first append; on a root that is neither null nor an
    // array the library throws. The item is copied, so its box keeps its own document.
    doc->push_back(*source);
    return true;
}

} // namespace zt
