#pragma once
// Two-space arena for clauses that survived a garbage collection: `to` is filled during a
// collection, then becomes `from`. Owns both blocks.
#include <cstddef>

namespace vaza {

class Arena {
public:
    struct space {
        char* start = nullptr;
        char* top = nullptr;
        char* end = nullptr;
    };

    Arena() = default;
    ~Arena();
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    // Allocates `to` of exactly `bytes` bytes; false when the memory is not available.
    bool prepare(size_t bytes);
    // Releases `from`, makes `to` the new `from`.
    void swap();
    bool contains(const void* p) const {
        const char* c = static_cast<const char*>(p);
        return from_.start <= c && c < from_.top;
    }
    // Room for `bytes` in `to`; the caller reserved it with prepare.
    char* copy(const void* src, size_t bytes);

private:
    space from_;
    space to_;
};

} // namespace vaza
