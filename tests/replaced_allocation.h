#pragma once
// The global allocation functions of a test binary that injects allocation failures: operator new
// throws std::bad_alloc when the binary's allocation_fails() says so, and otherwise allocates with
// malloc. Included by one source of the binary, which defines allocation_fails(). A binary that
// defines TVX_ALLOCATION_RECORD before the include defines allocation_made() and
// allocation_freed() too, which see every block operator new returns, with the address in the
// code that called operator new, and every block operator delete is given.
#include <cstddef>
#include <cstdlib>
#include <new>

// True when the allocation about to be made is to fail (counted by the binary as it likes).
bool allocation_fails() noexcept;

#if defined(TVX_ALLOCATION_RECORD)
void allocation_made(void* block, void* caller) noexcept;
void allocation_freed(void* block) noexcept;
#endif

namespace replaced_allocation {

inline void* allocate(std::size_t size, [[maybe_unused]] void* caller) {
    if (allocation_fails()) throw std::bad_alloc();
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr) throw std::bad_alloc();
#if defined(TVX_ALLOCATION_RECORD)
    allocation_made(p, caller);
#endif
    return p;
}

inline void release(void* p) noexcept {
#if defined(TVX_ALLOCATION_RECORD)
    if (p != nullptr) allocation_freed(p);
#endif
    std::free(p);
}

} // namespace replaced_allocation

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) { return replaced_allocation::allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return replaced_allocation::allocate(size, __builtin_return_address(0)); }
void operator delete(void* p) noexcept { replaced_allocation::release(p); }
void operator delete[](void* p) noexcept { replaced_allocation::release(p); }
void operator delete(void* p, std::size_t) noexcept { replaced_allocation::release(p); }
void operator delete[](void* p, std::size_t) noexcept { replaced_allocation::release(p); }
