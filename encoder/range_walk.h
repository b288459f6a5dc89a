#pragma once
// Walks the points of evaluated ranges, first range outermost (a bounds range over begin .. end-1,
// a list range over its values in order), with each counter set in values while below it.
#include <cstddef>
#include <string>

#include "encoder/base_expression.h"
#include "encoder/mathematics.h"

namespace zt::enc {

// Calls visit() at every point; stops at the first false and returns it. A counter that values
// held before keeps its old value afterwards.
template <class Visit>
bool for_each_point(const range_data_store& ranges, known_values& values, Visit&& visit, size_t depth = 0) {
    if (depth == ranges.size()) return visit();
    const range_data& r = ranges[depth];
    const std::string name = r.name.c_str();
    const auto saved = values.find(name);
    const bool had = saved != values.end();
    const int64_t before = had ? saved->second : 0;
    bool ok = true;
    const auto at = [&](int64_t v) {
        values[name] = v;
        ok = for_each_point(ranges, values, visit, depth + 1);
    };
    if (r.kind == range_type::bounds && r.values.size() == 2) {
        for (int64_t v = r.values[0]; ok && v < r.values[1]; ++v) at(v);
    } else if (r.kind == range_type::list) {
        for (size_t i = 0; ok && i < r.values.size(); ++i) at(r.values[i]);
    }
    if (had) values[name] = before;
    else values.erase(name);
    return ok;
}

} // namespace zt::enc
