/*
 * Hands out a pair of literals per variable name and resolves ids back to literals and names.
 * Creation and removal keep the name table and both id maps in step.
 */
#include "bxpr/context.h"

#include <limits>
#include <stdexcept>

namespace bxpr {

var_t Context::get_var(const std::string& name)
{
    auto it = vars.find(name);
    if (it != vars.end())
        return it->second;
    std::shared_ptr<Context> self = weak_from_this().lock();
    if (!self)
        throw std::logic_error("bxpr context is not owned by a shared pointer");
    // The last pair handed out is 4294967292 and 4294967293; at 4294967294 the call throws before
    // the counter can wrap and repeat ids.
    if (next_id > std::numeric_limits<uint32_t>::max() - 2)
        throw std::length_error("bxpr context has no literal ids left");
    auto comp = std::make_shared<const Complement>(self, next_id++);
    auto var = std::make_shared<const Variable>(self, next_id++);
    vars.emplace(name, var);
    id2name[comp->get_id() >> 1] = name;
    id2lit[comp->get_id()] = comp;
    id2lit[var->get_id()] = var;
    return var;
}

bool Context::get_name(std::string& text, uint32_t id) const
{
    auto it = id2name.find(id >> 1);
    if (it == id2name.end())
        return false;
    text += it->second;
    return true;
}

lit_t Context::get_lit(uint32_t id) const
{
    auto it = id2lit.find(id);
    return it == id2lit.end() ? lit_t() : it->second;
}

bool Context::remove_var(const std::string& name)
{
    auto it = vars.find(name);
    if (it == vars.end())
        return false;
    // Read before the erase invalidates the iterator. With v = 7 the complement is 6, and both
    // share name key 3.
    const uint32_t v = it->second->get_id();
    vars.erase(it);
    id2name.erase((v - 1) >> 1);
    id2lit.erase(v - 1);
    id2lit.erase(v);
    return true;
}

}  // namespace bxpr
