/*
 * Loads the CNF, solution and PCS inputs as whole texts and turns two of them into data: the PCS
 * text into region units, the solution text into a vector of signs. The three read methods share
 * read_whole_file, which opens, reads and normalizes one input and logs with the words its caller
 * hands it. The parsers work on the stored strings, so a text must be in place before its parse,
 * and release_texts belongs after it. Both parsers go line by line and pass over lines that do not
 * fit their form instead of failing on them. The CNF text is only stored here.
 */
#include "core/input_data.h"

#include <filesystem>
#include <limits>
#include <system_error>

#include "core/file_open.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "core/text_forms.h"

namespace zt {

namespace {

void log_core(logs::level_type level, const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(level, logs::module_type::core, 0, function, line, text);
}

// The texts of one whole-file read.
struct read_words {
    // The read methods fill these fields by position, so a new field must follow the order of
    // their lists. This text takes no path; the next three each hold one %s for it.
    const char* empty_path;
    const char* cannot_open;
    const char* opened;
    const char* short_read;
    const char* format;     // the format's name in the refusal of a NUL byte before the end
};

// An input that holds no text (zero bytes, blanks only: a failed producer's pipe) is refused with
// its line, a file or a pipe alike. A path that names neither a regular file nor a pipe (a folder, a
// device, a missing file) cannot be read as a text, whatever size its handle reports.
bool read_whole_file(const char* function, const std::string& path, std::string& target, const read_words& words) {
    if (path.empty()) {
        log_core(logs::error, function, __LINE__, [&] { return ssb(words.empty_path, "").c_str(); });
        return false;
    }
    global_root* root = global_root::instance();
    fs::i_file_system* files = root != nullptr ? root->file_system() : nullptr;
    // A missing root, file system or handle ends in the same null `file`, so one test below covers
    // all three.
    std::shared_ptr<fs::i_file> file = files != nullptr ? files->open_read_file(path) : nullptr;
    const auto cannot_open = [&] {
        log_core(logs::warning, function, __LINE__, [&] { return ssb(words.cannot_open, path).c_str(); });
        return false;
    };
    std::error_code ec;
    // The error_code form keeps a missing path or a failed status query from throwing; either one
    // gives false and leads to the cannot-open line.
    const bool regular = std::filesystem::is_regular_file(path, ec);
    if (!file || !(regular || fs::is_pipe(path))) return cannot_open();
    log_core(logs::notice, function, __LINE__, [&] { return ssb(words.opened, path).c_str(); });
    const fs::input_read read = fs::read_input_text(*file, path, target);
    if (read == fs::input_read::short_read) {
        // A read a stop request ended is the stop, whose line the read logged: no more is said.
        if (!run_stop_requested())
            log_core(logs::warning, function, __LINE__, [&] { return ssb(words.short_read, path).c_str(); });
        return false;
    }
    // Any result other than a full text or a short read is reported like an input that could not
    // be opened.
    if (read != fs::input_read::text) return cannot_open();
    // Every reader takes the text in its one reading of the byte-order mark, NUL padding and line ends.
    text::nul_fault fault;
    if (!text::normalize(target, &fault)) {
        log_core(logs::error, function, __LINE__, [&] { return ssb("%s", text::nul_refusal(words.format, path, fault)).c_str(); });
        // A refused text must not stay in the caller's member, where a later parse would find it
        // and take it for a good one.
        target.clear();
        return false;
    }
    return true;
}

bool is_strip_char(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Strips blanks, tabs, CR and LF from both ends; a text made only of them stays unchanged.
std::string strip(const std::string& text) {
    // [b, e) is the part kept: for " 12\t" b stops at 1 and e at 3, which gives "12".
    size_t b = 0;
    size_t e = text.size();
    while (b < e && is_strip_char(text[b])) ++b;
    while (e > b && is_strip_char(text[e - 1])) --e;
    if (b == e) return text;
    return text.substr(b, e - b);
}

// Optional '-', then decimal digits; reading stops at the first other character. False when there is
// no digit or the value does not fit [min_value, max_value].
bool read_number(const std::string& text, int64_t min_value, int64_t max_value, int64_t& value) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) i = 1;
    // Largest magnitude allowed for the sign. Negating min_value itself would overflow for the
    // lowest int64_t, so 1 is added before the negation and again after it, in unsigned
    // arithmetic: -128 gives -(-127) + 1 = 128. Callers pass a negative min_value.
    const uint64_t limit = negative ? static_cast<uint64_t>(-(min_value + 1)) + 1 : static_cast<uint64_t>(max_value);
    uint64_t v = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        const uint64_t d = static_cast<uint64_t>(text[i] - '0');
        // Tests v * 10 + d <= limit without computing a product that could overflow. With limit
        // 2147483647 and v 214748364, d = 7 gives (2147483640) / 10 = 214748364 and passes, while
        // d = 8 gives 214748363 and is refused.
        if (v > (limit - d) / 10) return false;
        v = v * 10 + d;
    }
    if (digits == 0) return false;
    // The negation is done unsigned because the magnitude of the lowest int64_t, 2^63, has no
    // positive int64_t form.
    value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

// First word of a line: from the first non-blank character up to the next blank or tab; false
// when no blank follows it.
bool first_word(const std::string& line, std::string& word, size_t& end) {
    // `end` is the index of the blank after the word, where the caller goes on reading. For "v 1
    // -2" the word is "v" and end is 1; a lone "v" gives false, and then word and end keep their
    // old values.
    size_t b = 0;
    while (b < line.size() && (line[b] == ' ' || line[b] == '\t')) ++b;
    size_t e = b;
    while (e < line.size() && line[e] != ' ' && line[e] != '\t') ++e;
    if (e >= line.size() || e == b) return false;
    word = line.substr(b, e - b);
    end = e;
    return true;
}

} // namespace

