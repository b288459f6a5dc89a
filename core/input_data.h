#pragma once
// What an engine reads before parsing: the CNF, solution and parameter-space (PCS) file names, the
// whole text of each file, and the parameter region parsed from the PCS text. Owned by one engine's
// DIMACS reader and used from that engine's thread only; `region` is shared with the generator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/result_status.h"
#include "core/zt_vector.h"

namespace zt {

// One categorical parameter of a region: its registry id, default and candidate values.
struct region_unit {
    uint32_t param_id = 0;
    int64_t default_value = 0;
    std::vector<int64_t> values;
};

// The units in the order of the PCS lines that produced them.
struct region_data {
    std::vector<region_unit> units;
};

class input_data {
public:
    input_data();

    // Whole-file reads of a regular file; true when the file was opened, every byte read and the
    // text is not empty. A zero-byte CNF file reads as the empty text (true): the empty formula.
    bool read_cnf_data_from_file();
    bool read_solution_from_file();
    bool read_region_from_file(const std::string& path);

    // Rebuilds `region` from pcs_data; names are looked up as prefix + name in the registry.
    bool parse_pcs_data(const std::string& prefix);
    // Fills values[index] with 1 / -1 for each literal of the "v" lines (index = variable number).
    bool parse_solution_data(uint64_t var_count, zt::zt_vector<signed char>& values) const;

    // Empties the three texts and gives their memory back.
    void release_texts();

    std::string cnf_file_name;
    std::string solution_file_name;
    std::string pcs_file_name;
    std::string cnf_data;
    std::string solution_data;
    std::string pcs_data;
    std::shared_ptr<region_data> region;
};

// Status by (lower-cased, untrimmed) name; unknown for any other name.
result_status get_result_status_by_name(const std::string& name);

} // namespace zt
