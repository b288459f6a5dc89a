/*
 * Keeps a hash table from name to index and, built from it on request, a vector from index back to
 * name. Adding or replacing names leaves the vector as it was, so build_inverse_map must run again
 * before get_var_index_name reflects them.
 */
#include "model/var_mapping.h"

#include <cstdio>

#include "core/run_stop.h"

namespace zt {

void var_mapping::add_var(const std::string& name, uint64_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    var_map_[name] = index;
    // If the only name moves from index 5 to 0, max_index_ stays 5 and build_inverse_map refuses
    // (5 != 0) until set_var_map or clear_data resets it.
    if (index > max_index_) max_index_ = index;
}

// The copy is made before the mutex is taken; locking is left to the other overload, as std::mutex
// is not recursive.
void var_mapping::set_var_map(const name_map& map) { set_var_map(name_map(map)); }

void var_mapping::set_var_map(name_map&& map) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (&map != &var_map_) var_map_ = std::move(map);
    uint64_t max_index = 0;
    for (const auto& entry : var_map_)
        if (entry.second > max_index) max_index = entry.second;
    max_index_ = max_index;
}

uint64_t var_mapping::get_serial_count() {
    std::lock_guard<std::mutex> lock(mutex_);
    return var_map_.size();
}

bool var_mapping::build_inverse_map() {
    std::lock_guard<std::mutex> lock(mutex_);
    const uint64_t n = var_map_.size();
    if (n == 0 || max_index_ != n - 1) return false;
    // Millions of names take seconds: a stop request of the run the thread works for ends the
    // build (a name costs an allocation, so a look at the request every 4096 of them is nothing).
    run_stop_poll stopped(4096);
    for (const auto& entry : var_map_)
        if (entry.second >= n || stopped()) return false;
    // Filled aside and moved in last, because a stop can still end the loop with slots unfilled.
    std::vector<std::string> inverse(n);
    for (const auto& entry : var_map_) {
        if (stopped()) return false;
        inverse[entry.second] = entry.first;
    }
    inverse_map_ = std::move(inverse);
    return true;
}

bool var_mapping::check_inverse_map() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (inverse_map_.empty()) return false;
    for (const auto& name : inverse_map_)
        if (name.empty()) return false;
    return true;
}

bool var_mapping::get_var_index_name(std::string& name, uint64_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= inverse_map_.size()) return false;
    name = inverse_map_[index];
    return true;
}

void var_mapping::clear_data() {
    std::lock_guard<std::mutex> lock(mutex_);
    var_map_.clear();
    inverse_map_.clear();
    max_index_ = 0;
}

// Inverse lines come in index order, the others in the hash table's unspecified order.
void var_mapping::to_string(std::string& text, bool inverse) const {
    char line[156];
    if (inverse) {
        for (size_t i = 0; i < inverse_map_.size(); ++i) {
            std::snprintf(line, sizeof(line), "%zu = %s\n", i, inverse_map_[i].c_str());
            text += line;
        }
    } else {
        for (const auto& entry : var_map_) {
            std::snprintf(line, sizeof(line), "%s = %zu\n", entry.first.c_str(), static_cast<size_t>(entry.second));
            text += line;
        }
    }
}

} // namespace zt
