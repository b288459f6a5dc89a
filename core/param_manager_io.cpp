// Bulk exchange of parameter values: configuration file, name/value map, JSON, listing, snapshots.
#include "core/param_manager.h"

#include "core/c_locale.h"
#include "core/file_open.h"
#include "core/file_system.h"
#include "core/json_box.h"
#include "core/param_text.h"
#include "core/param_log.h"
#include "core/run_stop.h"
#include "core/text_forms.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace zt::store {

namespace {

// The leading # makes split_config_line class this line as quiet, so a saved file reads back
// without a warning for its header.
constexpr const char* c_config_header = "# configuration parameters\n";
constexpr const char* c_listing_rule =
    "----------------------------------------------------------------------------------------------------";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Outcomes of reading one line. Only setting fills both name and value; malformed and open_quote
// are both skipped with a warning and differ just in the reason it gives, while quiet is skipped
// silently.
enum class config_line { quiet, setting, malformed, open_quote };

// Classifies one configuration line (leading blanks already dropped) and splits a setting into name
// and value text: a quoted value keeps its quotes and escapes, which the parameter manager's value
// reader reads as on every other road (quoted strings share one escape with the writer, so every
// string reads back as written). Blank lines, comments and section lines are quiet: they set nothing
// and need no word.
config_line split_config_line(const std::string& line, std::string& name, std::string& value) {
    // Testing for emptiness first keeps line[0] valid. Comment signs count here only at the start
    // of the line; a # further on is handled where the value is cut.
    if (line.empty() || line[0] == '[' || line[0] == '#' || line.compare(0, 2, "//") == 0) return config_line::quiet;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return config_line::malformed;
    // The search cannot fail, since an equals sign was found above. The name ends at the first
    // blank or equals sign, so "a = 5" and "a=5" both give "a", and a line starting with the
    // equals sign gives an empty name, refused below.
    const std::size_t name_end = line.find_first_of(" \t=");
    name = line.substr(0, name_end);
    std::size_t value_begin = equals + 1;
    while (value_begin < line.size() && is_blank(line[value_begin])) ++value_begin;
    // An unquoted nothing, as in "a =", is malformed rather than an empty string; an empty string
    // has to be written as "".
    if (value_begin == line.size() || name.empty()) return config_line::malformed;
    if (line[value_begin] == '"') {
        // "" is the empty string
        const std::size_t close = find_closing_quote(line, value_begin);
        if (close == std::string::npos) return config_line::open_quote;
        // The slice includes both quote characters, as the value reader expects them. Text after
        // the closing quote is ignored, which lets a description follow a quoted value.
        value = line.substr(value_begin, close + 1 - value_begin);
        return config_line::setting;
    }
    // An unquoted value ends at the first blank or #, so "a = 5 # note" yields "5". With "a = #
    // note" the cut falls on the value's first character, the value comes out empty and the line
    // is malformed.
    const std::size_t value_end = line.find_first_of(" #\t\r\n", value_begin);
    value = line.substr(value_begin, value_end == std::string::npos ? std::string::npos : value_end - value_begin);
    return value.empty() ? config_line::malformed : config_line::setting;
}

// Six decimals as in the listing, unless that loses digits; then enough digits to read back equal.
// Both in the C form, whatever the process's locale.
std::string double_config_text(double value) {
    // For example 0.5 becomes "0.500000", which reads back equal and is kept. 0.0009765625 becomes
    // "0.000977", which does not, so it is rewritten with up to 17 significant digits as
    // "0.0009765625".
    std::string text = cform::to_string(value);
    const double back = cform::strtod(text.c_str(), nullptr);
    // NaN compares unequal even to itself, so without the isnan pair a NaN that reads back
    // correctly would still be sent to the longer form.
    if (back != value && !(std::isnan(back) && std::isnan(value))) {
        char buffer[40];
        cform::snprintf(buffer, sizeof(buffer), "%.17g", value);
        text = buffer;
    }
    return text;
}

// Gives null when there is no global root yet, or whatever the root holds as its file system; both
// callers test for null before using it. The pointer is borrowed, not owned.
fs::i_file_system* file_system_service() {
    global_root* root = global_root::instance();
    return root != nullptr ? root->file_system() : nullptr;
}

} // namespace

// The bare prefix "scip_" already passes, being exactly five characters. The comparison is
// case-sensitive.
bool param_manager::is_external_key(const std::string& key) { return key.size() >= 5 && key.compare(0, 5, "scip_") == 0; }

