/*
 * Turns the names and numbers of MPS lines into rows, columns, cells, sides and bounds of the LP
 * storage, and decides which entries are skipped and which refuse the model. Two maps lead from
 * names to storage indexes, so order matters: add_row precedes the cells and sides of a row, and
 * add_new_cell creates the columns that add_bound_info looks up. Marks per row and column catch
 * what is given twice, while counters gather undefined rows and infinite values for one report.
 * clear_maps empties this bookkeeping between reads.
 */
#include "engines/lp/readers/mps_parser.h"

#include <cmath>
#include <cstring>

#include "core/c_locale.h"
#include "core/static_string.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::lp::c_infinity;
using zt::lp::ineq_type;

namespace {

constexpr double c_zero = 4.440892098500626e-16; // 2^-51

bool is_blank(char c) {
    return is_mps_blank(c);
}

// In the order of mps_bound_type, because a position found here is cast straight to the
// enumerator: "FX" at position 2 is mps_bound_type::fx.
const char* const c_bound_texts[] = {"LO", "UP", "FX", "FR", "MI", "PL", "BV", "LI", "UI", "SC", "SI"};

} // namespace

bool find_mps_bound_type(const char* text, mps_bound_type& type) {
    for (uint8_t i = 0; i < 11; ++i) {
        if (cform::equals_nocase(text, c_bound_texts[i])) {
            type = static_cast<mps_bound_type>(i);
            return true;
        }
    }
    type = mps_bound_type::pl;
    return false;
}

// An unknown text comes back as PL with no sign of the miss; a caller that must tell the two apart
// has to use find_mps_bound_type.
mps_bound_type get_mps_bound_type(const char* text) {
    mps_bound_type type;
    find_mps_bound_type(text, type);
    return type;
}

// The types without a value are listed and the rest fall to the default, so a newly added type
// counts as one that carries a value until it is listed here.
bool mps_bound_takes_value(mps_bound_type type) {
    switch (type) {
    case mps_bound_type::fr:
    case mps_bound_type::mi:
    case mps_bound_type::pl:
    case mps_bound_type::bv: return false;
    default: return true;
    }
}

const char* get_bound_str(mps_bound_type type) {
    const auto i = static_cast<uint8_t>(type);
    return i < 11 ? c_bound_texts[i] : "";
}

mps_parser::mps_parser() {
    format_name_ = "MPS";
    comment_char_ = '*';
}

mps_parser::~mps_parser() {
    clear_maps();
}

// The maps and marks hold indexes into the storage of one read. Entries left over from an earlier
// file would resolve names to rows and columns of another model, or report a first value as a
// second one.
void mps_parser::clear_maps() {
    row_name_map.clear();
    column_name_map.clear();
    free_row_names.clear();
    objective_word.clear();
    long_free_row_names.clear();
    bounded_columns.clear();
    given_sides.clear();
    objective_constant_given = false;
    row_last_column.clear();
    for (int i = 0; i < 3; ++i) {
        first_sets[i].clear();
        has_first_set[i] = false;
        later_set_reported[i] = false;
    }
    infinite_count = 0;
    first_infinite_line = 0;
    odd_word_lines = 0;
    first_odd_word_line = 0;
    first_odd_word_count = 0;
    undefined_row_count = 0;
    first_undefined_row_line = 0;
}

// index is written only when the result is true. False covers three cases that the caller need not
// tell apart: the objective's constant was stored here, the entry was skipped, or the row is
// undefined and was counted for check_undefined_rows.
bool mps_parser::find_side_row(const name_t& name, const char* section, double value, uint64_t& index) {
    const auto found = row_name_map.find(name);
    if (found != row_name_map.end()) {
        index = found->second;
        return true;
    }
    // The objective and free rows have no sides. An RHS entry r of the objective row is the
    // objective constant -r, as the MPS writers here and HiGHS's write it and HiGHS's reader and
    // cbc read it; the other entries of these rows are skipped. Any other name is a row the file
    // never declared, which refuses the model.
    const bool objective = name.compare(storage_->get_objective_name()) == 0;
    if (objective && std::strcmp(section, "RHS") == 0) {
        storage_->set_objective_offset(-value);
        return false;
    }
    // Known names without sides give a warning and the read goes on; an unknown one is logged as
    // an error and counted, which makes the file fail later.
    const bool known = objective || free_row_names.count(name) != 0;
    if (!known) note_undefined_row();
    log_keld(known ? level_type::warning : level_type::error, "parse_file_data", __LINE__, [&] {
        return zt::ssb("Equation name <%s> (row) for %s is invalid in %s file! \t__ Info: %s", name, section,
                       format_name_, parse_report())
            .c_str();
    });
    return false;
}