// The region exists from the start, so it can be shared before any PCS text is parsed.
input_data::input_data() : region(std::make_shared<region_data>()) {}

bool input_data::read_cnf_data_from_file() {
    static const read_words words{"Input CNF path is empty.", "Unable to open and read CNF file: <%s>",
                                  "CNF file opened successfully: <%s>", "Unable to read all data from CNF file: <%s>",
                                  "DIMACS"};
    // A zero-byte CNF or WCNF file is the empty formula: its text is read as empty.
    return read_whole_file("read_cnf_data_from_file", cnf_file_name, cnf_data, words);
}

bool input_data::read_solution_from_file() {
    static const read_words words{"Input Solution path is empty.", "Unable to open and read solution file: <%s>",
                                  "Solution file opened successfully: <%s>",
                                  "Unable to read all data from solution file: <%s>", "Solution"};
    // An empty text counts as a failure here even when the read itself succeeded, since there
    // would be no values to take from it.
    return read_whole_file("read_solution_from_file", solution_file_name, solution_data, words) &&
           !solution_data.empty();
}

bool input_data::read_region_from_file(const std::string& path) {
    static const read_words words{"Input PCS path is empty.", "Unable to open and read PCS file: <%s>",
                                  "PCS file opened successfully: <%s>", "Unable to read all data from PCS file: <%s>",
                                  "PCS"};
    pcs_file_name.clear();
    pcs_file_name = path;
    return read_whole_file("read_region_from_file", pcs_file_name, pcs_data, words) && !pcs_data.empty();
}

void input_data::release_texts() {
    // Swapping with a temporary hands the buffer to an object that dies at once; clear() would
    // usually keep the capacity. The file names and the parsed region stay, but the parsers return
    // false until a text is read again.
    std::string().swap(cnf_data);
    std::string().swap(solution_data);
    std::string().swap(pcs_data);
}