// The name is stored before parsing because parse_config_file and config_file_exist take the path
// from the member, not from an argument. It stays set even when the reading fails.
bool param_manager::init_config(const std::string& file_name) {
    config_file_name_ = file_name;
    return parse_config_file();
}

bool param_manager::config_file_exist() const {
    fs::i_file_system* files = file_system_service();
    return files != nullptr && files->access_to_file_or_dir(config_file_name_, fs::exist);
}

bool param_manager::parse_config_file() {
    fs::i_file_system* files = file_system_service();
    // Reset ahead of the early return, so a missing file does not leave the failure of an earlier
    // reading standing.
    config_read_failed_ = false;
    if (files == nullptr || !files->access_to_file_or_dir(config_file_name_, fs::exist)) return false;
    // Read as a model input is: a regular file by its size, a pipe (<(...), /dev/stdin, a FIFO) to
    // its end, without the lock (a pipe's writer may take a while, and may be a thread of this
    // process). A file that cannot be opened, or holds nothing, is skipped; one opened whose text
    // could not be read whole fails the run (config_read_failed): a pipe read given up, and a FIFO
    // whose wait for its writer or text was given up at its bound. A FIFO given up at its run's
    // stop request before any text came is skipped: the stopped run ends as stopped.
    std::shared_ptr<fs::i_file> file = files->open_read_file(config_file_name_);
    // errno is captured directly after the open, before later calls can overwrite it; it is read
    // again further down to tell a FIFO wait that was given up from other open failures.
    const int open_error = file == nullptr ? errno : 0;
    std::string text;
    fs::input_read read = file != nullptr && file->is_open() ? fs::read_input_text(*file, config_file_name_, text, true)
                                                             : fs::input_read::not_a_file;
    // Drops this function's hold on the file before the lock is taken; from here on only the text
    // in memory is used.
    file.reset();
    if (read == fs::input_read::not_a_file && open_error == EAGAIN && !run_stop_requested() &&
        fs::is_pipe(config_file_name_))
        read = fs::input_read::short_read;
    // Held to the end of the function. The mutex is not recursive, so nothing called below may
    // lock it again; the name lookup and the setters take no lock.
    std::lock_guard<std::mutex> guard(mutex_);
    if (read == fs::input_read::short_read) {
        config_read_failed_ = true;
        log_param(logs::level_type::error, "parse_config_file", __LINE__,
                  [&] { return ssb("Unable to read all bytes from file: <%s>", config_file_name_).c_str(); });
        return false;
    }
    // An empty file lands here too and counts as skipped: the result is false, but
    // config_read_failed stays false, so the run is not refused for it.
    if (read != fs::input_read::text || text.empty()) {
        log_param(logs::level_type::warning, "parse_config_file", __LINE__,
                  [&] { return ssb("Unable to open and read CFG file: <%s>", config_file_name_).c_str(); });
        return false;
    }
    // Cleared only once a text is in hand, so a failed reading leaves the previous names and
    // values in place. Parameters the new file does not mention keep their current values; nothing
    // is reset to defaults.
    last_config_params_.clear();
    // The text in its one reading: a byte-order mark in front is no part of the first name, NUL
    // padding ends it, and CR LF, LF and CR each end a line.
    text::normalize(text);
    std::size_t pos = 0;
    std::string line;
    std::string name;
    std::string value;
    // The number advances in the loop header, so blank, commented and skipped lines are counted
    // too and the warnings match the line numbers an editor shows.
    for (int number = 1; pos < text.size(); ++number) {
        // A last line without a newline makes find return npos, which min turns into the text
        // size. The position then becomes size + 1 and ends the loop.
        const std::size_t stop = std::min(text.find('\n', pos), text.size());
        std::size_t begin = pos;
        while (begin < stop && is_blank(text[begin])) ++begin;
        line.assign(text, begin, stop - begin);
        pos = stop + 1;
        // A NUL byte inside a line would cut its value short: the line is skipped, the rest read.
        if (line.find('\0') != std::string::npos) {
            log_param(logs::level_type::warning, "parse_config_file", __LINE__, [&] {
                return ssb("Line %d of CFG file <%s> holds a NUL byte (0x00); it is skipped: <%s>", number,
                           config_file_name_, text::visible_text(line))
                    .c_str();
            });
            continue;
        }
        const config_line kind = split_config_line(line, name, value);
        if (kind == config_line::quiet) continue;
        if (kind != config_line::setting) {
            const char* reason = kind == config_line::open_quote ? "has no closing quote" : "is not <name = value>";
            log_param(logs::level_type::warning, "parse_config_file", __LINE__, [&] {
                return ssb("Line %d of CFG file <%s> %s; it is skipped: <%s>", number, config_file_name_, reason,
                           text::visible_text(line))
                    .c_str();
            });
            continue;
        }
        bool quoted = false;
        // Two forms of the value are used from here: the unquoted text is what last_config_params_
        // records, while the parameter itself is set from the raw value, quotes included, because
        // set_value_from_string does its own reading.
        const std::string text = unquote_param_text(value, quoted);
        // External keys are only recorded for whoever asks for the last config parameters. They
        // are not looked up, so a name without a descriptor causes no warning here.
        if (is_external_key(name)) {
            last_config_params_.insert_or_assign(name, text);
            continue;
        }
        const param id = get_inverse_param(name);
        // Id 0 is the fallback, so it marks an unknown name. Only accepted settings are recorded.
        // When a name occurs twice the later accepted line wins, and a refused second line leaves
        // the first one's value and record in place.
        if (id != 0 && set_value_from_string(id, value)) last_config_params_.insert_or_assign(name, text);
    }
    // Means that a file was read, not that it set anything: a file made up of comments also gets
    // here and returns true.
    filled_data_ = true;
    return true;
}

