/*
 * Passes the recognizers' messages to the system log; log_error_listener formats a syntax error
 * and hands it to log_e.
 */
#include "encoder/parser/antlr4-log.h"

#include "core/log_manager.h"
#include "core/static_string.h"

namespace antlr4 {

void log_e(const std::string& text) {
    zt::logs::print_log(zt::logs::error, zt::logs::antl, 0, "log_e", __LINE__,
                        [&] { return zt::ssb("%s", text).c_str(); });
}

void log_i(const std::string& text) {
    zt::logs::print_log(zt::logs::info, zt::logs::antl, 0, "log_i", __LINE__,
                        [&] { return zt::ssb("%s", text).c_str(); });
}

} // namespace antlr4

namespace antlr_pp {

void log_error_listener::syntaxError(antlr4::Recognizer*, antlr4::Token*, size_t line, size_t position,
                                     const std::string& message, std::exception_ptr) {
    ++count_;
    antlr4::log_e(zt::ssb("[line %d, pos %d] msg: %s", static_cast<int>(line), static_cast<int>(position), message)
                      .c_str());
}

} // namespace antlr_pp
