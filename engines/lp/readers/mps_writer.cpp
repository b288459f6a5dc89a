// MPS writer: the whole text is built in memory and written in one call.
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/text_forms.h"
#include "engines/lp/readers/mps_parser.h"
#include "math/mps_range.h"
#include "math/value_text.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::lp::c_infinity;
using zt::lp::ineq_type;
using zt::lp::var_type;

namespace {

constexpr double c_zero = 4.440892098500626e-16; // 2^-51
const char* const c_sense_max = "MAX";

// Names compare shorter first, then byte-wise.
bool name_less(const zt::lp::name_t& a, const zt::lp::name_t& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    return a.compare(b) < 0;
}

struct column_item {
    var_type type;
    zt::lp::name_t column;
    zt::lp::name_t row;
    zt::static_string_t<27> value;
};

struct name_order {
    bool operator()(const zt::lp::name_t& a, const zt::lp::name_t& b) const { return name_less(a, b); }
};

// Appends text padded with blanks to width (never cut).
void put_padded(std::string& out, const char* text, size_t length, size_t width) {
    out.append(text, length);
    if (length < width) out.append(width - length, ' ');
}

bool is_finite(double v) {
    return std::fabs(v) <= std::numeric_limits<double>::max();
}

// The name the objective row is written under: its own, or "obj" when it has none, with "_1",
// "_2", ... added while a row bears it, since entries under a row's name would go to that row.
zt::lp::name_t objective_row_name(const zt::lp::lp_storage& s) {
    const auto& rows = s.get_row_infos();
    const auto taken = [&rows](const zt::lp::name_t& name) {
        return std::any_of(rows.begin(), rows.end(), [&name](const zt::lp::row_info& r) { return r.get_name() == name; });
    };
    const std::string base = s.get_objective_name().empty() ? std::string("obj") : s.get_objective_name();
    zt::lp::name_t name(base);
    // The suffix must survive the name's capacity.
    const std::string stem = base.substr(0, zt::utf8_cut(base.data(), base.size(), name.max_size() - 12));
    for (uint64_t k = 1; taken(name); ++k) name = zt::lp::name_t(stem + "_" + std::to_string(k));
    return name;
}

// A row with two finite borders apart is written with a RANGES entry, as an L or a G row: the
// form whose border a reader computes from the range as the one written (none for other rows). An
// equality row with borders apart (an E row with a range, as the reader keeps it) is such a row.
bool ranged_form(const zt::lp::row_info& r, zt::math::mps_range& form) {
    const double l = r.get_left_border(), u = r.get_right_border();
    const ineq_type type = r.get_ineq_type();
    const bool one_sided = type == ineq_type::less_equal || type == ineq_type::greater_equal || type == ineq_type::equality;
    if (!one_sided || l == -c_infinity || u == c_infinity || !(std::fabs(u - l) > c_zero)) return false;
    form = zt::math::exact_mps_range(l, u);
    return true;
}

// The type an L, G or E row is written as: its own while both its borders are finite (or stand at
// an infinity that makes it infeasible); a row of one infinite border is written as the row of its
// other (G for a finite left border, L for a finite right one), and a row of none as a free row,
// since no reader takes an infinite right-hand side (cbc and glpsol refuse `+inf`).
ineq_type written_type(const zt::lp::row_info& r) {
    const ineq_type type = r.get_ineq_type();
    if (type != ineq_type::less_equal && type != ineq_type::greater_equal && type != ineq_type::equality) return type;
    const bool has_left = r.get_left_border() != -c_infinity, has_right = r.get_right_border() != c_infinity;
    if (has_left && has_right) return type;
    if (has_left) return ineq_type::greater_equal;
    if (has_right) return ineq_type::less_equal;
    return ineq_type::unknown;
}

// A value of an RHS or RANGES line: an infinite one (of a row no type writes otherwise) as 1e+30,
// which both peers and every reader here read (cbc and the readers here as infinite).
std::string side_text(double v) {
    if (std::isinf(v)) return v > 0 ? "1e+30" : "-1e+30";
    return zt::math::value_to_string(v).c_str();
}

} // namespace

bool mps_parser::free_format_holds_names(const std::string& path) const {
    // A blank or a control character would split the name into words, or the line.
    return names_hold(path, "holds a blank or a control character, which a name of the free MPS format cannot hold",
                      [](const char* name) {
                          while (*name != '\0' && static_cast<unsigned char>(*name) > 0x20 && *name != 0x7f) ++name;
                          return *name == '\0';
                      });
}

