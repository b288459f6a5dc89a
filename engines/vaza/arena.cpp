/*
 * Manages two heap blocks for moving clauses: prepare allocates an empty target, copy appends to
 * it by advancing `top`, and swap then frees the old source and puts the filled target in its
 * place.
 */
#include "engines/vaza/arena.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

namespace vaza {

Arena::~Arena() {
    std::free(from_.start);
    std::free(to_.start);
}

bool Arena::prepare(size_t bytes) {
    std::free(to_.start);
    to_ = space{};
    char* p = static_cast<char*>(std::malloc(bytes > 0 ? bytes : 8));
    if (p == nullptr) return false;
    to_.start = to_.top = p;
    to_.end = p + bytes;
    return true;
}

void Arena::swap() {
    std::free(from_.start);
    from_ = to_;
    to_ = space{};
}

char* Arena::copy(const void* src, size_t bytes) {
    assert(to_.top + bytes <= to_.end);
    char* p = to_.top;
    std::memcpy(p, src, bytes);
    to_.top += bytes;
    return p;
}

} // namespace vaza
