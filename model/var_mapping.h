#pragma once
// Names of a model's Boolean variables to their SAT (DIMACS) indexes and back. Shared by
// std::shared_ptr, never copied. One mutex per object guards the locked operations below;
// get_var_map, get_inverse_map and to_string read without locking (no writer may run meanwhile).
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace zt {

class var_mapping {
public:
    using name_map = std::unordered_map<std::string, uint64_t>;

    var_mapping() = default;
    var_mapping(const var_mapping&) = delete;
    var_mapping& operator=(const var_mapping&) = delete;

    // Adds name or overwrites its index; the largest index never decreases until clear_data.
    void add_var(const std::string& name, uint64_t index);
    // Replaces the name table; the largest index is taken from the map itself.
    void set_var_map(const name_map& map);
    void set_var_map(name_map&& map);  // the same, taking the table over
    const name_map& get_var_map() const noexcept { return var_map_; }
    const std::vector<std::string>& get_inverse_map() const noexcept { return inverse_map_; }
    uint64_t get_serial_count();
    // Slot i gets the name of index i; false (table untouched) unless the indexes are 0..n-1, or
    // when the run the calling thread works for is asked to stop meanwhile.
    bool build_inverse_map();
    bool check_inverse_map();
    bool get_var_index_name(std::string& name, uint64_t index);
    void clear_data();
    // Appends one line per entry ("%zd = %s" inverse, "%s = %zd" otherwise), each cut at 155 chars.
    void to_string(std::string& text, bool inverse) const;

private:
    name_map var_map_;
    std::vector<std::string> inverse_map_;
    uint64_t max_index_ = 0;
    std::mutex mutex_;
};

} // namespace zt
