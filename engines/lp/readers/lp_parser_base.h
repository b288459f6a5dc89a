#pragma once
// Common frame of the model file readers and writers: the storage being filled or written, the
// whole text of the file being read, the position bookkeeping printed in parse messages, the
// format's name and comment character. One object per format, owned by the reader registry and
// used by one thread at a time. Failures are false results with a log line (module keld).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/dispatcher.h"
#include "core/log_manager.h"
#include "engines/lp/keld/keld_log.h"
#include "model/lp_storage.h"

namespace zt::keld {

// A model name made safe to become part of an output file name: only its last path component
// ('/' and '\\' separate), no control characters; empty, "." and ".." become "model".
std::string model_name_for_path(const std::string& model_name);

class lp_parser_base {
public:
    lp_parser_base() = default;
    lp_parser_base(const lp_parser_base&) = delete;
    lp_parser_base& operator=(const lp_parser_base&) = delete;
    virtual ~lp_parser_base();

    // Reads the file into a new storage held in the storage member; true when the model is usable.
    virtual bool parse_file_data(const std::string& path) = 0;
    // Writes the storage member to a file whose name derives from path.
    virtual bool save_data_to_file(const std::string& path) = 0;

    // Whole file into a fresh storage (file and model name set); false with a warning, or with
    // an error line naming the line when a NUL byte stands before the end of the text.
    bool load_data(const std::string& path);
    // path -> path + "_(" + model + ")_out." + extension; refuses an empty storage or path.
    bool basic_saving_to_file(std::string& path, const char* extension) const;
    // Statistics after a read.
    bool final_check() const;
    // Next number token at or after pos (see the .cpp for the accepted forms); false when the line
    // holds no further token or the next one starts with the comment character.
    bool parse_double(double& value, const std::string& line, uint64_t& pos, bool& bad) const;

    const std::string& get_format_name() const noexcept { return format_name_; }
    char get_comment_char() const noexcept { return comment_char_; }
    std::shared_ptr<zt::lp::lp_storage> get_storage() const { return storage_; }
    void set_storage(std::shared_ptr<zt::lp::lp_storage> storage) { storage_ = std::move(storage); }
    void reset_storage() { storage_.reset(); }
    const std::string& get_file_text() const noexcept { return file_text_; }
    uint64_t get_line_start() const noexcept { return line_start_; }

protected:
    // "{Line number <..>; pos in line <..>; file global pos <..>; line data "..."; err desc <..> }"
    std::string parse_report() const;
    void reset_position();
    void release_file_text();
    static const char* duration_text(const zt::events::timer& t);

    std::string format_name_ = "_";
    std::string file_text_;
    char comment_char_ = '#';
    bool verbose_ = false;
    uint64_t line_start_ = 0;
    uint64_t line_pos_ = 0;
    int32_t line_number_ = 0;
    std::string current_line_;
    std::string error_description_;
    std::shared_ptr<zt::lp::lp_storage> storage_;
    // NaN tokens met by parse_double since the last reset_position.
    mutable uint64_t nan_count_ = 0;
};

} // namespace zt::keld
