/*
 * Turns names such as x[1,2] into nodes keyed by SAT index, writes a witness's truth values into
 * those nodes, and gathers them again as one array per base name. The calls run in order:
 * set_var_mapping, build_mapping_tables, apply_sat_witness, get_sat_var_values. Two flags gate
 * them: tables_built_ lets a witness in, sat_witness_applied_ lets values out. The node map holds
 * indexes and values, while the map by base name holds the SAT indexes and the extents that size
 * the result, so both must grow and be cleared together. A step that cannot go on logs a message
 * and returns false or null.
 */
#include "model/witness_interpreter.h"

#include <cstdio>
#include <limits>

#include "core/static_string.h"
#include "math/mdn_shape.h"
#include "model/model_log.h"
#include "model/var_mapping.h"
#include "model/witness_data.h"

namespace zt::wit {

using zt::logs::level_type;
using zt::model_detail::log_core;

namespace {

constexpr size_t c_index_text_capacity = 155;
// Limit on the indexes of one name: parse_name refuses a tenth, and the steps that compute extents
// and coordinates skip longer lists.
constexpr size_t c_max_axes = 9;

// Static fallbacks for the lookups that return a reference, so that a miss still refers to an
// object that outlives the call.
const std::string s_empty_name;
const index_node s_empty_node;
const zt::zt_vector<int> s_empty_indexes;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

// Indexes as decimal numbers joined by ", ", cut at the capacity of an index list.
std::string join_indexes(const zt::zt_vector<int>& indexes) {
    std::string text;
    char number[16];
    for (size_t i = 0; i < indexes.size(); ++i) {
        if (i > 0) text += ", ";
        std::snprintf(number, sizeof(number), "%d", indexes[i]);
        text += number;
        // Stops early on a long list; the last number may have run past the capacity, so the
        // resize below can cut inside a number.
        if (text.size() >= c_index_text_capacity) break;
    }
    if (text.size() > c_index_text_capacity) text.resize(c_index_text_capacity);
    return text;
}

// One index token: optional blanks, a canonical non-negative decimal (no sign, no leading zero)
// that fits a signed 32-bit number, optional blanks.
bool read_index_token(const std::string& name, size_t from, size_t to, int& value) {
    while (from < to && is_blank(name[from])) ++from;
    while (to > from && is_blank(name[to - 1])) --to;
    if (from == to) return false;
    // A lone "0" passes but "01" does not, so an index has one spelling in digits.
    if (name[from] == '0' && to - from > 1) return false;
    int64_t v = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        // Tested after each digit, so v is at most 2147483647 before the next multiplication and
        // the 64-bit value cannot overflow. 2147483647 is accepted, 2147483648 refused.
        if (v > std::numeric_limits<int32_t>::max()) return false;
    }
    value = static_cast<int>(v);
    return true;
}

} // namespace

// Indexes {1, 2}, name number 3 and value 1 give "[1, 2]<3>=1". The pointer refers to shared
// message text, so copy it if it has to last.
const char* index_node::to_string() const {
    return zt::ssb("[%s]<%d>=%d", join_indexes(indexes), name_number, static_cast<int>(value)).c_str();
}

// Clearing the flag makes apply_sat_witness refuse until build_mapping_tables has run on the new
// mapping. Nodes from an earlier build are not removed here; clear_maps does that.
void witness_interpreter::set_var_mapping(std::shared_ptr<zt::var_mapping>& mapping) {
    mapping_ = mapping;
    tables_built_ = false;
}

bool witness_interpreter::check_auxiliary_var_name(const std::string& name) const {
    for (const std::string& aux : auxiliary_vars_) {
        if (aux == name) return true;
    }
    return false;
}

