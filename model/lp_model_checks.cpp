// Counts, consistency check, solution verification and log text of the LP model.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "core/c_locale.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "model/lp_model.h"
#include "model/lp_storage.h"
#include "model/model_log.h"

namespace zt::lp {

using zt::logs::level_type;
using zt::model_detail::log_core;

namespace {

// Absolute, not scaled by the compared values: a row result of 1000000.00001 fails against a right
// border of 1000000.
constexpr double c_tolerance = 1e-9;
// Two to the power 63, the first double past the range of int64_t.
constexpr double c_two_63 = 9223372036854775808.0;

int64_t zd(uint64_t n) {
    return static_cast<int64_t>(n);
}

// True when the value can be cast to int64_t without loss: 3.0 passes, 2.5 has a fraction and 1e19
// is too large. Infinities and NaN are ruled out first.
bool is_whole(double c) {
    return std::isfinite(c) && c == std::trunc(c) && std::abs(c) < c_two_63;
}

// Entry i of v, or fallback past its end (vectors that growth left shorter than the matrix).
double entry(const zt::math::vec_t<double>& v, uint64_t i, double fallback) {
    return i < v.get_item_count() ? v.get(i) : fallback;
}

// Coefficient text of objective term j: signs joined to the term, "+ " before later terms.
std::string coefficient_text(uint64_t j, double c) {
    // With j = 0 the values 1, 3 and 2.5 give "", "3" and "2.5"; with a later j they give "+", "+
    // 3" and "+ 2.5". Negative values bring their own sign. The buffer holds the longest case, a
    // sign and 19 digits with the end mark.
    char text[28];
    if (c == c_infinity) return "+inf";
    if (c == -c_infinity) return "-inf";
    if (c == 1.0) return j > 0 ? "+" : "";
    if (c == -1.0) return "-";
    // Zero goes to the other branch, whose test is c >= 0, so that a later zero term reads "+ 0"
    // and does not lose its plus.
    if (is_whole(c) && c != 0.0) {
        const int64_t v = static_cast<int64_t>(c);
        // Printing as an integer keeps all digits: 1234567 stays whole, where %g would round it to
        // 1.23457e+06.
        std::snprintf(text, sizeof(text), c > 0 && j > 0 ? "+ %zd" : "%zd", v);
    } else {
        cform::snprintf(text, sizeof(text), c >= 0 && j > 0 ? "+ %g" : "%g", c);
    }
    return text;
}

// A logged line holds at most this many characters (the message store's room): the model's text is
// built no further than that, line by line, so its cost follows the entries it shows.
constexpr size_t c_line_room = 2042;

// Callers ask between terms, so the last term added may run past the room; what matters is that
// the building stops there.
bool room_left(const std::string& line) {
    return line.size() < c_line_room;
}

void log_info_text(const char* function, int line, const std::string& text) {
    // The text is passed as an argument and not as the format, so a percent sign in a name is
    // printed as it is.
    log_core(level_type::info, function, line, [&] { return zt::ssb("%s", text).c_str(); });
}

// Logs a line of the model's text when an output takes it; the text is built only then.
template <class F>
void log_model_line(level_type level, const char* function, int line, F&& build) {
    if (!zt::logs::takes_line(level, zt::logs::module_type::core, 0)) return;
    log_core(level, function, line, [&] { return zt::ssb("%s", build()).c_str(); });
}

} // namespace

uint64_t lp_model::calc_non_zero_objective_cell_count() const {
    uint64_t count = 0;
    for (uint64_t k = 0; k < objective_.get_item_count(); ++k) {
        if (!is_zero_value(objective_.get(k))) ++count;
    }
    return count;
}

// Counts over the whole vector, which has cols + rows entries in a model sized as extended.
uint64_t lp_model::calc_var_scope_type_count(var_scope_type type) const {
    return static_cast<uint64_t>(std::count(var_scope_types_.begin(), var_scope_types_.end(), type));
}

// Goes by the matrix's rows but asks the storage for each type, so a row the storage does not list
// counts as unknown.
uint64_t lp_model::calc_row_count_by_type(ineq_type type) const {
    uint64_t count = 0;
    for (uint64_t i = 0; i < get_rows(); ++i) {
        if (get_inequality_type(i) == type) ++count;
    }
    return count;
}

// Holds when every row has one of the three known types. With 5 rows, 2 equalities and 2
// less-equal rows, the sum is 4 and the answer false.
bool lp_model::check_inequality_counters() const {
    return calc_equality_count() + calc_less_inequality_count() + calc_greater_inequality_count() == get_rows();
}

// Makes three checks: the model is filled, each row has a known type and the scope types add up to
// the columns. There is no early return, so each check logs its line even after an earlier one
// failed. A passed check logs at info level, a failed one as a warning.
bool lp_model::check_model_data() const {
    const bool filled = !is_empty();
    if (filled) {
        uint64_t left_count = 0;
        uint64_t right_count = 0;
        for (uint64_t i = 0; i < left_borders_.get_item_count(); ++i) {
            const double v = left_borders_.get(i);
            // Minus infinity means no left border, so neither it nor zero is counted: {-inf, 0, 4}
            // gives 1. The right side mirrors this with plus infinity.
            if (v != 0.0 && !(v < -DBL_MAX)) ++left_count;
        }
        for (uint64_t i = 0; i < right_borders_.get_item_count(); ++i) {
            const double v = right_borders_.get(i);
            if (v != 0.0 && !(v > DBL_MAX)) ++right_count;
        }
        log_core(level_type::info, "check_model_data", __LINE__, [&] {
            return zt::ssb("    Input model : [rows=%zd, cols=%zd]; obj_coefs=%zd (non-zero=%zd); LHS=%zd (nz left=%zd), "
                           "RHS=%zd (nz right=%zd); cells=%zd; {obj_sense=%s}",
                           zd(get_rows()), zd(get_cols()), zd(objective_.get_item_count()),
                           zd(calc_non_zero_objective_cell_count()), zd(left_borders_.get_item_count()), zd(left_count),
                           zd(right_borders_.get_item_count()), zd(right_count),
                           zd(constraint_matrix_.get_cell_count()), get_objective_sense_str())
                .c_str();
        });
    } else {
        // Turns each part's emptiness into a word, so that the warning shows which part makes the
        // model count as empty.
        const auto state = [](bool empty) { return empty ? "empty" : "ok"; };
        log_core(level_type::warning, "check_model_data", __LINE__, [&] {
            return zt::ssb("Model is empty: objective(%s), low_limit(%s), upper_limit(%s), RHS(%s), cells(%zd), "
                           "storage(%s)",
                           state(objective_.is_empty()), state(lower_limits_.is_empty()),
                           state(upper_limits_.is_empty()), state(right_borders_.is_empty()),
                           zd(get_rows() * get_cols()), state(!storage_has_data()))
                .c_str();
        });
    }

    const uint64_t e = calc_equality_count();
    const uint64_t l = calc_less_inequality_count();
    const uint64_t g = calc_greater_inequality_count();
    // Same test as check_inequality_counters, done here on the three counts because the message
    // prints them as well.
    const bool types_ok = e + l + g == get_rows();
    log_core(types_ok ? level_type::info : level_type::warning, "check_model_data", __LINE__, [&] {
        return zt::ssb(types_ok ? "Inequalty types : E(%zd) + L(%zd) + G(%zd) = rows(%zd)"
                                : "Error checking number of inequalitie types: E(%zd) + L(%zd) + G(%zd) != rows(%zd)",
                       zd(e), zd(l), zd(g), zd(get_rows()))
            .c_str();
    });

    const uint64_t pos = calc_var_scope_type_count(var_scope_type::positive);
    const uint64_t neg = calc_var_scope_type_count(var_scope_type::negative);
    const uint64_t fre = calc_var_scope_type_count(var_scope_type::free);
    const uint64_t fix = calc_var_scope_type_count(var_scope_type::fixed);
    const uint64_t box = calc_var_scope_type_count(var_scope_type::boxed);
    // Expects exactly one classified entry per matrix column; a vector longer or shorter than the
    // column count breaks the sum.
    const bool scopes_ok = pos + neg + fre + fix + box == get_cols();
    log_core(scopes_ok ? level_type::info : level_type::warning, "check_model_data", __LINE__, [&] {
        return zt::ssb(scopes_ok ? " Variable types : pos(%zd) + neg(%zd) + free(%zd) + fixed(%zd) + boxed(%zd) = cols(%zd)"
                                 : "Error checking number of var types: (pos(%zd) + neg(%zd) + free(%zd) + fixed(%zd) + "
                                   "boxed(%zd)) != cols(%zd)",
                       zd(pos), zd(neg), zd(fre), zd(fix), zd(box), zd(get_cols()))
            .c_str();
    });
    return scopes_ok && filled && types_ok;
}

// Tests each column against its limits and each row's result against its borders. A failure does
// not end the loops, so a verbose run lists every column and row, while a quiet one logs the
// objective value and at most one warning for each group. The objective value is reported but has
// no part in the result.
bool lp_model::solution_verification(bool verbose) const {
    const zt::math::vec_t<double>& x = solution_.get_full_x();
    // Recomputed from the solution's values; the objective value stored in the solution is not
    // used.
    const double value = calc_objective_value(solution_);
    log_core(level_type::info, "solution_verification", __LINE__, [&] {
        return zt::ssb("Model <%s>: objective value = %s", source().get_model_name(), number_to_string(value)).c_str();
    });
    // Stands in for a solution value that is missing. Every comparison with NaN is false, so such
    // a column fails both the limit test and the test for a semi zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    bool columns_ok = true;
    for (uint64_t j = 0; j < get_cols(); ++j) {
        const double lower = entry(lower_limits_, j, zero);
        const double upper = entry(upper_limits_, j, infin);
        const double v = entry(x, j, nan);
        // A semi-continuous or semi-integer column is feasible at 0 as well as within its limits.
        const var_type type = get_var_type(j);
        // With limits 2 to 10, a semi-continuous column passes at 0 and at 5 but fails at 1.
        const bool semi_zero =
            (type == var_type::semi || type == var_type::semi_integer) && std::abs(v) <= c_tolerance;
        // The tolerance widens both sides: against an upper limit of 10, the value 10.0000000005
        // passes and 10.00000001 does not.
        const bool ok = (v >= lower - c_tolerance && v <= upper + c_tolerance) || semi_zero;
        if (!ok) columns_ok = false;
        if (verbose) {
            log_core(level_type::info, "solution_verification", __LINE__, [&] {
                return zt::ssb("var %3zd: lower (%12g) <= x (%12g) <= upper (%12g) %s", zd(j), lower, v, upper,
                               ok ? "(ok)" : "\t <--- failed")
                    .c_str();
            });
        }
    }
    if (!columns_ok) {
        log_core(level_type::warning, "solution_verification", __LINE__,
                 [] { return zt::ssb("Verification of variables failed", "").c_str(); });
    }
    bool rows_ok = true;
    for (uint64_t i = 0; i < get_rows(); ++i) {
        // The row's cells refer to structural columns, so the logical values at the end of x do
        // not enter the result.
        const double r = constraint_matrix_.dot_by_row(i, x);
        const double left = entry(left_borders_, i, -infin);
        const double right = entry(right_borders_, i, infin);
        bool ok = false;
        switch (get_inequality_type(i)) {
        case ineq_type::equality:
            // Both borders must lie next to the result. An equality row with one infinite border
            // fails, since the distance to it is infinite.
            ok = std::abs(left - r) <= c_tolerance && std::abs(right - r) <= c_tolerance;
            break;
        case ineq_type::less_equal:
        // One test serves both directions, because the open side has an infinite border that any
        // finite result meets: left -inf, right 8 and result 3 pass.
        case ineq_type::greater_equal: ok = r >= left - c_tolerance && r <= right + c_tolerance; break;
        // A row of unknown type fails whatever its result. Without a linked storage all rows end
        // up here.
        default: ok = false; break;
        }
        if (!ok) rows_ok = false;
        if (verbose) {
            log_core(level_type::info, "solution_verification", __LINE__, [&] {
                return zt::ssb("row %3zd: left (%12g) <= row_res (%12g) <= right (%12g) %s", zd(i), left, r, right,
                               ok ? "(ok)" : "\t <--- failed")
                    .c_str();
            });
        }
    }
    if (!rows_ok) {
        log_core(level_type::warning, "solution_verification", __LINE__,
                 [] { return zt::ssb("Verification of equations failed", "").c_str(); });
    }
    return columns_ok && rows_ok;
}

// Appends to the caller's text and does not clear it; without a storage the text stays as it was.
// Unlike the name line in show_data, this one has no length limit.
void lp_model::column_info_to_string(std::string& text) const {
    if (!storage_) {
        log_core(level_type::warning, "column_info_to_string", __LINE__,
                 [] { return zt::ssb("LP storage is null.", "").c_str(); });
        return;
    }
    text += "name:";
    char cell[160];
    for (uint64_t j = 0; j < get_cols(); ++j) {
        // Names are right-aligned in 8 places with two spaces after them, so "x1" takes 10
        // characters. The buffer has room for names of up to 157 characters with that gap; longer
        // ones are cut.
        std::snprintf(cell, sizeof(cell), "%8s  ", storage_->get_col_info(j).get_name().c_str());
        text += cell;
    }
}

// Logs the objective, the column names and then one line per row. The full flag affects the
// objective line only, where it brings in the zero coefficients.
void lp_model::show_data(bool full) const {
    // The text is as long as the model: nothing of it is built unless a log output takes it. A row
    // lists its cells (not one value per column), and each line stops at the room of a logged line.
    const bool info_taken = zt::logs::takes_line(level_type::info, zt::logs::module_type::core, 0);
    // Without a link this is the empty storage, so the lookups of names and types below need no
    // null test.
    const lp_storage& s = source();
    log_model_line(level_type::info, "show_data", __LINE__, [&] {
        std::string terms;
        for (uint64_t j = 0; j < objective_.get_item_count() && room_left(terms); ++j) {
            const double c = objective_.get(j);
            if (!full && is_zero_value(c)) continue;
            std::string name = s.get_col_info(j).get_name().c_str();
            switch (s.get_var_type(j)) {
            case var_type::integer: name += "<i>"; break;
            case var_type::binary: name += "<b>"; break;
            case var_type::semi: name += "<s>"; break;
            default: break;
            }
            terms += coefficient_text(j, c) + " " + name + " ";
        }
        return std::string(zt::ssb("Objective funct = %s", terms).c_str());
    });
    // This line has a level of its own and is decided separately, so it has to come before the
    // return for outputs that take no info lines.
    log_model_line(level_type::notice, "show_data", __LINE__,
                   [&] { return std::string(zt::ssb("Objective: %s", objective_.to_string(" ", 3)).c_str()); });
    // All that follows is logged at info level, so the loops over columns and rows are skipped
    // when no output takes it.
    if (!info_taken) return;
    const std::string rule(102, '-');
    log_info_text("show_data", __LINE__, std::string(53, '-') + " [by columns] " + std::string(35, '-'));
    std::string names = "name:";
    char cell[160];
    for (uint64_t j = 0; j < get_cols() && room_left(names); ++j) {
        std::snprintf(cell, sizeof(cell), "%8s  ", s.get_col_info(j).get_name().c_str());
        names += cell;
    }
    log_info_text("show_data", __LINE__, names);
    log_info_text("show_data", __LINE__, rule);
    char head[32];
    std::string line;
    for (uint64_t i = 0; i < get_rows(); ++i) {
        // A stop of the run ends the text here: a large model's text may take a while to log.
        if (zt::run_stop_requested()) {
            log_core(level_type::info, "show_data", __LINE__, [&] {
                return zt::ssb("The model's text ends here, at row %zd of %zd: the run was asked to stop", zd(i),
                               zd(get_rows()))
                    .c_str();
            });
            return;
        }
        std::snprintf(head, sizeof(head), "[%2zd] ", zd(i));
        // Assigning starts the row afresh while the string, declared outside the loop, can keep
        // its memory from row to row.
        line = head;
        uint64_t k = 0;
        constraint_matrix_.for_each_in_row(i, [&](uint64_t j, double v) {
            // The sign depends on k, the term's place in this row, not on the column index: cells
            // 2 and -1 in columns 4 and 7, named a and b, read "2 a - b".
            line += coefficient_text(k++, v) + " " + s.get_col_info(j).get_name().c_str() + " ";
            // The returned flag ends the walk along the row once the line is full, so a dense row
            // costs no more than what it shows.
            return room_left(line);
        });
        // Name and borders are added only if the cells left room, so a row cut short ends without
        // them.
        if (room_left(line)) {
            line += zt::ssb("  {%s} %s %s %s", s.get_row_info(i).get_name(),
                            number_to_string(entry(left_borders_, i, -infin)), "<=",
                            number_to_string(entry(right_borders_, i, infin)))
                        .c_str();
        }
        log_info_text("show_data", __LINE__, line);
    }
    log_info_text("show_data", __LINE__, rule);
}

} // namespace zt::lp
