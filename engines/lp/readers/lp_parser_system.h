#pragma once
// The reader registry: one reader per format, chosen by the file name's extension; keeps the
// storage the last read produced. Used by one engine on its thread; takes no locks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engines/lp/readers/lp_parser_base.h"

namespace zt::keld {

enum class parser_type : uint8_t { mtx = 0, mps = 1, mpsc = 2, lp = 3, ztlp = 4, type_5 = 5, type_6 = 6 };

// "mtx", "mps", "mpsc", "lp", "ztlp"; "(unknown_LP_parser)" for every other value.
const char* get_parser_extension(parser_type type);

class lp_parser_system {
public:
    lp_parser_system() = default;
    lp_parser_system(const lp_parser_system&) = delete;
    lp_parser_system& operator=(const lp_parser_system&) = delete;
    ~lp_parser_system();

    // Creates the five readers (again on a second call).
    bool init();
    bool create_parser(parser_type type);
    // Reads a model file into a new storage that becomes the current storage, also on failure
    // when the reader produced one. True when the read passed and the model has a column (rows,
    // cells and objective coefficients may be absent).
    // `text`: the file's text, read already (a pipe read once), instead of a read of the file.
    bool load_file_data(const std::string& file_name, const std::string* text = nullptr);
    // Writes the current storage; the extension of a non-empty name wins over type.
    bool save_to_file(const std::string& file_name, parser_type type);
    std::shared_ptr<zt::lp::lp_storage> get_lp_storage() const { return storage_; }
    // What refused the last read first, "line N: what" ("" when the read passed or its reader
    // named nothing).
    const std::string& last_fault() const noexcept { return last_fault_; }

private:
    std::map<parser_type, std::shared_ptr<lp_parser_base>> parsers_;
    std::shared_ptr<zt::lp::lp_storage> storage_;
    std::string last_fault_;
    bool saving_statistics_ = false;
};

} // namespace zt::keld