// The comparison uses the whole word, since a name_t may hold only its cut beginning: two long
// names with the same beginning would look alike. Words within the capacity pass without any
// lookup.
bool mps_parser::row_word_fits(std::string_view whole) const {
    if (whole.size() <= zt::lp::c_name_capacity || whole == objective_word) return true;
    if (long_free_row_names.count(std::string(whole)) != 0) return true;
    return name_fits(whole.data(), whole.size());
}

// The count is complete only after the last entry has been read, so the result means something
// only then.
bool mps_parser::check_undefined_rows() const {
    return refuse_if_any("entries naming undefined rows", undefined_row_count, first_undefined_row_line);
}

void mps_parser::report_bound_readings() const {
    const auto& columns = storage_->get_col_infos();
    size_t unbounded_integers = 0;
    size_t crossing = 0;
    for (size_t j = 0; j < columns.size(); ++j) {
        const zt::lp::column_info& c = columns[j];
        // bounded_columns grows only as far as the highest column a bound line named, so a missing
        // index means no bound line. With 5 columns and a single bound on column 1 the vector has
        // 2 elements, and columns 2 to 4 count as unbounded.
        const bool bounded = j < bounded_columns.size() && bounded_columns[j] != 0;
        if (c.is_integer() && !bounded) ++unbounded_integers;
        // The comparison is strict: a column fixed by equal bounds does not cross.
        if (c.get_lower_var_bound() > c.get_upper_var_bound()) ++crossing;
    }
    if (unbounded_integers != 0) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd integer columns have no bounds; this reader takes them as integers on [0, "
                           "+inf) (no implicit upper bound of 1)",
                           format_name_, static_cast<int64_t>(unbounded_integers))
                .c_str();
        });
    }
    if (infinite_count != 0) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd bounds or sides of 1e20 or more in magnitude are read as infinite, the first "
                           "in line %d",
                           format_name_, static_cast<int64_t>(infinite_count), first_infinite_line)
                .c_str();
        });
    }
    if (crossing != 0) {
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: %zd columns have an upper bound below their lower bound; this reader lowers the "
                           "lower bound to the upper bound",
                           format_name_, static_cast<int64_t>(crossing))
                .c_str();
        });
    }
}

double mps_parser::infinite_beyond_limit(double value) {
    if (std::fabs(value) < 1e20) return value;
    if (infinite_count++ == 0) first_infinite_line = line_number_;
    return value < 0 ? -c_infinity : c_infinity;
}

// The first call for a section fixes its set. With RHS lines of the sets A, B, A the first is
// read, the second is skipped with the warning, and the third is read again, because the
// comparison is with the first set and not with the previous line.
bool mps_parser::in_first_set(set_section set, const std::string& set_name) {
    static const char* const c_sections[] = {"RHS", "RANGES", "BOUNDS"};
    const int s = static_cast<int>(set);
    // A flag of its own marks that a set was met, as a line may come without a set name and the
    // stored string could not tell that from no set at all.
    if (!has_first_set[s]) {
        has_first_set[s] = true;
        first_sets[s] = set_name;
        return true;
    }
    if (set_name == first_sets[s]) return true;
    if (!later_set_reported[s]) {
        later_set_reported[s] = true;
        log_keld(level_type::warning, "parse_file_data", __LINE__, [&] {
            return zt::ssb("%s file: line %d: the %s set <%s> follows the set <%s>; the entries of later sets "
                           "are skipped (the first set stands)",
                           format_name_, line_number_, c_sections[s], set_name, first_sets[s])
                .c_str();
        });
    }
    return false;
}

