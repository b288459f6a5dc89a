#pragma once
// One line of the progress table: columns with formatted values and the header positions.
#include <string>
#include <vector>

namespace vaza {

class InternalState;

struct report_data {
    std::string name;
    std::string value;
    int centre = 0;
    report_data(const char* name, int precision, int min_width, double value);
    // Writes the name centred over its column into `row` (wide enough).
    void print_header(char* row) const;
};

struct report_store {
    std::vector<report_data> columns;
    void init(InternalState& core, int external_variables);
};

} // namespace vaza
