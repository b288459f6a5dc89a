#pragma once
// The service root of an LP test with the console log captured, and small model builders.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../pbl/log_capture.h"
#include "model/lp_storage.h"

namespace lp_test {

// Owns the service root; lines(fn) returns the console output written while fn runs.
using env = pb_log_capture::scope;

inline size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// One named column per entry of (lower, upper, type); rows (left, right) and cells follow.
struct col_def {
    double lower, upper;
    zt::lp::var_type type;
};
struct row_def {
    double left, right;
};
struct cell_def {
    size_t row, col;
    double value;
};

inline std::shared_ptr<zt::lp::lp_storage> make_storage(const std::vector<col_def>& cols, const std::vector<row_def>& rows,
                                                        const std::vector<cell_def>& cells,
                                                        const std::vector<double>& objective, bool maximize = false) {
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("m");
    for (size_t j = 0; j < cols.size(); ++j) {
        s->get_col_infos().emplace_back(zt::lp::name_t(("x" + std::to_string(j)).c_str()), cols[j].lower,
                                        cols[j].upper, zt::lp::c_unknown_var_block, cols[j].type);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        s->get_row_infos().emplace_back(zt::lp::name_t(("r" + std::to_string(i)).c_str()), zt::lp::ineq_type::unknown,
                                        rows[i].left, rows[i].right);
    }
    s->create_ineq_type_by_borders();
    for (const cell_def& c : cells) s->add_cell(c.row, c.col, c.value);
    for (size_t j = 0; j < objective.size(); ++j) s->add_objective_item(j, objective[j]);
    s->update_objective_size(cols.size());
    s->set_maximization(maximize);
    return s;
}

} // namespace lp_test
