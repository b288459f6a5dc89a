#pragma once
// The system's only gateway to JSON: one insertion-ordered document with typed, logged reads.
//
// A box owns its document exclusively (no copying; documents pass between boxes by deep copy through
// add_child and push_back). Reads log warnings and return false instead of throwing. Writing a member
// into a document whose root is an array or a single value, and push_back onto an object or a single
// value, raise the JSON library's type error (a programming error of the caller).
// No lock: a box is used by one thread at a time; different boxes are independent.
#include "core/zt_vector.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zt {

class json_box {
public:
    json_box();                                  // document with a null root
    explicit json_box(const std::string& text);  // parses; a failed parse leaves no document
    ~json_box();
    json_box(const json_box&) = delete;
    json_box& operator=(const json_box&) = delete;

    bool create();   // drops the document, starts a new one with a null root; true
    void destroy();  // no document afterwards; the last parsed text is released
    // Whole text, no comments, nothing but white space after the value. On a syntax error: logged
    // error naming the text, false, no document.
    bool parse(const std::string& text);
    const std::string& get_json_text() const { return text_; }

    // First step of every typed read: a document whose root is an object holding a non-null member
    // `key`. No document is always logged; "not found" and "is null" only unless silent.
    bool check(const std::string& key, bool silent) const;
    // The root object holds `key` as a string member. Logs nothing.
    bool is_string(const std::string& key) const;

    // Typed reads of a member of the root object. A string member is converted from its text; values of
    // other kinds are accepted only as listed per read. A refusal logs a warning and leaves the output
    // untouched (get_double sets 0.0 when a string does not convert).
    bool get_string(const std::string& key, std::string& value, bool silent = false) const;
    bool get_bool(const std::string& key, bool& value, bool silent = false) const;        // or boolean
    bool get_int(const std::string& key, int& value, bool silent = false) const;          // or integer, low 32 bits
    bool get_uint(const std::string& key, unsigned int& value, bool silent = false) const; // or integer, low 32 bits
    bool get_int64(const std::string& key, std::int64_t& value, bool silent = false) const; // or integer
    bool get_double(const std::string& key, double& value, bool silent = false) const;    // or floating-point
    bool get_number(const std::string& key, double& value, bool silent = false) const;    // or any number
    // Arrays: elements are numbers or booleans (floating-point ones truncated toward zero), or strings.
    // The output is replaced only when every element converts.
    bool get_int_array(const std::string& key, zt_vector<int>& values, bool silent = false) const;
    bool get_str_array(const std::string& key, std::vector<std::string>& values, bool silent = false) const;
    // Object keys in insertion order, array indices as decimal texts, one empty key for a single value.
    bool get_key_list(std::vector<std::string>& keys) const;
    // Pretty-printed, 4 blanks per level, non-ASCII bytes as they are. True when `text` is not empty
    // afterwards (on a dump error it keeps what it held).
    bool get_dump(std::string& text) const;

    // Member writes: a null root becomes an object; an existing key keeps its place, a new one is appended.
    bool set_string(const std::string& key, const std::string& value);
    bool set_int64(const std::string& key, std::int64_t value);
    bool set_double(const std::string& key, double value);
    bool set_bool(const std::string& key, bool value);
    bool set_int_array(const std::string& key, const zt_vector<int>& values);
    bool set_str_array(const std::string& key, const std::vector<std::string>& values);
    bool add_child(const std::string& key, const json_box& child);  // deep copy of the child's document
    bool push_back(const json_box& item);                           // a null root becomes an array

private:
    void* document_ = nullptr;  // owning handle of the library document, null when there is none
    std::string text_;          // text of the last successful parse
};

} // namespace zt
