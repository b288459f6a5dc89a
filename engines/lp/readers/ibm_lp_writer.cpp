// CPLEX LP writer: the whole text is built in memory and written in one call.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "math/value_text.h"

namespace zt::keld {

using zt::logs::level_type;
using zt::lp::c_infinity;
using zt::lp::var_type;

namespace {

// Terms gathered in a pending line that goes to the output in chunks of a little over 512 bytes.
struct term_writer {
    std::string& out;
    const char* wrap;
    std::string pending;
    void add(const char* a, const char* b) {
        pending += a;
        pending += ' ';
        pending += b;
        pending += ' ';
        if (pending.size() > 512) {
            out += pending;
            out += wrap;
            pending.clear();
        }
    }
    void flush() {
        out += pending;
        pending.clear();
    }
};

// The type a column is written as: a binary column whose bounds are not [0, 1] (fixed at 0 or 1,
// as the storage makes an integer column so bounded) is an integer column, since the binaries
// section would read back as [0, 1].
var_type written_type(const zt::lp::column_info& c) {
    const bool box = c.get_lower_var_bound() == 0.0 && c.get_upper_var_bound() == 1.0;
    return c.get_var_type() == var_type::binary && !box ? var_type::integer : c.get_var_type();
}

// Binary columns take their bounds from their section, and [0, +inf) is every other column's
// default.
bool needs_bound_line(const zt::lp::column_info& c) {
    return written_type(c) != var_type::binary &&
           (c.get_lower_var_bound() != 0.0 || c.get_upper_var_bound() != c_infinity);
}

// Whether the LP readers (the peers' among them) read the name back as this one name, in a term
// and as a row's label: no operator, comment or line-end character (\\ ; : + - * ^ < > =) and no
// control character, no digit or '.' and a digit first (a number; glpsol refuses a label that
// begins with a digit), and brackets only as a part right after a character ("x[1]"). A '/' is a
// name's character, first included (glpsol writes such names and reads them back). Blanks are told
// apart.
bool lp_holds_name(const char* name) {
    const unsigned char first = static_cast<unsigned char>(name[0]);
    const bool number = cform::is_digit(first) || (first == '.' && cform::is_digit(name[1]));
    if (first == '\0' || number || first == '[') return false;
    for (size_t i = 0; name[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f || c == ']' || std::strchr("\\;:+-*^<>=", c) != nullptr) return false;
        if (c != '[') continue;
        const char* close = std::strpbrk(name + i + 1, "[]");
        if (close == nullptr || *close != ']' || close == name + i + 1) return false;
        i = static_cast<size_t>(close - name);
    }
    return true;
}

bool is_number_word(const char* name) {
    return cform::equals_nocase(name, "inf") || cform::equals_nocase(name, "infinity");
}

// The coefficient written in front of a column in a sum: a column named inf or infinity takes its
// 1 written out, since a sign or nothing before such a word reads as a number ("- inf <= -1" is a
// side against no term on every reader here), where "-1 inf" is the column.
zt::static_string_t<27> coefficient_text(double value, bool first, const char* column) {
    if (std::fabs(value) != 1.0 || !is_number_word(column)) return zt::math::value_to_string_plus(value, first);
    zt::static_string_t<27> s;
    s.set(value < 0 ? "-1" : first ? "1" : "+ 1", 27);
    return s;
}

std::string printable(const std::string& s) {
    std::string r;
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) r.push_back(c);
    return r;
}

} // namespace