// Splits a name into base and indexes in one forward pass. The result tells build_mapping_tables
// what to do: no_form and auxiliary names are passed over silently, invalid_index gets a warning.
// On any result but parsed, both outputs are empty.
witness_interpreter::parse_result witness_interpreter::parse_name(const std::string& name, std::string& base,
                                                                  zt::zt_vector<int>& indexes,
                                                                  bool only_main_vars) const {
    base.clear();
    indexes.clear();
    // The shortest name that can parse has four characters, as in "x[0]".
    if (name.size() <= 3) return parse_result::no_form;
    size_t p = 0;
    while (p < name.size() && is_blank(name[p])) ++p;
    if (p == name.size()) return parse_result::no_form;
    // The search starts one past the first non-blank character, so a name that begins with its
    // only bracket has no base and is no_form.
    const size_t q = name.find('[', p + 1);
    if (q == std::string::npos) return parse_result::no_form;
    size_t b0 = p;
    size_t b1 = q;
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b0 < b1 && is_space(name[b0])) ++b0;
    while (b1 > b0 && is_space(name[b1 - 1])) --b1;
    if (b0 == b1) return parse_result::no_form;
    base.assign(name, b0, b1 - b0);
    // Checked before the indexes are read, so an auxiliary name with a bad index is reported as
    // auxiliary and causes no warning.
    if (only_main_vars && check_auxiliary_var_name(base)) {
        base.clear();
        return parse_result::auxiliary;
    }

    const auto invalid = [&] {
        base.clear();
        indexes.clear();
        return parse_result::invalid_index;
    };
    const size_t c = name.find(']', q + 1);
    if (c == std::string::npos) return invalid();
    size_t s = q + 1;
    size_t inner = s;
    while (inner < c && is_blank(name[inner])) ++inner;
    // Empty brackets, as in "abc[]", count as a plain name without indexes, not as an invalid
    // index.
    if (inner == c) {
        base.clear();
        return parse_result::no_form;
    }
    // Only blanks may follow the closing bracket; "x[1][2]" is an invalid index.
    for (size_t t = c + 1; t < name.size(); ++t) {
        if (!is_blank(name[t])) return invalid();
    }
    // Tokens are read forwards and must be plain decimals, so two different names never give one
    // element of the same base name.
    while (true) {
        // For "x[1, 2]" the first token ends at the comma and gives 1; the second runs to the
        // bracket and gives 2 once its blank is trimmed. In "x[1,]" the last token is empty and
        // the whole name is invalid.
        const size_t comma = name.find(',', s);
        const size_t end = comma == std::string::npos || comma > c ? c : comma;
        int value = 0;
        if (indexes.size() == c_max_axes || !read_index_token(name, s, end, value)) return invalid();
        indexes.push_back(value);
        if (end == c) break;
        s = end + 1;
    }
    return parse_result::parsed;
}

bool witness_interpreter::parse_indexes(const std::string& name, std::string& base, zt::zt_vector<int>& indexes,
                                        bool only_main_vars) const {
    return parse_name(name, base, indexes, only_main_vars) == parse_result::parsed;
}

// Linear search by text; 0 means unknown, which is why numbering starts at 1.
int32_t witness_interpreter::get_name_number(const std::string& base) const {
    for (const auto& [number, text] : name_map_) {
        if (text == base) return number;
    }
    return 0;
}

const std::string& witness_interpreter::get_name(int32_t number) const {
    const auto it = name_map_.find(number);
    return it != name_map_.end() ? it->second : s_empty_name;
}

int32_t witness_interpreter::add_to_name_map(const std::string& base) {
    const int32_t known = get_name_number(base);
    if (known != 0) return known;
    // Size plus one is unused because entries are added only here and removed only all at once by
    // clear_maps.
    const int32_t number = static_cast<int32_t>(name_map_.size()) + 1;
    name_map_[number] = base;
    return number;
}

bool witness_interpreter::add_to_node_map(int32_t sat_index, const zt::zt_vector<int>& indexes, int32_t number,
                                          const std::string& base) {
    // The first name to claim a SAT index keeps it. A second build without clear_maps therefore
    // warns for each name already in the tables and leaves its node as it was.
    const auto found = index_node_map_.find(sat_index);
    if (found != index_node_map_.end()) {
        log_core(level_type::warning, "add_to_node_map", __LINE__, [&] {
            const index_node& old = found->second;
            return zt::ssb("Witness interpreter: such key (%d) for var <%s>(%d) with indexes [%s] already found in "
                           "index node map: %s, var(%s)",
                           sat_index, base, number, join_indexes(indexes), old.to_string(),
                           get_name(old.name_number))
                .c_str();
        });
        return false;
    }
    index_node_map_.emplace(sat_index, index_node(indexes, number));
    var_name_desc& desc = var_name_map_[base];
    desc.var_indexes.push_back(sat_index);
    if (indexes.size() <= c_max_axes) {
        // Extents only grow, and a new axis starts at 1. After x[2,3] and x[0,5] the shape is 3 by
        // 6; a later x[4] makes it 5 by 6.
        if (desc.shape.size() < indexes.size()) desc.shape.resize(indexes.size(), 1);
        for (size_t i = 0; i < indexes.size(); ++i) {
            const int64_t extent = static_cast<int64_t>(indexes[i]) + 1;
            if (extent > desc.shape[i]) desc.shape[i] = static_cast<int32_t>(extent);
        }
    }
    return true;
}

