#pragma once
// Copies a contiguous row-major buffer into a new numpy array that owns its memory.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zt::pyb {

// `data` may be null or hold fewer than the product of `extents` items (`available`): the missing
// items are zero, never uninitialised memory.
template <class T>
pybind11::array_t<T> to_ndarray(const T* data, uint64_t available, const std::vector<int32_t>& extents) {
    std::vector<pybind11::ssize_t> shape(extents.begin(), extents.end());
    pybind11::array_t<T> out(shape);
    const uint64_t total = static_cast<uint64_t>(out.size());
    T* dst = out.mutable_data();
    const uint64_t n = (data == nullptr) ? 0 : (available < total ? available : total);
    if (n != 0) std::memcpy(dst, data, n * sizeof(T));
    if (n < total) std::memset(static_cast<void*>(dst + n), 0, (total - n) * sizeof(T));
    return out;
}

} // namespace zt::pyb