// Adds to last_config_params_ without clearing it, so values applied after a configuration file
// replace same-named entries and leave the rest. Unknown names and refused values are passed over
// and do not stop the loop.
int param_manager::set_values_from_str_map(const std::map<std::string, std::string>& values) {
    int count = 0;
    for (const auto& [name, value] : values) {
        const param id = get_inverse_param(name);
        if (id == 0 || !set_value_from_string(id, value)) continue;
        ++count;
        last_config_params_.insert_or_assign(name, value);
    }
    return count;
}

int param_manager::set_values_from_json(const std::string& json_text, int* refused) {
    std::lock_guard<std::mutex> guard(mutex_);
    // Zeroed before any return, so the caller's variable is defined even when the text does not
    // parse. The count covers members only: an unparsable text gives 0 set and 0 refused.
    if (refused != nullptr) *refused = 0;
    const json_box box(json_text);
    if (box.get_json_text().empty()) {
        log_param(logs::level_type::error, "set_values_from_json", __LINE__, [&] {
            return ssb("JSON format parsing error: json box error in <set values from json>. (Message size = %d)",
                       int(json_text.size())).c_str();
        });
        return 0;
    }
    std::vector<std::string> keys;
    if (!box.get_key_list(keys)) return 0;
    int count = 0;
    for (const std::string& key : keys) {
        // The descriptor table is searched by name directly, one pass per key, which yields the id
        // and the descriptor together for the checks below.
        auto entry = params_.begin();
        while (entry != params_.end() && entry->second.name != key) ++entry;
        if (entry == params_.end()) {
            log_param(logs::level_type::warning, "set_values_from_json", __LINE__,
                      [&] { return ssb("Unregistered parameter: %s", key).c_str(); });
            if (refused != nullptr) ++*refused;
            continue;
        }
        const param id = entry->first;
        const param_desc& desc = entry->second;
        // Outside input: read-only parameters are refused here exactly as on the text path.
        if (desc.read_only) {
            log_param(logs::level_type::warning, "set_values_from_json", __LINE__,
                      [&] { return ssb("Parameter <%s>(%d) has read_only mode.", desc.name, id).c_str(); });
            if (refused != nullptr) ++*refused;
            continue;
        }
        bool set = false;
        std::string text;
        if (box.is_string(key) && box.get_string(key, text, false)) {
            // A string is a value text, read as on every other road.
            set = set_value_from_string(id, text);
        } else {
            // Members that are not strings must fit the parameter's own type. The typed read
            // stands left of &&, so a failed read never reaches the setter and the old value is
            // kept. The setters get false for the read-only check because it was made above.
            switch (desc.type) {
            case value_type::vt_int: {
                std::int64_t v = 0;
                set = box.get_int64(key, v, false) && set_int64_internal(id, v, false);
                break;
            }
            case value_type::vt_bool: {
                bool v = false;
                set = box.get_bool(key, v, false) && set_bool_internal(id, v, false);
                break;
            }
            case value_type::vt_string:
                set = box.get_string(key, text, false) && set_string_internal(id, text, false);
                break;
            case value_type::vt_double: {
                double v = 0.0;
                set = box.get_number(key, v, false) && set_double_internal(id, v, false);
                break;
            }
            }
        }
        // Each key ends in exactly one of the two counts. With five keys, one unknown, one
        // read-only and three accepted, the result is 3 and refused is 2. A number clamped to its
        // bounds counts as set.
        if (set) {
            ++count;
        } else if (refused != nullptr) {
            ++*refused;
        }
    }
    return count;
}

