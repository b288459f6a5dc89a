// Checks of model files on HiGHS's reading road.
#include "engines/lp/vevo/vevo_file_checks.h"

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/c_locale.h"
#include "core/output_file.h"
#include "core/static_string.h"
#include "Highs.h"
#include "engines/lp/readers/lp_parser_base.h"
#include "engines/lp/vevo_log.h"
#include "model/lp_records.h"

namespace linhg {

using zt::logs::level_type;

mps_bound_readings scan_mps_bound_readings(const std::string& file, const std::string* text) {
    mps_bound_readings r;
    // A pipe's text was read by the load and is gone: only a regular file is read again.
    std::error_code ec;
    if (text == nullptr && !std::filesystem::is_regular_file(file, ec)) return r;
    std::ifstream from_file;
    std::istringstream from_text;
    if (text != nullptr) from_text.str(*text);
    else from_file.open(file);
    std::istream& in = text != nullptr ? static_cast<std::istream&>(from_text) : from_file;
    if (!in) return r;
    // Words split and numbers read in the C form, whatever locale the host set.
    in.imbue(std::locale::classic());
    enum class section { other, columns, bounds } at = section::other;
    struct column {
        bool integer = false, lower = false, upper = false, negative_upper = false;
    };
    std::unordered_map<std::string, column> columns;
    bool integer_markers = false;
    std::string line;
    std::vector<std::string> words;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '*') continue;
        words.clear();
        std::istringstream split(line);
        split.imbue(std::locale::classic());
        for (std::string w; split >> w;) words.push_back(w);
        if (words.empty()) continue;
        if (!zt::cform::is_space(line[0])) {
            at = words[0] == "COLUMNS" ? section::columns : words[0] == "BOUNDS" ? section::bounds : section::other;
            continue;
        }
        if (at == section::columns) {
            if (words.size() >= 3 && words[1] == "'MARKER'") {
                if (words[2] == "'INTORG'") integer_markers = true;
                if (words[2] == "'INTEND'") integer_markers = false;
                continue;
            }
            const auto [it, added] = columns.try_emplace(words[0]);
            if (added) it->second.integer = integer_markers;
        } else if (at == section::bounds && words.size() >= 2) {
            // The bound set's name may be left out: the second word names the column then.
            size_t at_column = columns.count(words[1]) != 0 ? 1 : 2;
            if (at_column >= words.size()) continue;
            const auto it = columns.find(words[at_column]);
            if (it == columns.end()) continue;
            const std::string& type = words[0];
            column& c = it->second;
            const bool lower = type == "LO" || type == "FX" || type == "MI" || type == "LI" || type == "BV" || type == "FR";
            const bool upper = type == "UP" || type == "FX" || type == "PL" || type == "UI" || type == "BV" ||
                               type == "FR" || type == "SI" || type == "SC";
            c.lower = c.lower || lower;
            c.upper = c.upper || upper;
            if (type == "UP" && at_column + 1 < words.size() &&
                zt::cform::strtod(words[at_column + 1].c_str(), nullptr) < 0)
                c.negative_upper = true;
        }
    }
    for (const auto& [name, c] : columns) {
        if (c.integer && !c.lower && !c.upper) ++r.integer_without_bounds;
        if (c.negative_upper && !c.lower) ++r.negative_upper_without_lower;
    }
    return r;
}

namespace {

// The lower-case text after the last '.' of the file's own name; empty without one.
std::string extension_of(const std::string& file) {
    const size_t slash = file.rfind('/');
    const size_t dot = file.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    std::string extension = file.substr(dot + 1);
    zt::cform::lower_in_place(extension);
    return extension;
}

} // namespace

std::string solution_file_path(const std::string& model_name, const std::string& value) {
    // A device, a FIFO or a descriptor (such as /dev/stdout), directly or through links, is no file
    // in a folder: it is written as named, and no file is made beside it.
    if (zt::fs::written_as_named(value)) return value;
    const size_t slash = value.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : value.substr(0, slash + 1);
    const std::string own = slash == std::string::npos ? value : value.substr(slash + 1);
    if (own.empty()) return std::string();
    // The model name comes from file text: only its safe last component joins the path.
    return folder + zt::keld::model_name_for_path(model_name) + "_" + own;
}

bool is_same_file(const std::string& a, const std::string& b) {
    std::error_code ec;
    const bool same = std::filesystem::equivalent(a, b, ec);
    return !ec && same;
}

