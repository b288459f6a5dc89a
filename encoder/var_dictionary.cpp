/*
 * Numbers the elements of named arrays consecutively and publishes each element's name and number
 * in the shared mapping. add_new_variable checks name and dimensions, places the array at the
 * running count business_count_, raises the count and fills the mapping. by_name_ holds positions
 * in variables_, so the two must grow together. An element's number is its array's initial_shift
 * plus the offset that get_inner_serial_index computes.
 */
#include "encoder/var_dictionary.h"

#include <limits>

#include "core/log_manager.h"
#include "core/static_string.h"
#include "core/string_utils.h"

namespace zt::enc {

namespace {

void warn(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::warning, logs::encd, 0, function, line, text);
}

} // namespace

int64_t var_specification::get_inner_serial_index(const zt_vector<int>& indexes, std::string& why) const {
    // Positions after the last index count as 0; positions beyond the dimension count have size 1.
    if (indexes.empty()) {
        logs::print_log(logs::error, logs::encd, 0, "get_inner_serial_index", __LINE__,
                        [] { return ssb("%s", "Indexes dims is empty.").c_str(); });
    }
    if (indexes.empty() || indexes.size() > math::mdn_shape::max_dimension) {
        why = indexes.empty() ? std::string("it has no index")
                              : ssb("<%s> has at most 9 dimensions, %d indexes given", name.c_str(),
                                    static_cast<int>(indexes.size()))
                                    .c_str();
        return -1;
    }
    int64_t position = 0;
    for (size_t k = 0; k < indexes.size(); ++k) {
        // An axis beyond the array's dimensions has size 1, so only index 0 passes there.
        if (indexes[k] < 0 || static_cast<uint64_t>(indexes[k]) >= get_size(k)) {
            why = ssb("index %d of <%s> is out of range 0..%d", indexes[k], name.c_str(),
                      static_cast<int>(get_size(k)) - 1)
                      .c_str();
            return -1;
        }
        // For shape (2, 3) the strides are 3 and 1, so indexes [1, 2] give 1*3 + 2*1 = 5. Both
        // factors are widened first, which keeps the product in 64 bits.
        position += static_cast<int64_t>(indexes[k]) * static_cast<int64_t>(get_stride(k));
    }
    return position;
}

// The mapping is created once and not replaced, so a holder of the shared pointer also sees arrays
// added later. No array is added here; whichever comes first takes number 0.
var_dictionary::var_dictionary() : mapping_(std::make_shared<var_mapping>()) {}

// Reports the first problem found: name length, then a negative size, then the number range. Zero
// sizes and lists that are too long are not refused here; add_new_variable handles them.
std::string var_dictionary::shape_refusal(const std::string& name, const zt_vector<int>& dims) const {
    if (name.size() > c_var_name_capacity) {
        return ssb("Variable <%s> is refused: its name has %zd bytes; a variable's name holds at most %zd.", name,
                   name.size(), c_var_name_capacity)
            .c_str();
    }
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    int position = -1;
    for (size_t i = 0; i < dims.size() && position < 0; ++i) {
        if (dims[i] < 0) position = static_cast<int>(i);
    }
    bool beyond = false;
    if (position < 0 && dims.size() <= math::mdn_shape::max_dimension) {
        // The product saturates above the limit, so nine large sizes cannot wrap around.
        uint64_t cells = 1;
        for (const int size : dims) {
            // With sizes 65536 and 65536 the product reaches 4294967296, above the limit of
            // 2147483647, and is not multiplied further. A factor is at most the limit, so one
            // step fits in 64 bits. A zero anywhere makes the result 0.
            if (size == 0) cells = 0;
            else if (cells <= limit) cells *= static_cast<uint64_t>(size);
        }
        // The last element gets number business_count_ + cells - 1. With a count of 1, an array of
        // 2147483647 cells just fits; with a count of 2 it is refused. The zero test comes first
        // because 0 + 0 - 1 would wrap around.
        beyond = cells != 0 && (cells > limit || business_count_ + cells - 1 > limit);
    }
    if (position < 0 && !beyond) return {};
    std::string shape;
    str_util::int_vector_to_string(shape, dims, ", ");
    if (position >= 0) {
        return ssb("Variable <%s> of shape [%s] is refused: dimension %d is %d.", name, shape, position,
                   dims[static_cast<size_t>(position)])
            .c_str();
    }
    return ssb("Variable <%s> of shape [%s] is refused: its elements would be numbered beyond %d.", name,
               shape, std::numeric_limits<int32_t>::max())
        .c_str();
}