void mps_parser::apply_side(bool ranges, const std::string& set_name, const name_t& row, double value) {
    const char* section = ranges ? "RANGES" : "RHS";
    // Tested before the marks below are touched, so that a skipped entry of a later set is not
    // taken for a second value of the row.
    if (!in_first_set(ranges ? ranges_set : rhs_set, set_name)) return;
    uint64_t index = 0;
    // Only the RHS gives the objective a constant; a RANGES entry of that row goes on to
    // find_side_row, which skips it with a warning.
    const bool objective = !ranges && row.compare(storage_->get_objective_name()) == 0;
    if (objective) {
        if (objective_constant_given) {
            note_refused_line(zt::ssb("the row <%s> has a second RHS value", row).c_str());
            return;
        }
        objective_constant_given = true;
    }
    // The row is resolved before the 1e20 rule is applied, so entries that are skipped here do not
    // add to the count of infinite values.
    if (!find_side_row(row, section, value, index)) return;
    if (given_sides.size() <= index) given_sides.resize(storage_->get_row_count(), 0);
    // Separate bits let a row have one RHS and one RANGES value, in whichever order they come,
    // while a second value of the same kind finds its bit set.
    const uint8_t bit = ranges ? 2 : 1;
    if ((given_sides[index] & bit) != 0) {
        note_refused_line(zt::ssb("the row <%s> has a second %s value", row, section).c_str());
        return;
    }
    given_sides[index] |= bit;
    value = infinite_beyond_limit(value);
    if (ranges) {
        // The range's borders as every MPS reader sets them: a range of 0 (or one within 2^-51 of
        // it, which the storage's range setter leaves alone) makes a one-sided row an equality.
        const double l = storage_->get_row_left_border(index), u = storage_->get_row_right_border(index);
        // The new border is measured from the borders as they stand, so the row's RHS must be in
        // place by now. With u = 10 a <= row and a range of -4 give [6, 10]; with l = 10 a >= row
        // and a range of 4 give [10, 14]. An equality at 10 follows the sign: -4 gives [6, 10], 4
        // gives [10, 14], and 0 leaves it as it is.
        switch (storage_->get_ineq_type(index)) {
        case ineq_type::less_equal: storage_->set_row_borders(index, u - std::fabs(value), u); break;
        case ineq_type::greater_equal: storage_->set_row_borders(index, l, l + std::fabs(value)); break;
        case ineq_type::equality:
            storage_->set_row_borders(index, value < 0 ? l + value : l, value > 0 ? u + value : u);
            break;
        default: storage_->set_row_range(index, value); break;
        }
    } else {
        storage_->set_row_rhs(index, value);
    }
}

// add_bound_info returns false for such a column without reporting anything; the message that
// refuses the line is made here.
void mps_parser::refuse_undefined_column(const name_t& bound_type, const name_t& column) {
    note_refused_line(zt::ssb("the bound <%s> names the undefined column <%s>", bound_type, column).c_str());
}

// pos is left just behind the word, so repeated calls walk along the line: from 0 in " RHS  R1 5"
// the first call gives RHS and pos 4, the second R1 and pos 8. At the end of the line word is
// empty, pos is the line's length and whole is not written.
bool mps_parser::get_word(name_t& word, const std::string& line, uint64_t& pos, std::string_view* whole) const {
    word.clear();
    const size_t n = line.size();
    size_t p = pos;
    while (p < n && is_blank(line[p])) ++p;
    if (p >= n) {
        pos = n;
        return false;
    }
    size_t e = p;
    while (e < n && !is_blank(line[e])) ++e;
    pos = e;
    // The view points into line's own buffer and is valid only while that string lives unchanged.
    if (whole != nullptr) *whole = std::string_view(line.data() + p, e - p);
    word.setn(line.c_str() + p, static_cast<uint32_t>(e - p));
    return true;
}

