#include "model/witness_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/file_system.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "model/model_log.h"

namespace zt::wit {

using zt::logs::level_type;
using zt::model_detail::log_core;

namespace {

constexpr uint32_t c_items_per_line = 100;

uint32_t decimal_digits(uint64_t n) {
    uint32_t digits = 1;
    while (n >= 10) {
        n /= 10;
        ++digits;
    }
    return digits;
}

// Control characters become '_' so that a name never breaks a header line or a file name.
std::string replace_control_chars(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) c = '_';
    }
    return out;
}

// The last path component of an input name; "." and ".." are refused (empty), so the composed
// witness file name never leaves the log file's folder.
std::string safe_input_component(const std::string& input) {
    const size_t slash = input.find_last_of("/\\");
    std::string last = slash == std::string::npos ? input : input.substr(slash + 1);
    if (last == "." || last == "..") last.clear();
    return replace_control_chars(last);
}

std::string current_log_file_name() {
    zt::global_root* root = zt::global_root::s_instance;
    zt::logs::i_log_manager* log = root != nullptr ? root->log_manager() : nullptr;
    return log != nullptr ? log->get_log_file_name() : std::string();
}

} // namespace

void witness_data::reset_data() {
    log_output_ = false;
    file_output_ = false;
    binary_format_ = false;
    res_status_ = zt::result_status::unknown;
    variable_count = 0;
    optimum_value = -1;
    witness.clear();
    false_tail_ = false;
    input_file_name.clear();
    algorithm_name.clear();
}

const zt::zt_vector<int>& witness_data::get_witness() const {
    if (false_tail_) {
        witness.reserve(variable_count);
        for (uint64_t i = witness.size(); i < variable_count; ++i) witness.push_back(-static_cast<int>(i + 1));
        false_tail_ = false;
    }
    return witness;
}

bool witness_data::check_witness() const noexcept {
    if (witness.empty() && !(false_tail_ && variable_count > 0)) return false;
    for (size_t i = 0; i < witness.size(); ++i) {
        if (static_cast<uint64_t>(std::llabs(static_cast<long long>(witness[i]))) != i + 1) return false;
    }
    return true;
}

bool witness_data::empty_model() const noexcept {
    return variable_count == 0 &&
           (res_status_ == zt::result_status::sat || res_status_ == zt::result_status::optimum);
}

bool witness_data::witness_to_string(std::string& out, const line_sink& sink, const std::string& prefix,
                                     bool split_lines) const {
    const uint64_t n = false_tail_ ? variable_count : std::min<uint64_t>(variable_count, witness.size());
    if (n == 0 && !empty_model()) return false;
    const bool to_sink = log_output_ && sink;
    const uint32_t digits = binary_format_ ? 1 : decimal_digits(n) + 1;
    out.reserve(out.size() + (binary_format_ ? n + 1 : n * digits));
    std::string line = prefix;
    line.reserve(prefix.size() + 103 * digits);
    char number[16];
    uint32_t items = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const int v = item(i);
        if (v != 0) {
            if (binary_format_) {
                line.push_back(v > 0 ? '1' : '0');
            } else {
                const int len = std::snprintf(number, sizeof(number), "%d ", v);
                line.append(number, static_cast<size_t>(len));
            }
            ++items;
        } else {
            log_core(level_type::warning, "witness_to_string", __LINE__, [&] {
                return zt::ssb("Variable value [index = %zd] is zero!", static_cast<int64_t>(i)).c_str();
            });
            if (binary_format_) line.push_back('*');
        }
        if (items == c_items_per_line) {
            if (to_sink) sink(line.c_str());
            out += line;
            if (split_lines) {
                out += "\n";
                line = prefix;
            } else {
                line.clear();
            }
            items = 0;
        }
    }
    // A binary model of a multiple of 100 values ends with its last full line (no line break after
    // it, as after any last line: the writer of a file ends it); the empty model keeps its one line
    // without values, and the decimal form its closing 0.
    if (binary_format_ && n > 0 && (line.empty() || line == prefix)) {
        if (split_lines) out.pop_back();
        return true;
    }
    if (!binary_format_) line += "0";
    if (to_sink) sink(line.c_str());
    out += line;
    return true;
}

