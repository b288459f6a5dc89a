#pragma once
// Maps an engine's answer back onto the model's named, indexed variables: a SAT witness through the
// names of a variable mapping (x[i,j] -> element (i,j) of an n-dimensional array of -1/0/1), an LP
// solution through the variable blocks of an LP storage. Held by std::shared_ptr; no locks, one
// thread at a time; build_mapping_tables reads the mapping's name table without its lock, so
// nothing may change the mapping meanwhile.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/zt_vector.h"
#include "math/mdn_array.h"

namespace zt {
class var_mapping;
}
namespace zt::lp {
class lp_storage;
class lp_solution;
}

namespace zt::wit {

class witness_data;

// One SAT variable of a named array.
class index_node {
public:
    index_node() = default;
    index_node(const zt::zt_vector<int>& idx, int32_t number) : indexes(idx), name_number(number) {}

    bool is_empty() const noexcept { return indexes.empty() || name_number == 0; }
    // "[i0, i1, ...]<name number>=value"; text from this source file's message ring.
    const char* to_string() const;

    zt::zt_vector<int> indexes;
    int32_t name_number = 0;  // 1 and up; 0 none
    signed char value = -1;   // -1 no value, 0 false, 1 true
};

// One base name: its SAT indexes in build order and its extent per axis (at most 9 axes).
struct var_name_desc {
    std::vector<int32_t> var_indexes;
    std::vector<int32_t> shape;
};

class witness_interpreter {
public:
    using sat_array = zt::math::mdn_array_t<signed char>;
    using lp_array = zt::math::mdn_array_t<double>;

    witness_interpreter() = default;

    void set_var_mapping(std::shared_ptr<zt::var_mapping>& mapping);
    std::shared_ptr<zt::var_mapping> get_var_mapping() const { return mapping_; }
    void set_auxiliary_vars(const std::vector<std::string>& names) { auxiliary_vars_ = names; }
    bool check_auxiliary_var_name(const std::string& name) const;

    // Adds one node per mapped name that parses and has a SAT index > 0; earlier nodes stay.
    bool build_mapping_tables(bool only_main_vars);
    bool apply_sat_witness(const std::shared_ptr<witness_data>& witness);
    // Values of one base name (-1 where no node gave one); null on failure.
    std::shared_ptr<sat_array> get_sat_var_values(const std::string& name) const;

    // Keeps both when the storage has columns and the solution holds a value for each of them.
    bool apply_lp_solution(const std::shared_ptr<zt::lp::lp_storage>& storage,
                           const std::shared_ptr<zt::lp::lp_solution>& solution);
    // Values of one variable block; null on failure.
    std::shared_ptr<lp_array> get_lp_var_values(const std::string& name) const;

    void clear_maps();
    void reset_data();
    // Forgets the applied SAT witness and LP solution (the tables stay): until the next apply, no
    // values are given.
    void forget_applied();

    // Base name and indexes of a name of the form base[i0,...,ik]: plain non-negative decimal
    // indexes, at most nine axes. False for any other name.
    bool parse_indexes(const std::string& name, std::string& base, zt::zt_vector<int>& indexes,
                       bool only_main_vars) const;
    int32_t get_name_number(const std::string& base) const;
    const std::string& get_name(int32_t number) const;
    int32_t add_to_name_map(const std::string& base);
    bool add_to_node_map(int32_t sat_index, const zt::zt_vector<int>& indexes, int32_t number,
                         const std::string& base);
    const index_node& get_node(int32_t sat_index) const;
    const zt::zt_vector<int>& get_node_indexes(int32_t sat_index) const;
    bool check_index_node_map() const;

    bool is_tables_built() const noexcept { return tables_built_; }
    bool is_sat_witness_applied() const noexcept { return sat_witness_applied_; }
    const std::map<int32_t, std::string>& get_name_map() const noexcept { return name_map_; }
    const std::unordered_map<int32_t, index_node>& get_index_node_map() const noexcept { return index_node_map_; }
    const std::map<std::string, var_name_desc>& get_var_name_map() const noexcept { return var_name_map_; }

private:
    enum class parse_result { parsed, no_form, auxiliary, invalid_index };
    parse_result parse_name(const std::string& name, std::string& base, zt::zt_vector<int>& indexes,
                            bool only_main_vars) const;

    std::shared_ptr<zt::var_mapping> mapping_;
    std::map<int32_t, std::string> name_map_;
    std::unordered_map<int32_t, index_node> index_node_map_;
    std::map<std::string, var_name_desc> var_name_map_;
    std::vector<std::string> auxiliary_vars_;
    bool tables_built_ = false;
    bool sat_witness_applied_ = false;
    std::shared_ptr<zt::lp::lp_storage> storage_;
    std::shared_ptr<zt::lp::lp_solution> solution_;
};

} // namespace zt::wit
