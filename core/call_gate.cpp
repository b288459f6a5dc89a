#include "core/call_gate.h"

#include <pthread.h>

namespace zt {

namespace {

// The names registered so far, by number; number 0 stands for a name beyond the table's room.
constexpr uint32_t c_name_room = 4096;
std::atomic<const char*> s_names[c_name_room];
std::atomic<uint32_t> s_name_count{1};

// Every thread that enters a gate gets a token of its own (never 0). A forked child goes on
// counting where its parent was, so its new threads never take a token of the parent's threads.
std::atomic<uint32_t> s_next_token{1};
thread_local uint32_t t_token = 0;

uint32_t this_thread_token() noexcept {
    while (t_token == 0) t_token = s_next_token.fetch_add(1, std::memory_order_relaxed);
    return t_token;
}

// The forks this process descends from: a call of an earlier generation is a parent's call.
std::atomic<uint16_t> s_generation{0};

void count_fork_in_child() {
    s_generation.fetch_add(1, std::memory_order_relaxed);
}

// Installed when the library is loaded, before any thread of it exists.
const bool s_fork_handler = pthread_atfork(nullptr, nullptr, &count_fork_in_child) == 0;

thread_local const call_gate* t_serving = nullptr;

constexpr uint64_t word(uint16_t generation, uint32_t token, uint16_t name) {
    return (static_cast<uint64_t>(generation) << 48) | (static_cast<uint64_t>(token) << 16) | name;
}
constexpr uint16_t generation_of(uint64_t w) {
    return static_cast<uint16_t>(w >> 48);
}
constexpr uint32_t token_of(uint64_t w) {
    return static_cast<uint32_t>(w >> 16);
}
const char* name_of(uint64_t w) {
    const char* text = s_names[w & 0xFFFFu].load(std::memory_order_acquire);
    return text != nullptr ? text : "a call";
}

} // namespace

call_name::call_name(const char* text) noexcept : number_(0) {
    const uint32_t n = s_name_count.fetch_add(1, std::memory_order_relaxed);
    if (n >= c_name_room) return;
    s_names[n].store(text, std::memory_order_release);
    number_ = static_cast<uint16_t>(n);
}

const char* call_name::text() const noexcept {
    return name_of(number_);
}

call_gate::found call_gate::enter(call_name name) noexcept {
    const uint32_t me = this_thread_token();
    const uint16_t generation = s_generation.load(std::memory_order_relaxed);
    uint64_t current = 0;
    if (owner_.compare_exchange_strong(current, word(generation, me, name.number_), std::memory_order_acquire))
        return {entry::outer, nullptr};
    // The thread that forked this process keeps its token: its own call goes on here too.
    if (token_of(current) == me || t_serving == this) return {entry::nested, name_of(current)};
    if (generation_of(current) != generation) return {entry::forked, name_of(current)};
    return {entry::busy, name_of(current)};
}

void call_gate::leave() noexcept {
    owner_.store(0, std::memory_order_release);
}

void call_gate::forget_parent_call() noexcept {
    const uint16_t generation = s_generation.load(std::memory_order_relaxed);
    uint64_t current = owner_.load(std::memory_order_acquire);
    while (current != 0 && generation_of(current) != generation &&
           !owner_.compare_exchange_weak(current, 0, std::memory_order_acq_rel)) {
    }
}

call_gate::serving::serving(const call_gate& gate) noexcept : previous_(t_serving) {
    t_serving = &gate;
}

call_gate::serving::~serving() {
    t_serving = previous_;
}

bool call_gate::serving_any() noexcept {
    return t_serving != nullptr;
}

uint16_t call_gate::generation() noexcept {
    return s_generation.load(std::memory_order_relaxed);
}

} // namespace zt