bool witness_data::proved_optimum() const noexcept {
    return optimum_value != -1 && res_status_ == zt::result_status::optimum;
}

std::string witness_data::make_file_name(const std::string& log_file_name) const {
    std::string name = log_file_name + "_(" + safe_input_component(algorithm_name) + ")_" +
                       safe_input_component(input_file_name);
    if (proved_optimum()) name += "@optim=" + std::to_string(optimum_value);
    return name + ".wd";
}

void witness_data::note_file_unwritten(const std::string& file_name) const {
    file_unwritten_ = true;
    log_core(level_type::error, "print", __LINE__, [&] {
        const int status = static_cast<int>(zt::unwritten_file_status());
        if (file_name.empty())
            return zt::ssb("{%s} Witness file was not written: the run ends with %d.", algorithm_name, status).c_str();
        return zt::ssb("{%s} Witness file <%s> was not written: the run ends with %d.", algorithm_name, file_name,
                       status)
            .c_str();
    });
}

bool witness_data::print(const line_sink& sink) const {
    const auto send = [&](const char* line) {
        if (sink) sink(line);
    };
    const char* status = zt::result_status_to_string(res_status_);
    bool want_file = file_output_;
    // Without variables only an answer is printed: its model is empty.
    const bool nothing = variable_count == 0 && !empty_model();
    if (log_output_) {
        if (nothing) return false;
        send(zt::ssb("variable count = %zd", static_cast<int64_t>(variable_count)).c_str());
        send(zt::ssb("s %s", status).c_str());
    } else if (!file_output_ || nothing) {
        return false;
    }

    std::string file_name;
    if (want_file) {
        const std::string log_name = current_log_file_name();
        if (log_name.empty()) {
            log_core(level_type::warning, "print", __LINE__, [] {
                return zt::ssb("%s", "Log file name is empty! Unable to create file name for witness.").c_str();
            });
            note_file_unwritten(std::string());
        } else {
            file_name = make_file_name(log_name);
        }
    }

    std::string text;
    const bool produced = witness_to_string(text, sink, "v ", true);
    if (file_name.empty()) return false;
    // The file's last line ends as every other does, so a text that follows it (a pipe's next
    // writer, a file appended) starts a line of its own.
    if (produced && !text.empty()) text.push_back('\n');
    // Only a proved optimum is named one; the cost of a model found by a run stopped or cut short
    // is a bound.
    const std::string optimum = optimum_value == -1 ? std::string()
                                : proved_optimum()  ? std::string(zt::ssb("\nc optimum %zd", optimum_value).c_str())
                                                    : std::string(zt::ssb("\nc bound %zd", optimum_value).c_str());
    const std::string header = zt::ssb("c name %s %s\nc vars %zd\ns %s\n", replace_control_chars(input_file_name), optimum,
                                       static_cast<int64_t>(variable_count), status)
                                   .c_str();
    // Written whole under a temporary name and renamed, so a failed write leaves no partial file.
    const zt::fs::write_result written = zt::fs::write_whole_file(file_name, [&](zt::fs::i_file& file) {
        if (file.write_buf(header.data(), header.size()) != header.size()) {
            log_core(level_type::warning, "print", __LINE__, [&] {
                return zt::ssb("{%s} Writing header of witness to file <%s> failed.", algorithm_name, file_name).c_str();
            });
            return false;
        }
        if (produced && !text.empty() && file.write_buf(text.data(), text.size()) != text.size()) {
            log_core(level_type::warning, "print", __LINE__, [&] {
                return zt::ssb("{%s} Writing witness to file <%s> failed.", algorithm_name, file_name).c_str();
            });
            return false;
        }
        return true;
    });
    if (written != zt::fs::write_result::written) {
        if (written == zt::fs::write_result::open_failed) {
            log_core(level_type::warning, "print", __LINE__, [&] {
                return zt::ssb("{%s} Failed to open witness file <%s> for writing", algorithm_name, file_name).c_str();
            });
        }
        note_file_unwritten(file_name);
        return false;
    }
    if (produced) {
        send(zt::ssb("Witness file successfully saved %s: <%s>",
                     binary_format_ ? "in binary format[0101]" : "as indices(-1 2 -3 4)", file_name)
                 .c_str());
    }
    return true;
}

} // namespace zt::wit