namespace {

// `name` with the suffix "~use": cut first (between letters) where the name fits the names the
// system's readers keep and the suffix would not, so the file reads back on their road too.
std::string suffixed_name(const std::string& name, size_t use) {
    const std::string suffix = "~" + std::to_string(use);
    if (name.size() > zt::lp::c_name_capacity || name.size() + suffix.size() <= zt::lp::c_name_capacity)
        return name + suffix;
    return name.substr(0, zt::utf8_cut(name.data(), name.size(), zt::lp::c_name_capacity - suffix.size())) + suffix;
}

// Gives the second and later uses of a name a suffix that no other name takes; the count of names
// changed, and in `example` the first change ("<c1> as <c1~2>").
size_t make_names_unique(std::vector<std::string>& names, std::string& example) {
    std::unordered_set<std::string> taken;
    bool repeated = false;
    for (const std::string& name : names) repeated = !taken.insert(name).second || repeated;
    if (!repeated) return 0;
    std::unordered_map<std::string, size_t> uses;
    size_t changed = 0;
    for (std::string& name : names) {
        size_t& use = uses[name];
        if (++use == 1) continue;
        std::string fresh;
        do fresh = suffixed_name(name, use++);
        while (!taken.insert(fresh).second);
        if (changed++ == 0) example = "<" + name + "> as <" + fresh + ">";
        name = std::move(fresh);
    }
    return changed;
}

} // namespace

bool write_model_file(Highs& solver, const std::string& path) {
    std::vector<std::string> columns = solver.getLp().col_names_;
    std::vector<std::string> rows = solver.getLp().row_names_;
    std::string column_example;
    std::string row_example;
    const size_t changed_columns = make_names_unique(columns, column_example);
    const size_t changed_rows = make_names_unique(rows, row_example);
    if (changed_columns + changed_rows == 0) return solver.writeModel(path) != HighsStatus::kError;
    const auto warn = [&path](size_t count, const char* kind, const std::string& example) {
        if (count == 0) return;
        log_vevo(level_type::warning, "write_model_file", __LINE__, [&] {
            const char* repeat =
                count == 1 ? "name repeats an earlier one and is" : "names repeat earlier ones and are";
            return zt::ssb("Model file <%s>: %zd %s %s written with a suffix (%s), so that the file reads "
                           "back as this model.",
                           path, count, kind, repeat, example)
                .c_str();
        });
    };
    warn(changed_rows, "row", row_example);
    warn(changed_columns, "column", column_example);
    HighsModel model = solver.getModel();
    model.lp_.col_names_ = std::move(columns);
    model.lp_.row_names_ = std::move(rows);
    model.lp_.col_hash_.clear();
    model.lp_.row_hash_.clear();
    // The model was the solver's: it passes quietly (no second start line), and the write logs.
    Highs writer;
    writer.setOptionValue("output_flag", false);
    if (writer.passModel(std::move(model)) == HighsStatus::kError) return false;
    writer.setOptionValue("output_flag", true);
    return writer.writeModel(path) != HighsStatus::kError;
}

bool highs_writes_model_file(const std::string& name) {
    const std::string extension = extension_of(name);
    return extension == "mps" || extension == "lp" || extension == "ems";
}

void warn_about_highs_bound_readings(const std::string& file, const std::string* text) {
    if (extension_of(file) != "mps") return;
    const mps_bound_readings r = scan_mps_bound_readings(file, text);
    const auto warn = [&file](size_t count, const char* one, const char* many) {
        if (count == 0) return;
        log_vevo(level_type::warning, "load_file_data_to_storage", __LINE__,
                 [&] { return zt::ssb("Model file <%s>: %zd %s", file, count, count == 1 ? one : many).c_str(); });
    };
    warn(r.integer_without_bounds,
         "integer column without bounds is read by HiGHS's reader as binary, with bounds [0, 1].",
         "integer columns without bounds are read by HiGHS's reader as binary, with bounds [0, 1].");
    warn(r.negative_upper_without_lower,
         "column has an upper bound below 0 and no lower bound: HiGHS's reader keeps its lower bound 0, so its "
         "bounds cross and the model is infeasible.",
         "columns have an upper bound below 0 and no lower bound: HiGHS's reader keeps their lower bound 0, so "
         "their bounds cross and the model is infeasible.");
}

} // namespace linhg
