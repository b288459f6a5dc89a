#pragma once
// Typed parameter values by id: one hash map per value kind.
//
// The parameter manager keeps all current values in one store and writes the maps directly after
// validating each write; `clone_store` fills fresh stores as private snapshots for solver instances.
// No lock: a snapshot is filled once and afterwards only read, so any number of threads may read it.
#include "core/param_desc.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace zt::store {

class param_store {
public:
    std::unordered_map<param, std::string> string_values;
    std::unordered_map<param, bool> bool_values;
    std::unordered_map<param, std::int64_t> int64_values;
    std::unordered_map<param, double> double_values;

    // One hash lookup each. A missing value logs a warning naming the parameter (its name comes from
    // the process-wide parameter manager) and gives the neutral value: "", false, 0 or 0.0.
    const std::string& get_string(param id) const;
    bool get_bool(param id) const;
    std::int64_t get_int64(param id) const;
    double get_double(param id) const;

    // Whether the map of `type` holds the id; false for a type outside the four kinds. No message.
    bool is_value_exist(param id, value_type type) const;
    bool is_empty() const;

    // Copies the four maps of `source` (string, boolean, integer, double). Ids up to 25 (the fallback
    // and the core parameters) are always taken, higher ids only when `filter` accepts them.
    // True when anything was copied. `filter` must be callable when the source holds ids above 25.
    bool copy_data_from(const param_store& source, std::function<bool(param)> filter);

    template <class map_type>
    bool copy_map_from(const map_type& source, map_type& target, std::function<bool(param)> filter) {
        bool taken = false;
        for (const auto& [id, value] : source) {
            if (id > last_core_id && !filter(id)) continue;
            target.insert_or_assign(id, value);
            taken = true;
        }
        return taken;
    }

    static constexpr param last_core_id = 25;
};

} // namespace zt::store