bool mps_parser::save_data_to_file(const std::string& file_name) {
    // A column or row without a name would be left out of the file: each gets one made up for it.
    if (bool written = false; write_with_made_up_names(file_name, "c", "r", 0, written)) return written;
    zt::events::timer watch;
    watch.start();
    std::string decorated = file_name;
    if (!basic_saving_to_file(decorated, "mps")) return false;
    zt::lp::lp_storage& s = *storage_;
    s.set_file_name(decorated);
    if (!names_fit_lines(file_name) || !names_are_unique(file_name) || !free_format_holds_names(file_name))
        return false;
    std::string& out = file_text_;
    out.clear();
    const auto& rows = s.get_row_infos();
    const auto& cols = s.get_col_infos();
    const auto& objective = s.get_objective();
    const auto& cells = s.get_cells();
    // A COLUMNS line of a row whose name reads as 'MARKER' would read back as an integer marker:
    // such a model is not written.
    // A row named twice reads back as one row declared again, a column named twice as one column
    // in two blocks: such models are not written either.
    const zt::lp::name_t objective_name = objective_row_name(s);
    std::set<std::string> row_names, column_names;
    const auto refuse = [&](const char* why, const zt::lp::name_t& name) {
        log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("Cannot write MPS file <%s>: %s <%s>; the file would read back as another model", file_name,
                           why, name)
                .c_str();
        });
        return false;
    };
    for (size_t i = 0; i <= rows.size(); ++i) {
        const zt::lp::name_t& name = i < rows.size() ? rows[i].get_name() : objective_name;
        if (reads_as_marker(name)) return refuse("a COLUMNS line would read as an integer marker line for the row", name);
        if (!name.empty() && !row_names.insert(name.c_str()).second) return refuse("two rows are named", name);
    }
    for (const zt::lp::column_info& c : cols)
        if (!c.get_name().empty() && !column_names.insert(c.get_name().c_str()).second)
            return refuse("two columns are named", c.get_name());

    out += "NAME        ";
    out += s.get_model_name();
    out += '\n';
    out += zt::ssb("* rows %d; columns %d; cells %zd; bounds %zd; lhs %zd; rhs %zd;\n",
                   static_cast<int>(rows.size()), static_cast<int>(cols.size()), static_cast<int64_t>(cells.size()),
                   static_cast<int64_t>(s.calc_var_bound_count()),
                   static_cast<int64_t>(s.calc_non_zero_inf_left_border_count()),
                   static_cast<int64_t>(s.calc_non_zero_inf_right_border_count()))
               .c_str();
    // Minimisation is every reader's default: the section is written for a maximisation only, so
    // that readers without OBJSENSE (glpsol) take the minimisations.
    if (s.get_maximization()) {
        out += "OBJSENSE\n  ";
        out += c_sense_max;
        out += '\n';
    }
    out += "ROWS\n N  ";
    out += objective_name.c_str();
    out += '\n';
    for (const zt::lp::row_info& r : rows) {
        const char* letter = "";
        zt::math::mps_range form{};
        if (ranged_form(r, form)) {
            letter = form.g_row ? "G" : "L";
        } else {
            switch (written_type(r)) {
            case ineq_type::equality: letter = "E"; break;
            case ineq_type::less_equal: letter = "L"; break;
            case ineq_type::greater_equal: letter = "G"; break;
            case ineq_type::objective: letter = "N"; break;
            // A row without finite borders is a free row: an N row after the objective.
            default: letter = "N"; break;
            }
        }
        out += ' ';
        out += letter;
        out += "  ";
        out += r.get_name().c_str();
        out += '\n';
    }

    // Column items: objective entries, matrix entries, and a zero objective entry for a column
    // with neither, so that the column (and its bounds) read back.
    static const zt::lp::column_info c_placeholder_column;
    static const zt::lp::row_info c_placeholder_row;
    std::vector<column_item> items;
    items.reserve(cells.size() + objective.size());
    std::vector<uint8_t> used(cols.size(), 0);
    for (size_t j = 0; j < objective.size(); ++j) {
        if (objective[j] == 0.0) continue;
        const zt::lp::column_info& c = j < cols.size() ? cols[j] : c_placeholder_column;
        if (c.get_name().empty()) {
            log_keld(level_type::warning, "save_data_to_file", __LINE__,
                     [&] { return zt::ssb("Variable (index = %d) name is empty!", static_cast<int>(j)).c_str(); });
            continue;
        }
        if (j < cols.size()) used[j] = 1;
        items.push_back({c.get_var_type(), c.get_name(), objective_name, zt::math::value_to_string(objective[j])});
    }
    for (const auto& cell : cells) {
        if (cell.value == 0.0) continue;
        const zt::lp::column_info& c = cell.col < cols.size() ? cols[cell.col] : c_placeholder_column;
        const zt::lp::row_info& r = cell.row < rows.size() ? rows[cell.row] : c_placeholder_row;
        if (c.get_name().empty() || r.get_name().empty()) {
            log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
                return zt::ssb("Variable (index = %d) name or row (index = %d) name is empty!",
                               static_cast<int>(cell.col), static_cast<int>(cell.row))
                    .c_str();
            });
            continue;
        }
        if (cell.col < cols.size()) used[cell.col] = 1;
        items.push_back({c.get_var_type(), c.get_name(), r.get_name(), zt::math::value_to_string(cell.value)});
    }
    for (size_t j = 0; j < cols.size(); ++j) {
        if (used[j] == 0 && !cols[j].get_name().empty())
            items.push_back({cols[j].get_var_type(), cols[j].get_name(), objective_name, "0"});
    }
    std::sort(items.begin(), items.end(), [](const column_item& a, const column_item& b) {
        if (a.column.compare(b.column) != 0) return name_less(a.column, b.column);
        return name_less(a.row, b.row);
    });
    out += "COLUMNS\n";
    int marker = 0;
    bool in_integer = false;
    for (const column_item& item : items) {
        const bool integral = item.type == var_type::integer || item.type == var_type::binary;
        if (integral != in_integer) {
            out += zt::ssb("    MARK00%02d     'MARKER'                 '%s'\n", marker++, integral ? "INTORG" : "INTEND")
                       .c_str();
            in_integer = integral;
        }
        out += "    ";
        put_padded(out, item.column.c_str(), item.column.size(), 16);
        out += "    ";
        put_padded(out, item.row.c_str(), item.row.size(), 20);
        out += "    ";
        out += item.value.c_str();
        out += '\n';
    }
    if (in_integer) out += zt::ssb("    MARK00%02d     'MARKER'                 'INTEND'\n", marker++).c_str();

    // Right-hand sides and ranges as the reader takes them back: the rhs of an L row is its right
    // border, of a G row its left border, of an E row its left border with a positive range up
    // to the right border; a range fills in the other finite border.
    out += "RHS\n";
    std::map<zt::lp::name_t, double, name_order> ranges;
    const auto rhs_line = [&](const zt::lp::name_t& name, double v) {
        out += "    rhs       ";
        put_padded(out, name.c_str(), name.size(), 16);
        out += "    ";
        out += side_text(v);
        out += '\n';
    };
    size_t inexact_ranged_rows = 0;
    // The objective constant c is the right side -c of the objective row.
    if (s.get_objective_offset() != 0.0) rhs_line(objective_name, -s.get_objective_offset());
    for (size_t i = 0; i < rows.size(); ++i) {
        const zt::lp::row_info& r = rows[i];
        if (r.get_name().empty()) {
            log_keld(level_type::warning, "save_data_to_file", __LINE__,
                     [&] { return zt::ssb("Row (index = %d) name is empty!", static_cast<int>(i)).c_str(); });
            continue;
        }
        const double l = r.get_left_border();
        const double u = r.get_right_border();
        if (zt::math::mps_range form{}; ranged_form(r, form)) {
            rhs_line(r.get_name(), form.g_row ? l : u);
            ranges[r.get_name()] = form.range;
            // Sides that no pair of an RHS and a RANGES entry gives both of (-2 and 0.3: from 0.3 and
            // 2.3 a reader computes -1.9999999999999998) are said, with the side as it reads back.
            if (!form.exact && ++inexact_ranged_rows <= 10) {
                const double read_l = form.g_row ? l : u - form.range, read_u = form.g_row ? l + form.range : u;
                log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
                    return zt::ssb("MPS writer: the ranged row <%s> (%s <= row <= %s) reads back from <%s> as %s <= "
                                   "row <= %s, since no RHS and RANGES pair gives both its sides; the LP format holds "
                                   "it (write the model to a .lp file)",
                                   r.get_name(), zt::math::value_to_string(l), zt::math::value_to_string(u),
                                   file_name, zt::math::value_to_string(read_l), zt::math::value_to_string(read_u))
                        .c_str();
                });
            }
            continue;
        }
        switch (written_type(r)) {
        case ineq_type::equality:
            if (l != 0.0) rhs_line(r.get_name(), l);
            if (u != l && std::fabs(u - l) > c_zero) ranges[r.get_name()] = u - l;
            break;
        case ineq_type::less_equal:
            if (u != 0.0) rhs_line(r.get_name(), u);
            if (l != -c_infinity && u != c_infinity && std::fabs(u - l) > c_zero) ranges[r.get_name()] = u - l;
            break;
        case ineq_type::greater_equal:
            if (l != 0.0) rhs_line(r.get_name(), l);
            if (u != c_infinity && l != -c_infinity && std::fabs(u - l) > c_zero) ranges[r.get_name()] = u - l;
            break;
        default:
            if (l == -c_infinity && u == 0.0) {
                log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
                    return zt::ssb("Inequality type in row (index <%d>, name <%s>) is invalid (%d), type must be "
                                   "{less_equal} <%d>",
                                   static_cast<int>(i), r.get_name(), static_cast<int>(r.get_ineq_type()), 1)
                        .c_str();
                });
            }
            break;
        }
    }
    if (inexact_ranged_rows > 10) {
        log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("MPS writer: %zd ranged rows in all read back from <%s> so, the first 10 named above",
                           static_cast<int64_t>(inexact_ranged_rows), file_name)
                .c_str();
        });
    }
    if (!ranges.empty()) {
        out += "RANGES\n";
        for (const auto& entry : ranges) {
            const zt::lp::name_t& name = entry.first;
            const double v = entry.second;
            if (!is_finite(v)) {
                log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
                    return zt::ssb("Range of row <%s> is not finite (%s)", name, zt::math::value_to_string(v)).c_str();
                });
            }
            out += "    rng       ";
            put_padded(out, name.c_str(), name.size(), 16);
            out += "    ";
            out += side_text(v);
            out += '\n';
        }
    }

    out += "BOUNDS\n";
    size_t bound_lines = 0;
    const auto bound_line = [&](mps_bound_type type, const zt::lp::name_t& name, const char* value) {
        out += ' ';
        out += get_bound_str(type);
        out += " bnd       ";
        put_padded(out, name.c_str(), name.size(), 16);
        out += "    ";
        out += value;
        out += '\n';
        ++bound_lines;
    };
    for (const zt::lp::column_info& c : cols) {
        const zt::lp::name_t& name = c.get_name();
        if (name.compare("invalid_column_name") == 0) continue;
        const double l = c.get_lower_var_bound();
        const double u = c.get_upper_var_bound();
        const auto lt = zt::math::value_to_string(l);
        const auto ut = zt::math::value_to_string(u);
        const bool u_finite = is_finite(u);
        // A binary column whose bounds are not [0, 1] (fixed at 0 or 1, as the storage makes an
        // integer column so bounded) is written with its bounds: BV reads back as [0, 1].
        const bool box = l == 0.0 && u == 1.0;
        switch (c.get_var_type() == var_type::binary && !box ? var_type::integer : c.get_var_type()) {
        case var_type::binary: bound_line(mps_bound_type::bv, name, ""); break;
        case var_type::semi:
        case var_type::semi_integer:
            // The lower bound goes first, so that it reads back too.
            if (l != 0.0) bound_line(mps_bound_type::lo, name, lt.c_str());
            bound_line(c.get_var_type() == var_type::semi ? mps_bound_type::sc : mps_bound_type::si, name, ut.c_str());
            break;
        case var_type::integer:
            if (l == -c_infinity && u == c_infinity) {
                bound_line(mps_bound_type::fr, name, "");
            } else if (l == -c_infinity) {
                bound_line(mps_bound_type::mi, name, "");
                bound_line(mps_bound_type::ui, name, ut.c_str());
            } else if (l == u) {
                bound_line(mps_bound_type::fx, name, lt.c_str());
            } else if (l == 0.0 && u_finite) {
                bound_line(mps_bound_type::ui, name, ut.c_str());
            } else {
                // Also [0, +inf): an integer column without a bound line is binary to other readers.
                bound_line(mps_bound_type::li, name, lt.c_str());
                if (u_finite) bound_line(mps_bound_type::ui, name, ut.c_str());
            }
            break;
        default:
            if (l == -c_infinity && u == c_infinity) {
                bound_line(mps_bound_type::fr, name, "");
            } else if (l == -c_infinity) {
                bound_line(mps_bound_type::mi, name, "");
                bound_line(mps_bound_type::up, name, ut.c_str());
            } else if (l == u) {
                bound_line(mps_bound_type::fx, name, lt.c_str());
            } else if (l == 0.0) {
                if (u_finite) bound_line(mps_bound_type::up, name, ut.c_str());
            } else {
                bound_line(mps_bound_type::lo, name, lt.c_str());
                if (u_finite) bound_line(mps_bound_type::up, name, ut.c_str());
            }
            break;
        }
    }
    const size_t cached = s.calc_var_bound_count();
    if (bound_lines != cached) {
        log_keld(level_type::warning, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("Real bound count(%zd) != cached bound count(%zd) when saving file <%s>",
                           static_cast<int64_t>(bound_lines), static_cast<int64_t>(cached), file_name)
                .c_str();
        });
    }
    out += "ENDATA\n";

    zt::global_root* root = zt::global_root::s_instance;
    zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    if (fs == nullptr || !fs->write_str_to_file(file_name, out)) return false;
    watch.stop();
    log_keld(level_type::info, "save_data_to_file", __LINE__, [&] {
        return zt::ssb("%s data [size = %zd] successfully saved to file <%s>. Saving duration = %s", format_name_,
                       static_cast<int64_t>(out.size()), file_name, duration_text(watch))
            .c_str();
    });
    return true;
}

} // namespace zt::keld