bool param_manager::save_values_in_json(std::string& out, bool with_description, const std::set<param>& ids,
                                        bool all) {
    std::lock_guard<std::mutex> guard(mutex_);
    json_box box;
    for (const auto& [id, desc] : params_) {
        // The fallback entry is never written, even with all set. When all is true the id set is
        // ignored, which is why save_all_values_in_json can pass an empty one.
        if (id == 0 || (!all && ids.count(id) == 0)) continue;
        switch (desc.type) {
        case value_type::vt_int: box.set_int64(desc.name, get_int64(id)); break;
        case value_type::vt_bool: box.set_bool(desc.name, get_bool(id)); break;
        case value_type::vt_string: box.set_string(desc.name, get_string(id)); break;
        case value_type::vt_double: box.set_double(desc.name, get_double(id)); break;
        }
        // The description goes in as a sibling member, "x_desc" beside "x". If such a text is
        // given to set_values_from_json, these members count as refused unless a parameter really
        // has that name.
        if (with_description) box.set_string(desc.name + "_desc", desc.description);
    }
    box.get_dump(out);
    return !out.empty();
}

bool param_manager::save_all_values_in_json(std::string& out, bool with_description) {
    // Takes no lock itself: save_values_in_json locks the same non-recursive mutex, and locking
    // twice on one thread would hang.
    return save_values_in_json(out, with_description, {}, true);
}

// Appends to out without clearing it, which save_config_file relies on to keep its header in
// front. The result tells whether any line was added, not whether out is non-empty.
bool param_manager::save_values_in_config_str(std::string& out, const std::set<param>& ids, bool all,
                                              bool with_description) {
    std::lock_guard<std::mutex> guard(mutex_);
    bool appended = false;
    for (const auto& [id, desc] : params_) {
        if (id == 0 || (!all && ids.count(id) == 0)) continue;
        out += desc.name;
        out += " = ";
        switch (desc.type) {
        case value_type::vt_int: out += std::to_string(get_int64(id)); break;
        case value_type::vt_bool: out += get_bool(id) ? zt::value::c_true : zt::value::c_false; break;
        case value_type::vt_string: append_quoted_param_text(out, get_string(id)); break;
        case value_type::vt_double: out += double_config_text(get_double(id)); break;
        default:
            log_param(logs::level_type::warning, "save_values_in_config_str", __LINE__, [&k = id, &d = desc] {
                return ssb("Unable to get value for unregistered parameter <%s>(%d)", d.name, k).c_str();
            });
        }
        if (with_description) {
            // The tab before the # ends an unquoted value for the reader, so "x = 5", a tab and "#
            // text" read back as 5.
            out += "\t# ";
            out += desc.description;
        }
        out += '\n';
        appended = true;
    }
    return appended;
}

bool param_manager::save_config_file(const std::string& path, bool with_description, const std::set<param>& ids,
                                     bool all) {
    std::string text = c_config_header;
    const std::size_t header_size = text.size();
    // The whole text is built before the file is opened, so a selection that matches no parameter
    // leaves an existing file untouched.
    if (!save_values_in_config_str(text, ids, all, with_description)) {
        log_param(logs::level_type::warning, "save_config_file", __LINE__, [&] {
            return ssb("Value map for Config string is empty. Filtered parameter count = <%d>", int(ids.size())).c_str();
        });
        return false;
    }
    const fs::write_result written = fs::write_whole_file(path, [&](fs::i_file& file) {
        if (file.write_buf(text.data(), text.size()) == text.size()) return true;
        log_param(logs::level_type::error, "save_config_file", __LINE__,
                  [&] { return ssb("Cannot write parameters in config file: <%s>", path).c_str(); });
        return false;
    });
    if (written == fs::write_result::open_failed) {
        log_param(logs::level_type::warning, "save_config_file", __LINE__,
                  [&] { return ssb("Cannot open for writing config file: <%s>", path).c_str(); });
        return false;
    }
    if (written != fs::write_result::written) return false;
    int lines = 0;
    // Counting starts behind the header, so its own line is not reported as a parameter.
    for (std::size_t i = header_size; i < text.size(); ++i) lines += text[i] == '\n' ? 1 : 0;
    log_param(logs::level_type::info, "save_config_file", __LINE__, [&] {
        return ssb("Parameter values (count = %d) have been successfully written to config file: <%s>", lines, path)
            .c_str();
    });
    return true;
}

