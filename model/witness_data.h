#pragma once
// Answer record of a SAT or MaxSAT engine: status, variable count, optimum and one signed DIMACS
// literal per variable, with the answer lines ("variable count", "s", "v") and the ".wd" witness
// file written beside the log file. Held by std::shared_ptr; one thread at a time, no locks.
#include <cstdint>
#include <functional>
#include <string>

#include "core/result_status.h"
#include "core/zt_vector.h"

namespace zt::wit {

class witness_data {
public:
    using line_sink = std::function<void(const char*)>;

    witness_data() = default;

    // Every field back to its construction value, the three flags and the status included.
    void reset_data();

    bool get_log_output() const noexcept { return log_output_; }
    void set_log_output(bool on) noexcept { log_output_ = on; }
    bool get_file_output() const noexcept { return file_output_; }
    void set_file_output(bool on) noexcept { file_output_ = on; }
    bool get_binary_format() const noexcept { return binary_format_; }
    void set_binary_format(bool on) noexcept { binary_format_ = on; }
    zt::result_status get_res_status() const noexcept { return res_status_; }
    void set_res_status(zt::result_status status) noexcept { res_status_ = status; }

    uint64_t get_variable_count() const noexcept { return variable_count; }
    int64_t get_optimum_value() const noexcept { return optimum_value; }
    // The whole witness; a false tail (set_false_tail) is written into it on the first call.
    const zt::zt_vector<int>& get_witness() const;
    const std::string& get_input_file_name() const noexcept { return input_file_name; }
    const std::string& get_algorithm_name() const noexcept { return algorithm_name; }

    // Appends one literal; the variable count is left as it is.
    void add_witness_item(int literal) { witness.push_back(literal); }
    // Sets the variable count to `count`; the variables after the stored entries (ones no clause
    // mentions) are false and take memory only once the whole witness is asked for.
    void set_false_tail(uint64_t count) noexcept {
        variable_count = count;
        false_tail_ = true;
    }
    // Entry i as stored, or the false literal of a variable in the false tail.
    int item(uint64_t i) const noexcept {
        return i < witness.size() ? witness[i] : -static_cast<int>(i + 1);
    }
    bool is_empty() const noexcept { return variable_count == 0 || (witness.empty() && !false_tail_); }
    // At least one entry and entry i is +-(i+1) for every i.
    bool check_witness() const noexcept;

    // An answer (status sat or optimum) over zero variables: its model is empty, and its "v" text
    // is the prefix alone ("0" after it in decimal form).
    bool empty_model() const noexcept;
    // Appends the first min(variable count, entries) literals as "v" text (lines of 100 items) to
    // out; each finished line also goes to sink when the log output flag is set. False when there
    // is nothing to write (out unchanged): no entries, unless the model is empty.
    bool witness_to_string(std::string& out, const line_sink& sink, const std::string& prefix,
                           bool split_lines) const;
    // Answer lines through sink and the witness file, as the flags ask (nothing for zero variables
    // unless the model is empty); true exactly when a witness file was opened for writing. The
    // file's name and header hold the optimum value as an optimum ("@optim=", "c optimum") only
    // with the status optimum; otherwise the value is the cost of the model found, a bound
    // ("c bound"). A witness file asked for and not written (no log file to name it after, a file
    // that cannot be written) gets its warning, then the error line "Witness file <…> was not
    // written: the run ends with 101." (103 in a run asked to stop, which ends as stopped), and is
    // noted for take_file_unwritten.
    bool print(const line_sink& sink) const;
    // Whether a witness file was asked for and not written since the last call (reset_data keeps
    // the note, so an engine that prints more than once in a run sees every failure); the engine's
    // run then ends with 101.
    bool take_file_unwritten() const noexcept {
        const bool unwritten = file_unwritten_;
        file_unwritten_ = false;
        return unwritten;
    }

    // Written directly by the engines after a solve.
    uint64_t variable_count = 0;
    int64_t optimum_value = -1;  // -1: no optimum
    mutable zt::zt_vector<int> witness;  // entry i: i+1 true, -(i+1) false, 0 no value
    std::string input_file_name;
    std::string algorithm_name;

private:
    // Name of the witness file for a log file name (without ".log"): the input's last path
    // component only, so the file always lies beside the log file.
    std::string make_file_name(const std::string& log_file_name) const;
    // Whether the optimum value is a proved optimum.
    bool proved_optimum() const noexcept;
    // The error line of a witness file not written (an empty name: none could be made), noted for
    // take_file_unwritten.
    void note_file_unwritten(const std::string& file_name) const;

    bool log_output_ = false;
    bool file_output_ = false;
    bool binary_format_ = false;
    mutable bool false_tail_ = false;
    mutable bool file_unwritten_ = false;
    zt::result_status res_status_ = zt::result_status::unknown;
};

} // namespace zt::wit
