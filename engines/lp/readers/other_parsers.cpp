/*
 * The read and the save of mpsc_parser both log one error line and return false, without opening
 * the named file or changing storage_, so a caller handles them like any other failed operation.
 */
#include "engines/lp/readers/other_parsers.h"

#include "core/static_string.h"

namespace zt::keld {

namespace {

bool not_available(const std::string& format, const char* function) {
    log_keld(zt::logs::level_type::error, function, __LINE__,
             [&] { return zt::ssb("%s format is not available in this build.", format).c_str(); });
    return false;
}

} // namespace

mpsc_parser::mpsc_parser() {
    format_name_ = "MPSC";
}
bool mpsc_parser::parse_file_data(const std::string&) {
    return not_available(format_name_, "parse_file_data");
}
bool mpsc_parser::save_data_to_file(const std::string&) {
    return not_available(format_name_, "save_data_to_file");
}

} // namespace zt::keld