const index_node& witness_interpreter::get_node(int32_t sat_index) const {
    const auto it = index_node_map_.find(sat_index);
    return it != index_node_map_.end() ? it->second : s_empty_node;
}

const zt::zt_vector<int>& witness_interpreter::get_node_indexes(int32_t sat_index) const {
    const auto it = index_node_map_.find(sat_index);
    return it != index_node_map_.end() ? it->second.indexes : s_empty_indexes;
}

// An empty map fails, and so does a single node still at -1: a witness counts as applied only if
// it leaves no node without a value.
bool witness_interpreter::check_index_node_map() const {
    if (index_node_map_.empty()) return false;
    for (const auto& [sat_index, node] : index_node_map_) {
        if (node.value != 0 && node.value != 1) return false;
    }
    return true;
}

bool witness_interpreter::build_mapping_tables(bool only_main_vars) {
    tables_built_ = false;
    if (!mapping_) {
        log_core(level_type::error, "build_mapping_tables", __LINE__,
                 [] { return zt::ssb("Variable mapping is null.", "").c_str(); });
        return false;
    }
    std::string base;
    zt::zt_vector<int> indexes;
    for (const auto& [name, index] : mapping_->get_var_map()) {
        const parse_result parsed = parse_name(name, base, indexes, only_main_vars);
        const int32_t sat_index = static_cast<int32_t>(static_cast<uint32_t>(index));
        // Zero, or an index that turns negative as a signed 32-bit number, is dropped without a
        // warning, even if the name has a bad index.
        if (sat_index <= 0) continue;
        if (parsed == parse_result::parsed) {
            const int32_t number = add_to_name_map(base);
            if (number != 0) add_to_node_map(sat_index, indexes, number, base);
        } else if (parsed == parse_result::invalid_index) {
            // The init capture is needed because lambdas could not capture a structured binding by
            // name before C++20.
            log_core(level_type::warning, "build_mapping_tables", __LINE__, [&n = name] {
                return zt::ssb("Variable name <%s> has an invalid index and is skipped.", n).c_str();
            });
        }
    }
    // New nodes start at -1, so values must not be handed out until a witness is applied again.
    sat_witness_applied_ = false;
    // Success means at least one node exists, including nodes kept from an earlier build.
    tables_built_ = !index_node_map_.empty();
    if (tables_built_) {
        log_core(level_type::info, "build_mapping_tables", __LINE__, [&] {
            return zt::ssb("wit interpreter : Building variable mapping tables was completed successfully (only main "
                           "vars = %s).",
                           only_main_vars ? "true" : "false")
                .c_str();
        });
        return true;
    }
    log_core(level_type::error, "build_mapping_tables", __LINE__,
             [] { return zt::ssb("wit interpreter : Building variable mapping tables failed.", "").c_str(); });
    return false;
}

// The three refusals below come before any node is written, so values from an earlier witness stay
// as they were.
bool witness_interpreter::apply_sat_witness(const std::shared_ptr<witness_data>& witness) {
    if (!witness || witness->is_empty()) {
        log_core(level_type::warning, "apply_sat_witness", __LINE__,
                 [] { return zt::ssb("Witness data is empty", "").c_str(); });
        return false;
    }
    if (!witness->check_witness()) {
        log_core(level_type::warning, "apply_sat_witness", __LINE__,
                 [] { return zt::ssb("Witness data is incorrect", "").c_str(); });
        return false;
    }
    if (!tables_built_) {
        log_core(level_type::info, "apply_sat_witness", __LINE__, [] {
            return zt::ssb("Witness interpreter does not have variable mapping tables and cannot use them.", "")
                .c_str();
        });
        return false;
    }
    // Fetched through get_witness, not the raw field, so that a false tail is written out and
    // counted in the size.
    const zt::zt_vector<int>& lits = witness->get_witness();
    const int64_t count = static_cast<int64_t>(lits.size());
    for (auto& [k, node] : index_node_map_) {
        if (k >= 1 && k <= count) {
            // SAT indexes start at 1 and entries at 0: key 3 reads lits[2], where -3 gives 0 and 3
            // gives 1. The sign is enough because check_witness has already tied each entry to its
            // variable.
            node.value = lits[static_cast<size_t>(k - 1)] > 0 ? 1 : 0;
        } else {
            // The node keeps its value; one that never had any stays at -1 and makes the check
            // below fail.
            log_core(level_type::warning, "apply_sat_witness", __LINE__, [&, k = k] {
                return zt::ssb("Key(%d) and index(%d) in index node map {size = %zd} are incorrect.", k, k - 1, count)
                    .c_str();
            });
        }
    }
    if (check_index_node_map()) {
        sat_witness_applied_ = true;
        return true;
    }
    log_core(level_type::warning, "apply_sat_witness", __LINE__,
             [] { return zt::ssb("Index node map check is incorrect.", "").c_str(); });
    return false;
}

