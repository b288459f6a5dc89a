#pragma once
// Fixed-capacity strings, the per-source-file message ring and the message builder `ssb`.
//
// static_string_t<N>: text of at most N characters stored inside the owner (no heap), always
// NUL-terminated at `length`. Not synchronised; one owner at a time. A text cut to the capacity is
// cut between letters: a UTF-8 character that would not fit whole is left out (utf8_cut.h).
// NOTE: end() points AT the last character (not one past it): never use it with standard
// algorithms or range-for; iterate over data()/size() instead.
//
// sss / ssb: every source file that includes this header gets its own ring of 250 message slots
// (internal linkage). ssb formats on the caller's stack, then copies into the next slot under the
// ring's mutex; the returned slot stays valid for 250 further ssb calls made in the same file.
// A file's ring costs one pointer until the file formats its first message: the 250 slots are
// allocated then (under the ring's mutex) and never freed, and each slot's pages are touched only
// when a message is written into it. While that allocation fails, the file's messages go to one
// spare ring of 250 slots shared by the whole process (tried again at the file's next message), so
// a message formatted while memory runs out still reaches its caller.
// A thread that called use_thread_message_ring (every thread started through the thread manager
// does) formats into a ring of 250 slots of its own instead, taken at its first message: its slots
// stay valid for 250 further ssb calls of that thread, whatever other threads format. An ended
// thread's ring goes to the next thread that asks for one; rings are never freed. Taking a ring
// allocates nothing beyond the ring itself; while that fails, the thread's messages go to the
// per-file rings (tried again at its next message), so a thread's first message cannot end the
// process when memory runs out. The rings' locks are not held across a fork: a forked child makes
// the lock of every ring that has taken a message afresh, so a message of the child never waits for
// a thread of the parent that was filling a slot (or listing a ring) at the fork.
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/c_locale.h"
#include "core/utf8_cut.h"

