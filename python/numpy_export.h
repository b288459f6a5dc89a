#pragma once
// Copies a contiguous row-major buffer into a new numpy array that owns its memory.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace zt::pyb {

// numpy's C interface, checked at the first export (with the GIL) until it passes once: the
// ImportError of numpy's core module when that cannot be imported, SystemError "FAILURE obtaining
// numpy _ARRAY_API pointer." when the module offers no interface under that name. pybind11 reads
// the interface through the pointer without a check.
inline void require_numpy_api() {
    static bool usable = false;
    if (usable) return;
    pybind11::module_ core = pybind11::module_::import("numpy.core.multiarray");
    PyObject* api = PyObject_GetAttrString(core.ptr(), "_ARRAY_API");
    usable = api != nullptr && PyCapsule_IsValid(api, nullptr) != 0;
    Py_XDECREF(api);
    if (!usable) {
        PyErr_Clear();
        PyErr_SetString(PyExc_SystemError, "FAILURE obtaining numpy _ARRAY_API pointer.");
        throw pybind11::error_already_set();
    }
}

// `data` may be null or hold fewer than the product of `extents` items (`available`): the missing
// items are zero, never uninitialised memory.
template <class T>
pybind11::array_t<T> to_ndarray(const T* data, uint64_t available, const std::vector<int32_t>& extents) {
    require_numpy_api();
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