// Takes the base name alone, exactly as parse_name stored it: "x", not "x[1,2]". Auxiliary names
// are refused here even when the tables were built with them.
std::shared_ptr<witness_interpreter::sat_array> witness_interpreter::get_sat_var_values(const std::string& name) const {
    if (!sat_witness_applied_) {
        log_core(level_type::error, "get_sat_var_values", __LINE__,
                 [] { return zt::ssb("Values in index node map were empty or incorrect.", "").c_str(); });
        return nullptr;
    }
    if (check_auxiliary_var_name(name)) {
        log_core(level_type::warning, "get_sat_var_values", __LINE__, [&] {
            return zt::ssb("<%s> is auxiliary variable name. No result will be returned.", name).c_str();
        });
        return nullptr;
    }
    const auto found = var_name_map_.find(name);
    if (found == var_name_map_.end()) {
        log_core(level_type::warning, "get_sat_var_values", __LINE__, [&] {
            return zt::ssb("This variable name <%s> was not found. No result will be returned.", name).c_str();
        });
        return nullptr;
    }
    const var_name_desc& desc = found->second;
    zt::zt_vector<int> extents;
    extents.assign(desc.shape.begin(), desc.shape.end());
    const zt::math::mdn_shape shape(zt::math::create_ushape(extents, 1));
    auto values = std::make_shared<sat_array>(shape);
    values->set_all(-1);
    uint64_t filled = 0;
    for (const int32_t sat_index : desc.var_indexes) {
        const auto node = index_node_map_.find(sat_index);
        if (node == index_node_map_.end()) continue;
        // Coordinates start at zero, so a name with fewer indexes than the array has axes lands at
        // 0 on the remaining ones: x[4] goes to (4,0) in a two-axis array.
        zt::math::indexes_t coords{};
        const zt::zt_vector<int>& idx = node->second.indexes;
        if (!idx.empty() && idx.size() <= c_max_axes) {
            for (size_t i = 0; i < idx.size(); ++i) {
                if (idx[i] > 0) coords[i] = static_cast<uint32_t>(idx[i]);
            }
        }
        values->set(node->second.value, coords);
        ++filled;
    }
    // Gaps are reported but are no failure. With only x[0] and x[2] mapped, the extent is 3, two
    // elements are filled and element 1 stays at -1.
    if (filled != values->get_item_count()) {
        log_core(level_type::warning, "get_sat_var_values", __LINE__, [&] {
            return zt::ssb("Not all elements of mdn_array_t for variable <%s> were filled (%zd of %zd).", name,
                           static_cast<int64_t>(filled), static_cast<int64_t>(values->get_item_count()))
                .c_str();
        });
    }
    return values;
}

// Also drops the auxiliary names, so set_auxiliary_vars must be called again before a build that
// is to leave them out. The flags are not touched; with no nodes left, apply_sat_witness fails at
// check_index_node_map.
void witness_interpreter::clear_maps() {
    name_map_.clear();
    index_node_map_.clear();
    var_name_map_.clear();
    auxiliary_vars_.clear();
}

// Node values are not erased: the cleared flag alone stops get_sat_var_values, while get_node
// still shows the old ones.
void witness_interpreter::forget_applied() {
    sat_witness_applied_ = false;
    storage_.reset();
    solution_.reset();
}

void witness_interpreter::reset_data() {
    mapping_.reset();
    clear_maps();
    tables_built_ = false;
    sat_witness_applied_ = false;
    storage_.reset();
    solution_.reset();
}

} // namespace zt::wit