namespace zt {

template <uint32_t N> class static_string_t {
public:
    static_string_t() noexcept : length(0) { chars[0] = '\0'; }
    static_string_t(const std::string& text) noexcept : length(0) { set(text, UINT32_MAX); }
    static_string_t(const char* text) noexcept : length(0) { set(text, UINT32_MAX); }
    static_string_t(const static_string_t& other) noexcept { copy_from(other); }
    static_string_t& operator=(const static_string_t& other) noexcept {
        if (this != &other) copy_from(other);
        return *this;
    }

    uint32_t size() const noexcept { return length; }
    uint32_t max_size() const noexcept { return N; }
    bool empty() const noexcept { return length == 0; }
    const char* data() const noexcept { return chars; }
    const char* c_str() const noexcept { return chars; }
    const char* begin() const noexcept { return length == 0 ? &s_empty : chars; }
    // Address of the last character (see the note at the top of this file).
    const char* end() const noexcept { return length == 0 ? &s_empty : chars + length - 1; }

    void clear() noexcept {
        chars[0] = '\0';
        length = 0;
    }
    void set_zero() noexcept {
        std::memset(chars, 0, N + 1);
        length = 0;
    }

    uint32_t resize(uint32_t n) noexcept {
        const uint32_t m = std::min(n, N);
        if (m == length) return m;
        if (m > length) std::memset(chars + length, 0, m - length);
        length = m;
        chars[m] = '\0';
        return m;
    }

    void do_lower_case() noexcept {
        for (uint32_t i = 0; i < length; ++i)
            if (chars[i] >= 'A' && chars[i] <= 'Z') chars[i] = static_cast<char>(chars[i] + ('a' - 'A'));
    }

    static_string_t& set_int(int32_t v) noexcept { return print_number("%d", v); }
    static_string_t& set_uint(uint32_t v) noexcept { return print_number("%u", v); }
    static_string_t& set_int64(int64_t v) noexcept { return print_number("%zd", v); }
    static_string_t& set_uint64(uint64_t v) noexcept { return print_number("%zu", v); }

    int compare(const static_string_t& other) const noexcept { return std::strcmp(chars, other.chars); }
    int compare(const std::string& other) const noexcept { return std::strcmp(chars, other.c_str()); }
    int compare(const char* other) const noexcept { return std::strcmp(chars, other ? other : ""); }

    static_string_t& append(const char* src) noexcept {
        if (src == nullptr) return *this;
        return append_raw(src, static_cast<uint32_t>(std::min<size_t>(std::strlen(src), UINT32_MAX)));
    }
    static_string_t& append(const static_string_t& src) noexcept {
        if (&src == this) {
            const static_string_t copy(src);
            return append_raw(copy.chars, copy.length);
        }
        return append_raw(src.chars, src.length);
    }
    static_string_t& append(const std::string& src) noexcept {
        return append_raw(src.data(), static_cast<uint32_t>(src.size()));
    }

    void push_back(char ch) noexcept {
        if (length < N) {
            chars[length++] = ch;
            chars[length] = '\0';
        }
    }

    // Exactly n characters (cut to N); a shorter source is padded with NUL characters.
    uint32_t setn(const char* src, uint32_t n) noexcept { return set_raw(src, n); }

    uint32_t set(const char* src, uint32_t n) noexcept {
        if (src == nullptr) return set_raw(nullptr, 0);
        return set_raw(src, static_cast<uint32_t>(std::min<size_t>({std::strlen(src), n, UINT32_MAX})));
    }
    uint32_t set(const static_string_t& src, uint32_t n) noexcept {
        if (&src == this) return resize(std::min(n, length));
        return set_raw(src.chars, std::min(n, src.length));
    }
    uint32_t set(const std::string& src, uint32_t n) noexcept {
        return set_raw(src.data(), std::min(n, static_cast<uint32_t>(src.size())));
    }

    bool set_char(uint32_t pos, char ch, bool grow) noexcept {
        if (pos < length && pos < N) {
            chars[pos] = ch;
            return true;
        }
        if (!grow) return false;
        const uint32_t m = static_cast<uint32_t>(std::min<uint64_t>(uint64_t(pos) + 1, N));
        if (m == length) return false;
        std::memset(chars + length, 0, m - length);
        length = m;
        chars[m] = '\0';
        if (pos < m) {
            chars[pos] = ch;
            return true;
        }
        return false;
    }

    // Used by the message builder: store the first min(strlen, N) characters of a C string.
    void assign_message(const char* text) noexcept {
        uint32_t l = static_cast<uint32_t>(std::strlen(text));
        if (l == 0) {
            length = 0;
            chars[0] = '\0';
            return;
        }
        l = static_cast<uint32_t>(utf8_cut(text, l, N));
        copy_chars(chars, text, l);
        chars[l] = '\0';
        length = l;
    }

private:
    // strncpy semantics: copies up to n characters, stops at a NUL and pads the rest with NULs.
    static void copy_chars(char* dst, const char* src, size_t n) noexcept {
        const size_t k = strnlen(src, n);
        std::memcpy(dst, src, k);
        if (k < n) std::memset(dst + k, 0, n - k);
    }

    void copy_from(const static_string_t& other) noexcept {
        length = std::min(other.length, N);
        copy_chars(chars, other.chars, length);
        chars[length] = '\0';
    }
    uint32_t set_raw(const char* src, uint32_t m) noexcept {
        length = m;
        if (m == 0) {
            chars[0] = '\0';
            return 0;
        }
        if (m > N) {
            // Only the source's own characters are looked at: setn pads a shorter one.
            const size_t given = strnlen(src, m);
            m = given > N ? static_cast<uint32_t>(utf8_cut(src, given, N)) : N;
        }
        copy_chars(chars, src, m);
        chars[m] = '\0';
        length = m;
        return m;
    }
    static_string_t& append_raw(const char* src, uint32_t a) noexcept {
        const uint32_t room = N - length;
        const uint32_t m = length + (a > room ? static_cast<uint32_t>(utf8_cut(src, a, room)) : a);
        if (m > length) std::memcpy(chars + length, src, m - length);
        length = m;
        chars[m] = '\0';
        return *this;
    }
    template <typename V> static_string_t& print_number(const char* fmt, V v) noexcept {
        set_zero();
        const int n = cform::snprintf(chars, N + 1, fmt, v);
        length = n < 0 ? 0 : std::min<uint32_t>(static_cast<uint32_t>(n), N);
        return *this;
    }

    uint32_t length;
    char chars[N + 1];
    static inline const char s_empty = '\0';
};

template <uint32_t N> bool operator==(const static_string_t<N>& a, const static_string_t<N>& b) noexcept {
    return std::strcmp(a.c_str(), b.c_str()) == 0;
}

namespace detail {
inline constexpr uint32_t message_slot_count = 250;
} // namespace detail

// Storage of one ring of message slots. A slot is constructed when a message is written into it, so
// a ring's memory is not touched before its messages reach it.
struct message_ring_slots {
    using slot_type = static_string_t<2042>;
    alignas(slot_type) unsigned char bytes[detail::message_slot_count][sizeof(slot_type)];

