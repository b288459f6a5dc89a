#include "core/message_queue_unit.h"

#include <algorithm>
#include <cstring>

#include "core/runtime_support.h"
#include "core/static_string.h"
#include "core/thread_manager.h"

namespace zt::events {

message_queue_unit::message_queue_unit(const std::string& name) : name_(name) {
    generate_queue_full_name(full_name_);
}

message_queue_unit::~message_queue_unit() { destroy(); }

bool message_queue_unit::generate_queue_full_name(std::string& out) const {
    out = name_;
    return !out.empty();
}

bool message_queue_unit::open(bool) { return static_cast<bool>(handle_); }

bool message_queue_unit::check_only() { return open(true); }

bool message_queue_unit::open_only(const std::function<bool(const char*)>& handler) {
    if (!open(false)) return false;
    handler_ = handler;
    return true;
}

bool message_queue_unit::create() {
    destroy();
    if (!handle_) return false;
    created_ = true;
    return true;
}

bool message_queue_unit::create_and_open(const std::function<bool(const char*)>& handler) {
    if (!create()) return false;
    if (!open(true)) return false;
    handler_ = handler;
    return true;
}

bool message_queue_unit::destroy() {
    if (threads::i_thread_manager* tm = root_thread_manager()) tm->waiting_thread_end(verification_thread_name_, false);
    if (handle_) {
        handle_.reset();
        handler_ = nullptr;
    }
    created_ = false;
    return true;
}

bool message_queue_unit::receive(std::string& text, uint64_t) const {
    if (handle_) {
        text.clear();
    } else {
        log_core(logs::level_type::error, "receive", __LINE__,
                 [] { return ssb("P message receiving error. Such queue does not exist.", "").c_str(); });
    }
    return false;
}

bool message_queue_unit::call_handler(std::string& text) const {
    return handler_ ? handler_(text.c_str()) : false;
}

bool message_queue_unit::receive_and_call(uint64_t timeout) const {
    std::string text;
    if (!receive(text, timeout)) return false;
    return call_handler(text);
}

bool message_queue_unit::create_send_pack_list(const std::string& text, zt_vector<sending_pack>& packs) {
    static uint64_t global_counter = 0;
    packs.clear();
    if (text.empty()) {
        log_core(logs::level_type::error, "create_send_pack_list", __LINE__,
                 [] { return ssb("P message sending error: sending data is empty.", "").c_str(); });
        return false;
    }
    const uint64_t length = text.size();
    const uint64_t n = (length + sending_pack::data_capacity - 1) / sending_pack::data_capacity;
    if (n > sending_pack::max_pack_count) {
        log_core(logs::level_type::error, "create_send_pack_list", __LINE__, [&] {
            return ssb("P message sending error: sending data is too large (%zd).", length).c_str();
        });
        return false;
    }
    global_counter = (global_counter + 1 > 4294967294ull) ? 0 : global_counter + 1;

    // One buffer per message, not cleared between packs (the last pack keeps the previous pack's
    // bytes behind its data_length).
    auto pack = std::make_unique<sending_pack>();
    pack->message_id = static_cast<uint32_t>(global_counter);
    pack->pack_count = static_cast<uint16_t>(n);
    packs.reserve(n);
    for (uint64_t i = 1; i <= n; ++i) {
        const uint64_t offset = (i - 1) * sending_pack::data_capacity;
        pack->pack_index = static_cast<uint16_t>(i);
        pack->data_length = std::min<uint64_t>(sending_pack::data_capacity, length - offset);
        std::strncpy(pack->data, text.data() + offset, pack->data_length);
        packs.push_back(*pack);
    }
    return true;
}

bool message_queue_unit::send(const std::string& text, uint64_t timeout) {
    if (max_message_size_ != sending_pack::content_size) {
        log_core(logs::level_type::error, "send", __LINE__, [&] {
            return ssb("P message sending error: max_message_size (%zd) does not equal pack size (%zd).",
                       max_message_size_, sending_pack::content_size).c_str();
        });
        return false;
    }
    std::string queue_name = full_name_;
    zt_vector<sending_pack> packs;
    if (!create_send_pack_list(text, packs)) return false;
    sending_verification(queue_name, timeout);
    // Here the packs would be handed to the queue back-end; there is none, so nothing is transmitted.
    verified_.store(true);
    if (!sending_ok_.load()) reset_needed_ = true;
    return sending_ok_.load();
}

void message_queue_unit::sending_verification(std::string& queue_name, uint64_t timeout) {
    threads::i_thread_manager* tm = root_thread_manager();
    if (tm) tm->waiting_thread_end(verification_thread_name_, true);
    // Cleared only once the previous verification thread has ended: clearing it earlier would make
    // that thread miss the previous send's completion and report a blocked send.
    verified_.store(false);
    sending_ok_.store(true);
    if (!tm) return;
    auto work = threads::create_work_function([this, timeout, queue_name] {
        const time_t seconds = static_cast<time_t>(timeout / 1000);
        const long nanoseconds = static_cast<long>(timeout % 1000) * 1'000'000L;
        for (int i = 0; i < 2001; ++i) {
            if (verified_.load()) return;
            if (timeout > 0) sleep_interrupted(seconds, nanoseconds);
        }
        log_core(logs::level_type::error, "operator()", __LINE__, [&] {
            return ssb("Message sending verification: Error in blocking of sending thread. Waiting for result "
                       "failed. ___ IMS queue: <%s>", queue_name).c_str();
        });
        if (verified_.load()) return;
        sending_ok_.store(false);
        log_core(logs::level_type::warning, "operator()", __LINE__, [&] {
            return ssb("Message sending verification: Sending thread will be reset. ___ IMS queue: <%s>",
                       queue_name).c_str();
        });
    });
    if (!tm->create_thread(verification_thread_name_, true, std::move(work))) {
        log_core(logs::level_type::warning, "sending_verification", __LINE__,
                 [&] { return ssb("Unable to create thread <%s>", verification_thread_name_).c_str(); });
    }
}

} // namespace zt::events