// Takes lines of the form: name {choices} [default]. For "depth {1, 2, 4} [2]" with a registered
// numeric parameter, the unit gets default 2 and values 1, 2, 4. Returns true when at least one
// line gave a unit. An empty text returns before the region is touched, so the former units remain
// in that case.
bool input_data::parse_pcs_data(const std::string& prefix) {
    if (pcs_data.empty()) {
        log_core(logs::warning, "parse_pcs_data", __LINE__, [] { return ssb("PCS data is empty.", "").c_str(); });
        return false;
    }
    if (!region) region = std::make_shared<region_data>();
    // The units are cleared inside the existing object, not by making a new one, so whoever shares
    // the pointer sees the rebuilt region.
    region->units.clear();
    global_root* root = global_root::instance();
    store::i_param_manager* params = root != nullptr ? root->param_manager() : nullptr;

    std::string line;
    std::string name;
    size_t pos = 0;
    while (pos < pcs_data.size()) {
        pos = str_util::get_next_line(pcs_data, pos, line, '\0', true);
        // Besides dropping comments and lines too short to hold a unit, the size test comes first
        // so that line[0] is valid.
        if (line.size() <= 2 || line[0] == '#' || line.compare(0, 2, "//") == 0) continue;
        size_t name_end = 0;
        if (!first_word(line, name, name_end)) continue;
        if (params == nullptr) continue;
        const store::param id = params->get_inverse_param(prefix + name);
        // Id 0 stands for a name the registry does not know; such a line is passed over without a
        // log line.
        if (id == 0) continue;
        // Each bracket is searched for after the one before it, so the parts must come in the
        // order name, braces, square brackets. Empty braces or brackets drop the line.
        const size_t open = line.find('{', name_end);
        if (open == std::string::npos) continue;
        const size_t close = line.find('}', open + 1);
        if (close == std::string::npos || close == open + 1) continue;
        const size_t dopen = line.find('[', close + 1);
        if (dopen == std::string::npos) continue;
        const size_t dclose = line.find(']', dopen + 1);
        if (dclose == std::string::npos || dclose == dopen + 1) continue;
        std::string choices = line.substr(open + 1, close - open - 1);
        std::string default_text = line.substr(dopen + 1, dclose - dopen - 1);

        region_unit unit;
        unit.param_id = id;
        if (params->get_param_desc(id).type == store::value_type::vt_bool) {
            str_util::do_lower_case_string(default_text);
            const std::string d = strip(default_text);
            // For a boolean the text in the braces is ignored: the values are 0 and 1 whatever it
            // lists. "[Yes]" is lowered and gives default 1; a word outside this list gives 0 and
            // does not skip the line.
            unit.default_value = (d == "true" || d == "1" || d == "yes" || d == "y") ? 1 : 0;
            unit.values = {0, 1};
        } else {
            // A default or choice that does not read as a number skips the line, so a typo cannot
            // put a silent 0 into the region.
            int64_t value = 0;
            if (!read_number(strip(default_text), std::numeric_limits<int64_t>::min(),
                             std::numeric_limits<int64_t>::max(), value)) {
                log_core(logs::warning, "parse_pcs_data", __LINE__, [&] {
                    return ssb("PCS line skipped: default <%s> of parameter <%s> is not a number.", default_text, name).c_str();
                });
                continue;
            }
            unit.default_value = value;
            std::string compact;
            // Only spaces are removed here; a tab around a choice is taken off by strip when the
            // piece is read.
            for (char c : choices)
                if (c != ' ') compact.push_back(c);
            std::vector<std::string> pieces;
            if (!compact.empty()) str_util::split_string(compact, ',', pieces);
            // The break below leaves only the loop over the pieces, so this flag carries the
            // refusal out to the loop over the lines. The half-filled unit is then dropped whole.
            bool readable = true;
            for (const std::string& piece : pieces) {
                if (!read_number(strip(piece), std::numeric_limits<int64_t>::min(),
                                 std::numeric_limits<int64_t>::max(), value)) {
                    log_core(logs::warning, "parse_pcs_data", __LINE__, [&] {
                        return ssb("PCS line skipped: choice <%s> of parameter <%s> is not a number.", piece, name).c_str();
                    });
                    readable = false;
                    break;
                }
                unit.values.push_back(value);
            }
            if (!readable) continue;
        }
        // Nothing merges repeated names: two good lines for one parameter give two units, in line
        // order.
        region->units.push_back(std::move(unit));
    }
    return !region->units.empty();
}