void param_manager::print_one_value(param id, const param_desc& desc, static_string_t<2042>& line,
                                    bool with_description) const {
    line.clear();
    // The padding keeps later columns roughly level when descriptions follow; a changed value
    // replaces it with its default, so a default of 10 and a value of 25 show "(10)*".
    std::string mark = with_description ? "        " : "";
    bool changed = false;
    switch (desc.type) {
    // Defaults are stored as text, so they are converted before comparing: a double default
    // written "0.50" does not mark the value 0.5 as changed. A string parameter with an empty
    // default is never marked.
    case value_type::vt_int: changed = get_int64(id) != read_int_text(desc.default_value); break;
    case value_type::vt_bool: changed = get_bool(id) != read_bool_text(desc.default_value); break;
    case value_type::vt_double: changed = !(get_double(id) == read_double_text(desc.default_value)); break;
    case value_type::vt_string: changed = get_string(id) != desc.default_value && !desc.default_value.empty(); break;
    }
    if (changed) mark = ssb("(%s)%s", desc.default_value, "*").c_str();
    switch (desc.type) {
    case value_type::vt_int:
        line.set(ssb("[%4d] %-32s = %-10zd %s   [%s, %s]", int(id), desc.name, get_int64(id), mark, desc.min_value,
                     desc.max_value), UINT32_MAX);
        break;
    case value_type::vt_double:
        line.set(ssb("[%4d] %-32s = %-10g %s   [%s, %s]", int(id), desc.name, get_double(id), mark, desc.min_value,
                     desc.max_value), UINT32_MAX);
        break;
    case value_type::vt_bool:
        line.set(ssb("[%4d] %-32s = %-10s %s", int(id), desc.name,
                     get_bool(id) ? zt::value::c_true : zt::value::c_false, mark), UINT32_MAX);
        break;
    case value_type::vt_string:
        line.set(ssb("[%4d] %-32s = %-10s %s", int(id), desc.name, get_string(id), mark), UINT32_MAX);
        break;
    }
    if (with_description) {
        line.append("\t# ");
        line.append(desc.description);
    }
}

void param_manager::print_values(bool with_description) const {
    std::lock_guard<std::mutex> guard(mutex_);
    log_param(logs::level_type::info, "print_values", __LINE__,
              [&] { return ssb("Parameter values (count = %d):", int(params_.size())).c_str(); });
    log_param(logs::level_type::info, "print_values", __LINE__, [] {
        return ssb("[index] <name>                          = <value>    (default_value)*=<changed> [min, max]", "")
            .c_str();
    });
    log_param(logs::level_type::info, "print_values", __LINE__, [] { return ssb("%s", c_listing_rule).c_str(); });
    static_string_t<2042> line;
    for (const auto& [id, desc] : params_) {
        if (id == 0) continue;
        print_one_value(id, desc, line, with_description);
        log_param(logs::level_type::info, "print_values", __LINE__, [&] { return ssb("%s", line).c_str(); });
    }
    log_param(logs::level_type::info, "print_values", __LINE__, [] { return ssb("%s", c_listing_rule).c_str(); });
    // Called with the lock still held, so print_statistics must go on taking none.
    print_statistics();
}

void param_manager::print_value(param id) const {
    const param_desc& desc = get_param_desc(id);
    // An unknown id gets the fallback descriptor, recognised here by its name; nothing is listed
    // for it or for id 0 itself.
    if (desc.name == fallback_name) return;
    static_string_t<2042> line;
    print_one_value(id, desc, line, false);
    log_param(logs::level_type::info, "print_value", __LINE__, [&] { return ssb("%s", line).c_str(); });
}

void param_manager::print_statistics() const {
    log_param(logs::level_type::notice, "print_statistics", __LINE__, [&] {
        return ssb("Statistics of Parameter Manager values (amount): key params:[%d], string values:<%d>, int "
                   "values:<%d>, bool values:<%d>, double values:<%d>. Last raw params:<%d>",
                   int(params_.size()), int(store_.string_values.size()), int(store_.int64_values.size()),
                   int(store_.bool_values.size()), int(store_.double_values.size()),
                   int(last_config_params_.size())).c_str();
    });
}

std::shared_ptr<param_store> param_manager::clone_store(std::function<bool(param)> filter) const {
    auto snapshot = std::make_shared<param_store>();
    // Reads the live store without a lock, so it has to run on the thread that writes the values,
    // before workers start using the copy. The copy's result is ignored: a snapshot with no
    // entries is still returned, never null.
    snapshot->copy_data_from(store_, std::move(filter));
    return snapshot;
}

} // namespace zt::store