// All checks run before the first change, so a refusal leaves the arrays, the count and the
// mapping as they were.
bool var_dictionary::add_new_variable(const std::string& name, const zt_vector<int>& dims) {
    const char* refusal = nullptr;
    int bad_position = -1;
    if (name.empty()) {
        refusal = "the name is empty";
    } else if (name.size() > c_var_name_capacity) {
        refusal = "the name is longer than 155 bytes";
    } else if (name == "bx" || name == "pb") {
        refusal = "the names bx and pb denote auxiliary variables";
    } else if (dims.empty()) {
        refusal = "the dimension list is empty";
    } else if (dims.size() > math::mdn_shape::max_dimension) {
        refusal = "it has more than 9 dimensions";
    } else {
        const std::string shape = shape_refusal(name, dims);
        if (!shape.empty()) {
            warn("add_new_variable", __LINE__,
                 [&] { return ssb("%s No new variable will be added.", shape).c_str(); });
            return false;
        }
        // Negative sizes were already refused by shape_refusal, so only zeros are left to find.
        // For [3, 0, 2] the loop stops with bad_position 1, which selects the message naming that
        // dimension.
        for (size_t i = 0; i < dims.size() && refusal == nullptr; ++i) {
            if (dims[i] == 0) {
                refusal = "a dimension is 0";
                bad_position = static_cast<int>(i);
            }
        }
    }
    if (refusal != nullptr) {
        warn("add_new_variable", __LINE__, [&] {
            return bad_position < 0 ? ssb("Variable <%s> refused: %s. No new variable will be added.", name, refusal)
                                          .c_str()
                                    : ssb("Variable <%s> refused: dimension %d is %d. No new variable will be added.",
                                          name, bad_position, dims[static_cast<size_t>(bad_position)])
                                          .c_str();
        });
        return false;
    }
    if (by_name_.count(name) != 0) {
        warn("add_new_variable", __LINE__, [&] {
            return ssb("Variable name <%s> already exists! No new variable will be added.", name).c_str();
        });
        return false;
    }
    var_specification array;
    array.name = name;
    array.shape = math::mdn_shape(math::create_ushape(dims, 1));
    // Taken before the count is raised: after a one-element first array, an array of shape (2, 3)
    // gets numbers 1 to 6 and the next one starts at 7.
    array.initial_shift = business_count_;
    const uint64_t cells = array.get_cell_count();
    // The size before push_back is the position the new array will have; recorded afterwards it
    // would be one too high.
    by_name_.emplace(name, variables_.size());
    variables_.push_back(array);
    business_count_ += cells;
    fill_var_mapping(variables_.back());
    return true;
}

bool var_dictionary::fill_var_mapping(const var_specification& array) {
    const uint64_t dimension = array.shape.get_dimension();
    std::string text;
    math::indexes_t indexes{};
    for (uint64_t i = 0; i < array.get_cell_count(); ++i) {
        // Turns the serial position back into indexes, the inverse of get_inner_serial_index. For
        // x of shape (2, 3) starting at 1, position 5 becomes x[1,2] with number 6.
        if (!array.shape.get_indexes(indexes, i)) return false;
        text.assign(array.name.c_str());
        text += '[';
        for (uint64_t k = 0; k < dimension; ++k) {
            if (k != 0) text += ',';
            text += std::to_string(indexes[k]);
        }
        text += ']';
        mapping_->add_var(text, array.initial_shift + i);
    }
    return true;
}

// The pointer leads into variables_, so it holds only until the next add_new_variable, whose
// push_back may move the elements. An unknown name gives null.
const var_specification* var_dictionary::find(const std::string& name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : &variables_[it->second];
}

} // namespace zt::enc