// For "v 1 -3 0" and var_count 4 the vector becomes 0, 1, 0, -1. Slot 0 belongs to no variable,
// and a variable that no literal names keeps the 0 it was given when its slot was added.
bool input_data::parse_solution_data(uint64_t var_count, zt::zt_vector<signed char>& values) const {
    if (solution_data.empty()) {
        log_core(logs::warning, "parse_solution_data", __LINE__, [] { return ssb("Solution data is empty.", "").c_str(); });
        return false;
    }
    if (var_count == 0) {
        log_core(logs::warning, "parse_solution_data", __LINE__, [] { return ssb("Var count is zero.", "").c_str(); });
        return false;
    }
    values.resize(var_count, 0);
    std::string line;
    std::string word;
    size_t pos = 0;
    while (pos < solution_data.size()) {
        pos = str_util::get_next_line(solution_data, pos, line, '\0', true);
        if (line.size() <= 1 || line[0] == 'c' || line[0] == '#' || line.compare(0, 2, "//") == 0) continue;
        size_t i = 0;
        if (!first_word(line, word, i)) continue;
        // Status and objective lines, which start with other letters, end here. The word itself is
        // not read as a literal; the literals start after it.
        if (word[0] != 'v' && word[0] != 'V') continue;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            const size_t b = i;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
            // An empty token means that only blanks were left at the end of the line.
            if (b == i) break;
            const std::string token = line.substr(b, i - b);
            int64_t lit = 0;
            if (!read_number(strip(token), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), lit)) {
                log_core(logs::warning, "parse_solution_data", __LINE__, [&] {
                    return ssb("Solution token <%s> is not a number and is skipped.", token).c_str();
                });
                continue;
            }
            // A 0 ends nothing: it is passed over, and the literals after it on the line still
            // count.
            if (lit == 0) continue;
            // The literal is held in 64 bits, so negating the lowest 32-bit value cannot overflow.
            const uint64_t index = static_cast<uint64_t>(lit < 0 ? -lit : lit);
            // The index is the variable number itself, so var_count 5 gives slots 0 to 4, and
            // literal 5 grows the vector to 6.
            if (index >= values.size()) {
                const uint64_t old_size = values.size();
                log_core(logs::warning, "parse_solution_data", __LINE__, [&] {
                    return ssb("Solution vector will increase from <%zu> to <%zu>", old_size, index + 1).c_str();
                });
                values.resize(index + 1, 0);
            }
            // When a variable occurs more than once, its last literal wins: "1 -1" leaves -1.
            values[index] = lit > 0 ? 1 : -1;
        }
    }
    return !values.empty();
}

// Compares a lowered copy, so "SAT" and "Satisfiable" both give sat. Since a name not in the list
// also gives unknown, a caller cannot tell a misspelt status from a real "unknown".
result_status get_result_status_by_name(const std::string& name) {
    std::string n = name;
    str_util::do_lower_case_string(n);
    if (n == "unknown") return result_status::unknown;
    if (n == "satisfiable" || n == "sat") return result_status::sat;
    if (n == "unsatisfiable" || n == "unsat") return result_status::unsat;
    if (n == "unsatisfiable_core" || n == "unsat_core") return result_status::unsat_core;
    if (n == "optimum_found" || n == "optimum") return result_status::optimum;
    if (n == "error") return result_status::error;
    if (n == "timeout") return result_status::timeout;
    if (n == "abort") return result_status::abort;
    return result_status::unknown;
}

} // namespace zt