    // Writes the first 2042 characters of `text` into the slot at `index` (below 250) and returns it.
    const slot_type& fill(uint32_t index, const char* text) noexcept {
        slot_type* slot = new (bytes[index]) slot_type();
        slot->assign_message(text);
        return *slot;
    }
};

struct static_string_store {
    static constexpr uint32_t slot_count = detail::message_slot_count;
    static constexpr uint32_t format_buffer_size = 2058;

    constexpr static_string_store() noexcept = default;
    // A ring whose slots are `storage` from the start (the spare ring).
    constexpr explicit static_string_store(message_ring_slots* storage) noexcept : slots(storage) {}

    message_ring_slots* slots = nullptr; // allocated at the first message, never freed
    std::atomic<uint32_t> next_slot{0};
    std::mutex lock;
    // In the list of rings that took a message (for a forked child), from that message on.
    std::atomic<bool> listed{false};
    static_string_store* next_listed = nullptr;

    // Fills the next slot and advances the index; the caller holds `lock` and `slots` is not null.
    const static_string_t<2042>& put(const char* text) noexcept {
        const static_string_t<2042>& slot = slots->fill(next_slot.load(), text);
        const uint32_t next = next_slot.fetch_add(1) + 1;
        if (next > slot_count - 1) next_slot.store(0);
        return slot;
    }
};

// This source file's private message ring.
[[maybe_unused]] static constinit static_string_store sss;

// The message ring of one thread. The per-file rings are shared by all threads: with many threads
// formatting in the same file a slot could be overwritten while another thread still reads it.
struct thread_message_ring {
    message_ring_slots slots;
    uint32_t next_slot = 0;
    thread_message_ring* next_free = nullptr; // link in the list of ended threads' rings
};

namespace detail {
// The ring of the files whose own ring could not be allocated: static, so it needs no allocation.
inline constinit message_ring_slots spare_message_slots{};
inline constinit static_string_store spare_message_store{&spare_message_slots};

// Rings of ended threads wait in this list for the next thread; giving one back needs no
// allocation. They are never freed: a slot text handed out by a thread stays readable memory after
// the thread has ended, as the per-file slots do.
inline constinit std::mutex free_rings_lock;
inline constinit thread_message_ring* free_rings = nullptr;

inline thread_local bool t_use_own_ring = false;
// A plain pointer: a thread-local with a destructor would be registered for the thread's exit at its
// first use, and that registration allocates (the C library aborts the process when it cannot).
inline thread_local thread_message_ring* t_own_ring = nullptr;

inline void push_free_ring(thread_message_ring* ring) noexcept {
    std::lock_guard<std::mutex> guard(free_rings_lock);
    ring->next_free = free_rings;
    free_rings = ring;
}

// The ring key's destructor, run when a thread with a ring ends: the ring goes on the free list and
// whatever the thread still formats goes to the per-file rings.
inline void give_back_ring(void* ring) noexcept {
    t_own_ring = nullptr;
    t_use_own_ring = false;
    push_free_ring(static_cast<thread_message_ring*>(ring));
}

// The thread-specific key that hands an ended thread's ring back, made once, before the first
// thread starts. pthread_key_create allocates nothing, and neither does pthread_setspecific for a
// key of a low index (the first 32 keys live in the thread's own record; for a higher one a failed
// allocation is a refusal), so taking a ring allocates nothing but the ring. `made` is false when no
// key was left.
struct message_ring_key_t {
    pthread_key_t key{};
    bool made = false;
};
inline const message_ring_key_t& message_ring_key() noexcept {
    static const message_ring_key_t key = [] {
        message_ring_key_t k;
        k.made = pthread_key_create(&k.key, give_back_ring) == 0;
        return k;
    }();
    return key;
}

// The calling thread's own ring, or null when it has none (not asked for, or out of memory: tried
// again at the thread's next message).
inline thread_message_ring* own_message_ring() noexcept {
    if (!t_use_own_ring) return nullptr;
    if (t_own_ring != nullptr) return t_own_ring;
    const message_ring_key_t& key = message_ring_key();
    if (!key.made) return nullptr;
    thread_message_ring* ring = nullptr;
    {
        std::lock_guard<std::mutex> guard(free_rings_lock);
        if (free_rings != nullptr) {
            ring = free_rings;
            free_rings = ring->next_free;
        }
    }
    // Default-initialised: the slots stay untouched until messages are written into them.
    if (ring == nullptr) ring = new (std::nothrow) thread_message_ring;
    if (ring == nullptr) return nullptr;
    if (pthread_setspecific(key.key, ring) != 0) {
        push_free_ring(ring);
        return nullptr;
    }
    t_own_ring = ring;
    return ring;
}

// The rings that took a message, newest first. A thread of the parent may hold a ring's lock when
// the process forks, and the child has no such thread: the child makes every ring's lock afresh
// (a slot that thread was filling is filled again by the child's next message there). A ring is
// linked before it is marked listed, under the listing's lock, so every ring whose lock a thread
// can hold is in the list: a thread takes a ring's lock only after list_store has returned.
inline constinit std::atomic<static_string_store*> listed_stores{nullptr};
inline constinit std::mutex listing_lock;

inline void renew_ring_locks_in_child() noexcept {
    // A thread of the parent may have been linking a ring at the fork: a ring it linked but had not
    // marked yet is marked here, so that it is not linked twice.
    new (&listing_lock) std::mutex();
    for (static_string_store* s = listed_stores.load(std::memory_order_acquire); s != nullptr; s = s->next_listed) {
        new (&s->lock) std::mutex();
        s->listed.store(true, std::memory_order_release);
    }
    new (&spare_message_store.lock) std::mutex();
    new (&free_rings_lock) std::mutex();
}

// Lists `store` at its first message, without allocating; the fork handler is registered at the
// process's first message (a registration that finds no memory leaves the locks as they are).
inline void list_store(static_string_store& store) noexcept {
    if (store.listed.load(std::memory_order_acquire)) return;
    static const bool handler = pthread_atfork(nullptr, nullptr, &renew_ring_locks_in_child) == 0;
    (void)handler;
    std::lock_guard<std::mutex> guard(listing_lock);
    if (store.listed.load(std::memory_order_relaxed)) return;
    store.next_listed = listed_stores.load(std::memory_order_relaxed);
    listed_stores.store(&store, std::memory_order_release);
    store.listed.store(true, std::memory_order_release);
}

// Copies a formatted text into the next slot of `store` (this file's ring), allocating the ring at
// its first message; the spare ring takes the text while that allocation fails.
inline const static_string_t<2042>& put_message(static_string_store& store, const char* text) noexcept {
    list_store(store);
    {
        std::lock_guard<std::mutex> guard(store.lock);
        if (store.slots == nullptr) store.slots = new (std::nothrow) message_ring_slots;
        if (store.slots != nullptr) return store.put(text);
    }
    std::lock_guard<std::mutex> guard(spare_message_store.lock);
    return spare_message_store.put(text);
}
} // namespace detail

// Makes what threads need to give their rings back when they end; the thread manager calls it
// before it starts a thread.
inline void prepare_thread_message_rings() noexcept {
    detail::message_ring_key();
}

// From now on the calling thread's messages go to a ring of its own.
inline void use_thread_message_ring() noexcept {
    prepare_thread_message_rings();
    detail::t_use_own_ring = true;
}

namespace detail {
template <typename T> inline const T& ssb_arg(const T& v) noexcept {
    return v;
}
inline const char* ssb_arg(const std::string& s) noexcept {
    return s.c_str();
}
template <uint32_t N> inline const char* ssb_arg(const static_string_t<N>& s) noexcept {
    return s.c_str();
}
template <size_t K> inline const char* ssb_arg(const char (&a)[K]) noexcept {
    return a;
}
} // namespace detail

// Formats printf-style (numbers in the C form, whatever the process's locale) into the next slot of
// this source file's ring and returns the slot.
// Internal linkage (static) so that each source file uses its own ring.
template <typename A, typename... Args>
static const static_string_t<2042>& ssb(const char* format, const A& a, const Args&... args) noexcept {
    char buffer[static_string_store::format_buffer_size];
    // Cutting over-long messages is intended here.
#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning, and warns of the unknown name
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
    cform::snprintf(buffer, sizeof(buffer), format, detail::ssb_arg(a), detail::ssb_arg(args)...);
#pragma GCC diagnostic pop
    if (thread_message_ring* own = detail::own_message_ring()) {
        const static_string_t<2042>& slot = own->slots.fill(own->next_slot, buffer);
        own->next_slot = own->next_slot + 1 < static_string_store::slot_count ? own->next_slot + 1 : 0;
        return slot;
    }
    return detail::put_message(sss, buffer);
}

} // namespace zt

template <uint32_t N> struct std::hash<zt::static_string_t<N>> {
    size_t operator()(const zt::static_string_t<N>& s) const noexcept {
        return std::hash<std::string_view>{}(std::string_view(s.data(), s.size()));
    }
};
