#pragma once
// The encoder's business variables: named Boolean arrays of one to nine dimensions, numbered one
// after another in creation order (row-major inside an array), with the element names
// ("x[1,2]") and numbers in a shared variable mapping. The first array is the reserved
// one-element "dummy_var" at number 0, so element numbers are DIMACS variable numbers.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/static_string.h"
#include "core/zt_vector.h"
#include "math/mdn_shape.h"
#include "model/var_mapping.h"

namespace zt::enc {

// The bytes a variable's name holds.
inline constexpr size_t c_var_name_capacity = 155;

// One variable array: its name, its shape and the number of its first element. The shape gives
// the dimension count, the nine sizes and strides and the cell count.
struct var_specification {
    static_string_t<c_var_name_capacity> name;
    math::mdn_shape shape;
    uint64_t initial_shift = 0;

    uint64_t get_cell_count() const { return shape.get_item_count(); }
    uint64_t get_base_index() const { return initial_shift; }
    uint32_t get_size(uint64_t axis) const { return axis < 9 ? shape.get_ushape()[axis] : 0; }
    uint64_t get_stride(uint64_t axis) const { return axis < 9 ? shape.get_strides()[axis] : 0; }
    // Row-major position of an element inside the array; -1 with why set when the list is empty
    // (logged: "Indexes dims is empty.") or longer than nine, or an index is negative or not below
    // its size (1 beyond the dimension count, so x[i, 0] names the elements of an array of shape
    // (5, 1)).
    int64_t get_inner_serial_index(const zt_vector<int>& indexes, std::string& why) const;
};

class var_dictionary {
public:
    var_dictionary();

    // Appends an array and maps its elements; false (with a warning naming it) when the name is
    // empty, longer than 155 bytes, "bx" or "pb", already taken, or the dimensions are
    // empty, more than nine, not all positive, or number elements beyond the 32-bit literal range.
    bool add_new_variable(const std::string& name, const zt_vector<int>& dims);
    // The refusal text, naming the name and shape, of a name longer than 155 bytes, a negative size
    // or elements that would be numbered beyond the 32-bit literal range after the arrays already
    // held; empty when none holds.
    std::string shape_refusal(const std::string& name, const zt_vector<int>& dims) const;
    // Writes the names and numbers of one array's elements into the mapping.
    bool fill_var_mapping(const var_specification& array);

    const std::vector<var_specification>& get_variables() const { return variables_; }
    const var_specification* find(const std::string& name) const;
    // Elements of all arrays, "dummy_var" included.
    uint64_t get_business_vars_count() const { return business_count_; }
    const std::shared_ptr<var_mapping>& get_mapping() const { return mapping_; }

private:
    std::vector<var_specification> variables_;
    std::unordered_map<std::string, size_t> by_name_;
    uint64_t business_count_ = 0;
    std::shared_ptr<var_mapping> mapping_;
};

} // namespace zt::enc
