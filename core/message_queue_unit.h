#pragma once
// One named message queue of the dispatcher. Texts are cut into fixed-size packs and every send is
// watched by a verification thread (one process-wide thread name, so one at a time). There is no
// queue back-end: opening, creating and receiving fail, sending builds the packs and transmits nothing.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/zt_vector.h"

namespace zt::events {

// One piece of a message: a 16-byte header and 4061 data bytes (the last always zero).
struct alignas(8) sending_pack {
    static constexpr uint64_t data_capacity = 4060;
    static constexpr uint64_t content_size = 4077;   // header + data, the unit's message size
    static constexpr uint64_t max_pack_count = 65534;

    uint32_t message_id = 0;
    uint16_t pack_index = 0;   // 1 for the first pack
    uint16_t pack_count = 0;
    uint64_t data_length = 0;  // text bytes in this pack, at most 4060
    char data[data_capacity + 1] = {};
};

class message_queue_unit {
public:
    static constexpr const char* verification_thread = "message_queue_sending_verification_function";

    explicit message_queue_unit(const std::string& name);
    message_queue_unit(const message_queue_unit&) = delete;
    message_queue_unit& operator=(const message_queue_unit&) = delete;
    ~message_queue_unit();

    bool generate_queue_full_name(std::string& out) const;
    bool open(bool create_flag);
    bool check_only();
    bool open_only(const std::function<bool(const char*)>& handler);
    bool create();
    bool create_and_open(const std::function<bool(const char*)>& handler);
    bool destroy();
    // Builds the packs and runs the sending verification; timeout is the verification period in ms.
    bool send(const std::string& text, uint64_t timeout);
    bool receive(std::string& text, uint64_t timeout) const;
    bool call_handler(std::string& text) const;
    bool receive_and_call(uint64_t timeout) const;
    // Cuts text into packs with the next message number; false for an empty or too large text.
    bool create_send_pack_list(const std::string& text, zt_vector<sending_pack>& packs);
    void sending_verification(std::string& queue_name, uint64_t timeout);

    void set_max_queue_count(uint64_t count) { max_queue_count_ = count; }
    uint64_t get_max_queue_count() const { return max_queue_count_; }
    void set_max_message_size(uint64_t size) { max_message_size_ = size; }
    bool is_reset_needed() const { return reset_needed_; }
    bool has_handler() const { return static_cast<bool>(handler_); }
    const std::string& get_name() const { return name_; }

private:
    std::string name_;
    std::string full_name_;
    std::shared_ptr<void> handle_;   // the back-end's queue object; never set here
    std::function<bool(const char*)> handler_;
    uint64_t max_queue_count_ = 64;
    uint64_t max_message_size_ = sending_pack::content_size;
    bool created_ = false;
    bool reset_needed_ = false;
    std::atomic<bool> verified_{false};
    std::string verification_thread_name_ = verification_thread;
    std::atomic<bool> sending_ok_{false};
};

} // namespace zt::events