bool mps_parser::add_row(const name_t& name, ineq_type type) {
    const auto found = row_name_map.find(name);
    if (found != row_name_map.end()) {
        log_keld(level_type::warning, "add_row", __LINE__, [&] {
            return zt::ssb("Equation (row) name <%s> (index = %d) is duplicated in %s file! \t__ Info: %s", name,
                           static_cast<int>(found->second), format_name_, parse_report())
                .c_str();
        });
        // Its entries would go to one row on this reader and to two rows of one name on others.
        note_refused_line(zt::ssb("the row <%s> is declared again (a row name names one row)", name).c_str());
        return false;
    }
    auto& rows = storage_->get_row_infos();
    const size_t index = rows.size();
    rows.emplace_back(name, type, -c_infinity, c_infinity);
    // A row starts with both borders infinite and gets the right side 0 here, which stands when no
    // RHS entry follows.
    storage_->set_row_rhs(index, 0.0);
    // The map keeps the row's position in the storage, so rows must not be removed or reordered
    // while entries are still being read.
    row_name_map.emplace(name, index);
    return true;
}

// The result is true only when a cost or cell was stored. False also stands for harmless cases,
// such as a zero or an entry of a free row, so it is not by itself a reason to refuse the file.
bool mps_parser::add_new_cell(const name_t& row_name, const name_t& column_name, double value, bool is_integer) {
    size_t column = 0;
    const auto found = column_name_map.find(column_name);
    if (found == column_name_map.end()) {
        auto& columns = storage_->get_col_infos();
        column = columns.size();
        // The column is created before the entry is judged, so a column whose only entry is zero
        // or lies in a free row still exists and can take bounds. It starts on [0, +inf), and
        // is_integer counts only here, at its first entry.
        columns.emplace_back(column_name, 0.0, c_infinity, zt::lp::c_unknown_var_block, zt::lp::var_type::floating);
        if (is_integer) columns.back().set_integer();
        column_name_map.emplace(column_name, column);
    } else {
        column = found->second;
    }
    // A cost of 2^-51 or less is a cost as written, as HiGHS's reader and the peers keep it; a cell
    // that small counts as zero.
    const bool objective_row = row_name.compare(storage_->get_objective_name()) == 0;
    const bool zero = objective_row ? value == 0.0 : std::fabs(value) <= c_zero;
    if (zero && verbose_) {
        ++zero_cell_count;
        log_keld(level_type::warning, "add_new_cell", __LINE__, [&] {
            return zt::ssb("Value of cell with {row name <%s>; column name <%s> } in %s file is zero! (Total zero "
                           "cells = %zd) \t__ Info: %s",
                           row_name, column_name, format_name_, static_cast<int64_t>(zero_cell_count), parse_report())
                .c_str();
        });
        return false;
    }
    if (objective_row) {
        auto& objective = storage_->get_objective();
        // The objective is indexed by column and grows on demand: an entry for column 7 makes it 8
        // long, with cost 0 for columns skipped so far.
        if (objective.size() < column + 1) objective.resize(column + 1, 0.0);
        if (zero) return false;
        // A nonzero cost is itself the mark of an earlier entry, which is why no separate
        // bookkeeping is kept for the objective row.
        if (objective[column] != 0.0) {
            note_refused_line(
                zt::ssb("the column <%s> has a second entry in row <%s>", column_name, row_name).c_str());
            return false;
        }
        // The storage's add leaves out a magnitude of 2^-51 or less.
        if (!storage_->add_objective_item(column, value)) objective[column] = value;
        return true;
    }
    const auto row = row_name_map.find(row_name);
    if (row == row_name_map.end()) {
        // Free rows have no place in the storage: their entries are dropped.
        if (free_row_names.count(row_name) != 0) return false;
        note_undefined_row();
        log_keld(level_type::error, "add_new_cell", __LINE__, [&] {
            return zt::ssb("There is no row (equation) with this name <%s> in %s file! \t__ Info: %s", row_name,
                           format_name_, parse_report())
                .c_str();
        });
        return false;
    }
    if (zero) return false;
    // A column's entries stand together: one that named this row already gives it a second value,
    // which readers would add, keep or refuse.
    if (row_last_column.size() <= row->second) row_last_column.resize(storage_->get_row_count(), UINT64_MAX);
    // If column 4 names the rows A, B, A, the first A stores 4 in its slot and the second A finds
    // it there and is refused. Column 5 then overwrites the slot with no conflict.
    if (row_last_column[row->second] == column) {
        note_refused_line(zt::ssb("the column <%s> has a second entry in row <%s>", column_name, row_name).c_str());
        return false;
    }
    row_last_column[row->second] = column;
    return storage_->add_cell(row->second, column, value);
}

