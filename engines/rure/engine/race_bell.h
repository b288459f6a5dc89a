#pragma once
// The bell of a race of RURE instances: an instance rings it once its status is final (an answer,
// a time-out, a stop or a failure), and the engine's thread, which looks at the statuses, waits on
// it between two looks. A ring ends the wait at once, so a race ends as soon as its answer is in;
// the longest wait stays a bound, within which the engine also takes a stop request that no
// instance has seen yet.
//
// Thread-safety: ring() from any thread, the waits from one thread at a time. A ring made between
// the mark a wait was given and the wait itself is not lost: the wait then returns at once.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace rure {

class race_bell {
public:
    // The rings so far: taken before a look, handed to the wait after it.
    uint64_t mark() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return rings_;
    }
    void ring() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++rings_;
        }
        wake_.notify_all();
    }
    // Waits until a ring comes after `mark`, or for `longest` at most.
    void wait_past(uint64_t mark, std::chrono::milliseconds longest) const {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait_for(lock, longest, [&] { return rings_ != mark; });
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable wake_;
    uint64_t rings_ = 0;
};

} // namespace rure