bool ibm_lp_parser::save_data_to_file(const std::string& path) {
    // A column or row without a name would be left out of the file: each gets one made up for it,
    // as HiGHS's LP writer names them (x1, con1, ...).
    if (bool written = false; write_with_made_up_names(path, "x", "con", 1, written)) return written;
    zt::events::timer watch;
    watch.start();
    std::string p = path;
    if (!basic_saving_to_file(p, "lp")) return false;
    zt::lp::lp_storage& s = *storage_;
    // A name with a blank or ':' reads back as two words or a row label: such a model is not
    // written.
    const auto unreadable = [&](const char* name, const char* kind) {
        if (std::strpbrk(name, " \t:") == nullptr) return false;
        log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("%s writer: the %s name <%s> holds a blank or ':', which the LP format cannot hold in a "
                           "name; the model is not written to <%s>",
                           format_name_, kind, name, p)
                .c_str();
        });
        return true;
    };
    if (!names_fit_lines(p) || !names_are_unique(p)) return false;
    for (const zt::lp::column_info& c : s.get_col_infos())
        if (unreadable(c.get_name().c_str(), "column")) return false;
    for (const zt::lp::row_info& r : s.get_row_infos())
        if (unreadable(r.get_name().c_str(), "row")) return false;
    if (unreadable(s.get_objective_name().c_str(), "objective")) return false;
    // Other names the format cannot hold would read back as other terms or rows, or as numbers.
    const auto unholdable = [&](const char* name, const char* kind) {
        if (name[0] == '\0' || lp_holds_name(name)) return false;
        log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("%s writer: the %s name <%s> holds a character the LP format cannot hold in a name (an "
                           "operator, \\ or ;, a number first, a bracket that is not a part such as "
                           "x[1]); the MPS format holds it (write the model to a .mps file); the model is not "
                           "written to <%s>",
                           format_name_, kind, printable(name), p)
                .c_str();
        });
        return true;
    };
    for (const zt::lp::column_info& c : s.get_col_infos())
        if (unholdable(c.get_name().c_str(), "column")) return false;
    for (const zt::lp::row_info& r : s.get_row_infos())
        if (unholdable(r.get_name().c_str(), "row")) return false;
    // A column named inf or infinity (any case) is a number in a bound line ("inf <= 1" reads as
    // two numbers): a model where such a column needs one is not written.
    for (const zt::lp::column_info& c : s.get_col_infos()) {
        if (!needs_bound_line(c) || !is_number_word(c.get_name().c_str())) continue;
        log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
            return zt::ssb("%s writer: the column <%s> needs a bound line, where the LP format reads its name as a "
                           "number; the MPS format holds it (write the model to a .mps file); the model is not "
                           "written to <%s>",
                           format_name_, c.get_name(), p)
                .c_str();
        });
        return false;
    }
    // A ranged row is written as two rows, <name> and <name_r>: each label must stay one row's
    // alone and within the bytes a name holds, or the file reads back as another model (a row
    // twice) or not at all.
    {
        std::unordered_map<std::string, size_t> labels;
        const auto& rows = s.get_row_infos();
        for (size_t i = 0; i < rows.size(); ++i)
            if (!rows[i].get_name().empty()) labels.emplace(rows[i].get_name().c_str(), i);
        for (size_t i = 0; i < rows.size(); ++i) {
            const zt::lp::row_info& r = rows[i];
            if (r.get_name().empty() || r.get_left_border() == r.get_right_border() ||
                r.get_left_border() == -c_infinity || r.get_right_border() == c_infinity)
                continue;
            const std::string second = std::string(r.get_name().c_str()) + "_r";
            const bool taken = labels.count(second) != 0;
            if (!taken && second.size() <= r.get_name().max_size()) continue;
            log_keld(level_type::error, "save_data_to_file", __LINE__, [&] {
                return zt::ssb("%s writer: the ranged row <%s> is written as the two rows <%s> and <%s>, %s; the MPS "
                               "format holds it (write the model to a .mps file); the model is not written to <%s>",
                               format_name_, r.get_name(), r.get_name(), second,
                               taken ? "the second the name of another row"
                                     : zt::ssb("the second of %zd bytes, beyond the %zd a name holds",
                                               static_cast<int64_t>(second.size()),
                                               static_cast<int64_t>(r.get_name().max_size()))
                                           .c_str(),
                               p)
                    .c_str();
            });
            return false;
        }
    }
    s.set_file_name(p);
    std::string& out = file_text_;
    out.clear();
    const auto& rows = s.get_row_infos();
    const auto& cols = s.get_col_infos();
    const auto& objective = s.get_objective();
    const auto& cells = s.get_cells();
    static const zt::lp::column_info c_placeholder_column;
    const auto column_name = [&](size_t j) -> const zt::lp::name_t& {
        return j < cols.size() ? cols[j].get_name() : c_placeholder_column.get_name();
    };
    // An objective or row without terms gets the zero term of a column: some readers (glpsol)
    // take no expression without a term.
    const auto zero_term_column = std::find_if(
        cols.begin(), cols.end(), [](const zt::lp::column_info& c) { return !c.get_name().empty(); });
    const auto add_zero_term = [&](term_writer& w) {
        if (zero_term_column != cols.end()) w.add("0", zero_term_column->get_name().c_str());
    };

    out += comment_char_;
    out += " name " + printable(s.get_model_name()) + " \n";
    out += s.get_maximization() ? "maximize \n" : "minimize \n";
    out += "   ";
    // The objective's name is no part of the model: one the format cannot hold is written as obj.
    const char* objective_name = s.get_objective_name().c_str();
    out += objective_name[0] == '\0' || !lp_holds_name(objective_name) ? "obj" : objective_name;
    out += ": ";
    {
        term_writer w{out, "\n   ", {}};
        bool first = true;
        // A column without objective coefficient and cell gets a zero term, so that it (and its
        // bounds and type) reads back.
        std::vector<uint8_t> in_cells(cols.size(), 0);
        for (const auto& c : cells)
            if (c.col < cols.size() && c.value != 0.0) in_cells[c.col] = 1;
        for (size_t j = 0; j < std::max(objective.size(), cols.size()); ++j) {
            const double v = j < objective.size() ? objective[j] : 0.0;
            if (column_name(j).empty() || (v == 0.0 && (j >= cols.size() || in_cells[j] != 0))) continue;
            w.add(coefficient_text(v, first, column_name(j).c_str()).c_str(), column_name(j).c_str());
            first = false;
        }
        if (first) {
            add_zero_term(w);
            first = zero_term_column == cols.end();
        }
        // The objective offset as a constant term.
        const double offset = s.get_objective_offset();
        if (offset != 0.0) {
            const auto magnitude = zt::math::value_to_string(std::fabs(offset));
            if (first) {
                w.pending += offset < 0 ? "-" : "";
            } else {
                w.pending += offset < 0 ? "- " : "+ ";
            }
            w.pending += magnitude.c_str();
            w.pending += ' ';
        }
        w.flush();
    }
    out += "\nsubject to \n";

    // Cells grouped by row (stable: list order within a row).
    std::vector<size_t> start(rows.size() + 1, 0);
    for (const auto& c : cells)
        if (c.row < rows.size()) ++start[c.row + 1];
    for (size_t i = 0; i < rows.size(); ++i) start[i + 1] += start[i];
    std::vector<size_t> order(start.back());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t k = 0; k < cells.size(); ++k)
            if (cells[k].row < rows.size()) order[next[cells[k].row]++] = k;
    }
    const auto write_row = [&](size_t i, const std::string& name, const char* sign, double rhs) {
        out += "   " + name + ": ";
        term_writer w{out, "\n     ", {}};
        bool first = true;
        for (size_t k = start[i]; k < start[i + 1]; ++k) {
            const auto& c = cells[order[k]];
            if (c.value == 0.0 || column_name(c.col).empty()) continue;
            w.add(coefficient_text(c.value, first, column_name(c.col).c_str()).c_str(), column_name(c.col).c_str());
            first = false;
        }
        if (first) add_zero_term(w);
        w.flush();
        out += ' ';
        out += sign;
        out += ' ';
        out += zt::math::value_to_string(rhs).c_str();
        out += " \n";
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const zt::lp::row_info& r = rows[i];
        const std::string name = r.get_name().c_str();
        const double l = r.get_left_border();
        const double u = r.get_right_border();
        if (l == u) {
            write_row(i, name, "=", l);
        } else if (l != -c_infinity && u != c_infinity) {
            // A ranged row is two rows, so no border is lost.
            write_row(i, name, ">=", l);
            write_row(i, name + "_r", "<=", u);
        } else if (u != c_infinity) {
            write_row(i, name, "<=", u);
        } else if (l != -c_infinity) {
            write_row(i, name, ">=", l);
        }
        // A row without finite borders bounds nothing, and the format has no form for it (glpsol
        // takes no infinite right side): it is left out, as HiGHS's writer leaves it out.
    }

    if (std::any_of(cols.begin(), cols.end(), needs_bound_line)) {
        out += "bounds \n";
        for (const zt::lp::column_info& c : cols) {
            if (c.get_name().empty() || !needs_bound_line(c)) continue;
            if (c.is_var_free()) {
                out += "   ";
                out += c.get_name().c_str();
                out += " free\n";
                continue;
            }
            out += "   ";
            out += zt::math::value_to_string(c.get_lower_var_bound()).c_str();
            out += " <= ";
            out += c.get_name().c_str();
            out += " <= ";
            out += zt::math::value_to_string(c.get_upper_var_bound()).c_str();
            out += " \n";
        }
    }
    // A semi-integer column is listed among the generals and the semi-continuous columns: the
    // reader makes a column in both sections semi-integer.
    const auto listed = [](var_type column, var_type type) {
        return column == type || (column == var_type::semi_integer && (type == var_type::integer || type == var_type::semi));
    };
    const auto type_section = [&](var_type type, const char* header) {
        bool any = false;
        for (const zt::lp::column_info& c : cols) any = any || (!c.get_name().empty() && listed(written_type(c), type));
        if (!any) return;
        out += header;
        out += " \n   ";
        std::string pending;
        for (const zt::lp::column_info& c : cols) {
            if (c.get_name().empty() || !listed(written_type(c), type)) continue;
            pending += c.get_name().c_str();
            pending += ' ';
            if (pending.size() > 512) {
                out += pending + "\n   ";
                pending.clear();
            }
        }
        out += pending + "\n";
    };
    type_section(var_type::binary, "binaries");
    type_section(var_type::integer, "generals");
    type_section(var_type::semi, "semi-continuous");
    out += "end \n";

    zt::global_root* root = zt::global_root::s_instance;
    zt::fs::i_file_system* fs = root != nullptr ? root->file_system() : nullptr;
    if (fs == nullptr || !fs->write_str_to_file(p, out)) return false;
    watch.stop();
    log_keld(level_type::info, "save_data_to_file", __LINE__, [&] {
        return zt::ssb("%s data [size = %zd] successfully saved to file <%s>. Saving duration = %s", format_name_,
                       static_cast<int64_t>(out.size()), p, duration_text(watch))
            .c_str();
    });
    return true;
}

} // namespace zt::keld
