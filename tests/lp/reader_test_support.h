#pragma once
// Model file reader tests: a scratch folder for files, a registry read, and a storage compared
// with another by names (readers may reorder columns).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "engines/lp/readers/lp_parser_system.h"
#include "lp_test_env.h"
#include "tests/app/app_test_support.h"

namespace reader_test {

inline std::string write_text(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
    return name;
}

inline std::string read_text(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A file read through the reader registry: the verdict, the storage and the log of the read.
struct read_result {
    bool ok;
    std::shared_ptr<zt::lp::lp_storage> storage;
    std::string log;
};

inline read_result read_with_registry(lp_test::env& env, const std::string& file) {
    zt::keld::lp_parser_system sys;
    read_result r{false, nullptr, ""};
    r.log = env.lines([&] {
        EXPECT_TRUE(sys.init());
        r.ok = sys.load_file_data(file);
    });
    r.storage = sys.get_lp_storage();
    return r;
}

// Rows by name with their borders.
using rows_t = std::map<std::string, std::pair<double, double>>;

// The index of the column with that name, or SIZE_MAX.
inline size_t col(const zt::lp::lp_storage& s, const char* name) {
    for (size_t j = 0; j < s.get_col_count(); ++j)
        if (s.get_col_info(j).get_name().compare(name) == 0) return j;
    return SIZE_MAX;
}

// A storage in name terms: columns (bounds, type, objective), rows (borders), cells.
struct shape {
    std::map<std::string, std::tuple<double, double, int, double>> columns;
    rows_t rows;
    std::map<std::pair<std::string, std::string>, double> cells;
    bool maximize = false;
    double offset = 0.0;
};

// split_ranged: a row with two finite different borders becomes rows name [l, inf) and
// name_r (-inf, r], as the CPLEX LP text holds it.
inline shape shape_of(const zt::lp::lp_storage& s, bool split_ranged = false) {
    shape r;
    const auto& cols = s.get_col_infos();
    for (size_t j = 0; j < cols.size(); ++j) {
        const double obj = j < s.get_objective().size() ? s.get_objective()[j] : 0.0;
        r.columns[cols[j].get_name().c_str()] = {cols[j].get_lower_var_bound(), cols[j].get_upper_var_bound(),
                                                 static_cast<int>(cols[j].get_var_type()), obj};
    }
    const auto& rows = s.get_row_infos();
    for (const auto& row : rows) {
        const double l = row.get_left_border(), u = row.get_right_border();
        const std::string name = row.get_name().c_str();
        if (split_ranged && l != u && std::isfinite(l) && std::isfinite(u)) {
            r.rows[name] = {l, zt::lp::c_infinity};
            r.rows[name + "_r"] = {-zt::lp::c_infinity, u};
        } else {
            r.rows[name] = {l, u};
        }
    }
    for (const auto& c : s.get_cells()) {
        const std::string row = rows[c.row].get_name().c_str();
        const std::string col = cols[c.col].get_name().c_str();
        r.cells[{row, col}] += c.value;
        if (split_ranged && r.rows.count(row + "_r") != 0) r.cells[{row + "_r", col}] += c.value;
    }
    r.maximize = s.get_maximization();
    r.offset = s.get_objective_offset();
    return r;
}

inline void expect_same(const shape& a, const shape& b) {
    EXPECT_EQ(a.columns, b.columns);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.cells, b.cells);
    EXPECT_EQ(a.maximize, b.maximize);
    EXPECT_EQ(a.offset, b.offset);
}

inline std::string instance(const char* name) {
    return std::string(TVX_HIGHS_INSTANCES) + "/" + name;
}

} // namespace reader_test
