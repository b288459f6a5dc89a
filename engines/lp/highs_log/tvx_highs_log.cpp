// Log routing for the C++ parts of HiGHS: the text goes to the installed sink.
#include "tvx_highs_log.h"

#include <atomic>

namespace linhg {

namespace {
std::atomic<highs_log_sink> g_sink{nullptr};
// The calling thread's read_log_gate: -1 none, 0 info and warning lines dropped, 1 passed.
thread_local int t_gate = -1;
bool gate_passes() { return t_gate != 0; }
// The calling thread's log_places_scope.
thread_local highs_log_places t_places;
}

read_log_gate::read_log_gate(bool shown) : previous_(t_gate) { t_gate = shown ? 1 : 0; }

read_log_gate::~read_log_gate() { t_gate = previous_; }

log_places_scope::log_places_scope(bool console, std::FILE* file) : previous_(t_places) {
    t_places = {console, file};
}

log_places_scope::~log_places_scope() { t_places = previous_; }

highs_log_places current_log_places() { return t_places; }

void set_highs_log_sink(highs_log_sink sink) { g_sink.store(sink, std::memory_order_release); }

void forward_highs_log(int level, const char* function, int line, const char* text) {
    if (highs_log_sink sink = g_sink.load(std::memory_order_acquire)) sink(level, function, line, text);
}

} // namespace linhg

void log_e(const std::string& text) { linhg::forward_highs_log(3, "log_e", 21, text.c_str()); }

void log_w(const std::string& text) {
    if (linhg::gate_passes()) linhg::forward_highs_log(4, "log_w", 27, text.c_str());
}

void log_i(const std::string& text) {
    if (linhg::gate_passes()) linhg::forward_highs_log(6, "log_i", 33, text.c_str());
}

void log_d(const std::string&) {}