bool mps_parser::add_bound_info(const name_t& bound_type, const name_t& column_name, double value) {
    const auto found = column_name_map.find(column_name);
    if (found == column_name_map.end()) return false;
    if (bounded_columns.size() <= found->second) bounded_columns.resize(found->second + 1, 0);
    uint8_t& given = bounded_columns[found->second];
    const mps_bound_type kind = get_mps_bound_type(bound_type.c_str());
    // Uses the same bits as the stored marks, 2 for the lower and 4 for the upper side, so one &
    // finds a conflict. UP followed by LO takes given from 0 to 5 and then to 7; a further UP
    // meets bit 4 and is refused.
    uint8_t sides = 0;
    switch (kind) {
    case mps_bound_type::lo:
    case mps_bound_type::mi:
    case mps_bound_type::li: sides = 2; break;
    case mps_bound_type::fx:
    case mps_bound_type::fr:
    case mps_bound_type::bv: sides = 6; break;
    default: sides = 4; break;
    }
    if ((given & sides) != 0) {
        note_refused_line(zt::ssb("the bound <%s> of column <%s> gives its %s bound again (a bound side is given once)",
                                  bound_type, column_name, (given & sides & 2) != 0 ? "lower" : "upper")
                              .c_str());
        // True although the line is refused: false is kept for an undefined column, and the
        // refusal has been noted already.
        return true;
    }
    // Matters to MI only. UP 8 before MI gives [-inf, 8]; MI first gives [-inf, 0] but does not
    // mark the upper side, so a later UP 8 is accepted and leads to the same bounds.
    const bool upper_given = (given & 4) != 0;
    given |= static_cast<uint8_t>(sides | 1);
    // Types without a value ignore the argument, so it must not be counted as an infinite bound
    // for them.
    if (mps_bound_takes_value(kind)) value = infinite_beyond_limit(value);
    zt::lp::column_info& c = storage_->col_info(found->second);
    switch (kind) {
    case mps_bound_type::lo: c.set_lower_var_bound(value); break;
    // The lower bound is not touched, even by a negative value: UP -2 on a new column gives 0 and
    // -2, which report_bound_readings counts as crossing.
    case mps_bound_type::up: c.set_upper_var_bound(value); break;
    case mps_bound_type::fx: c.set_var_bound(value, value); break;
    case mps_bound_type::fr: c.set_var_bound(-c_infinity, c_infinity); break;
    case mps_bound_type::mi:
        // This reader's convention: MI alone makes [-inf, 0]; an upper bound given stays.
        c.set_var_bound(-c_infinity, upper_given ? c.get_upper_var_bound() : 0.0);
        break;
    // A new column has this upper bound already, but the line also marks the upper side as given,
    // so PL followed by MI gives a free column instead of [-inf, 0].
    case mps_bound_type::pl: c.set_upper_var_bound(c_infinity); break;
    case mps_bound_type::bv: c.set_binary(); break;
    // LI and UI make the column an integer one and set a single side, the other keeping its value:
    // LI 3 on a new column gives the integers from 3 upwards.
    case mps_bound_type::li: c.set_integer(); c.set_lower_var_bound(value); break;
    case mps_bound_type::ui: c.set_integer(); c.set_upper_var_bound(value); break;
    case mps_bound_type::si: c.set_semi_integer(); c.set_upper_var_bound(value); break;
    case mps_bound_type::sc: c.set_semi(); c.set_upper_var_bound(value); break;
    }
    return true;
}

} // namespace zt::keld
