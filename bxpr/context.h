// The variable table: names Boolean variables, creates the two literal nodes of each variable on first
// use and maps literal ids back to literals and names.
//
// Literal ids: the k-th variable gets the Complement id 2k and the Variable id 2k+1; ids are never
// handed out twice. The context owns one handle to each of its literals; literals refer back to it
// weakly, so a context must be owned by a std::shared_ptr before it creates variables.
// A copy shares the literal nodes, which still refer to the context they were made by.
// Not synchronised: get_var and remove_var must not run concurrently with any other operation.
#pragma once

#include "bxpr/expr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace bxpr {

class Context : public std::enable_shared_from_this<Context> {
public:
    Context() = default;
    Context(const Context& other) = default;
    Context& operator=(const Context& other) = default;

    // The variable of that name, created with its complement on first use. Throws std::logic_error
    // when the context is not owned by a shared pointer, std::length_error when the ids run out.
    var_t get_var(const std::string& name);
    // Appends the name of the id's variable to text; false (text unchanged) when there is none.
    bool get_name(std::string& text, uint32_t id) const;
    // The literal with that id, or an empty handle.
    lit_t get_lit(uint32_t id) const;
    // Forgets the named variable; its ids are not reused. False when the name is unknown.
    bool remove_var(const std::string& name);

private:
    uint32_t next_id = 0;
    std::map<std::string, var_t> vars;
    std::unordered_map<uint32_t, std::string> id2name;
    std::unordered_map<uint32_t, lit_t> id2lit;
};

}  // namespace bxpr
