#pragma once
// The global allocation functions of a test binary that injects allocation failures: operator new
// throws std::bad_alloc when the binary's allocation_fails() says so, and otherwise allocates with
// malloc. Included by one source of the binary, which defines allocation_fails().
#include <cstddef>
#include <cstdlib>
#include <new>

// True when the allocation about to be made is to fail (counted by the binary as it likes).
bool allocation_fails() noexcept;

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (allocation_fails()) throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
