#pragma once
// Log lines of the KELD engine, its front and its dual simplex (module keld, verbosity 0), and the
// short number text of their messages.
#include <functional>

#include "core/log_manager.h"
#include "core/static_string.h"

namespace zt::keld {

// The module whose tag the lines of the LP parts that several engines run (the model readers, the
// parallel MIP and the dual simplex it solves with) carry on this thread: keld, unless the engine
// that runs them (vevo) holds an engine_tag meanwhile. The parallel MIP's threads take the tag of
// the thread that creates them.
inline thread_local zt::logs::module_type t_engine_module = zt::logs::module_type::keld;

// While it lives, the lines logged through log_keld and log_pmip on this thread carry the tag of the
// engine given; the tag before it is restored at its end.
class engine_tag {
public:
    explicit engine_tag(zt::logs::module_type engine) noexcept : before_(t_engine_module) { t_engine_module = engine; }
    ~engine_tag() { t_engine_module = before_; }
    engine_tag(const engine_tag&) = delete;
    engine_tag& operator=(const engine_tag&) = delete;

private:
    zt::logs::module_type before_;
};

inline void log_keld(zt::logs::level_type level, const char* function, int line,
                     const std::function<const char*()>& text) {
    zt::logs::print_log(level, t_engine_module, 0, function, line, text);
}

// "+inf", "-inf"; a value without fractional part as a whole number ("%zd"); otherwise "%g".
// At most 27 characters.
zt::static_string_t<27> keld_number_text(double value);

} // namespace zt::keld
