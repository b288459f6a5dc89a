#pragma once
// Argument and result conversion for shared handles of registered classes that must never be None.
//
// Expression nodes are handed around natively as std::shared_ptr<const T>, while their Python
// classes hold std::shared_ptr<T>. The caster converts between the two (sharing ownership, never
// copying the node) and refuses None, so a missing expression, list item, dict key or value, or a
// missing configuration fails with TypeError at the boundary instead of reaching native code as an
// empty handle. An empty native result still arrives in Python as None.
#include <pybind11/pybind11.h>

#include <memory>

namespace zt::pyb {

template <class T, class Held = T>
class shared_arg_caster {
    using inner_caster = pybind11::detail::copyable_holder_caster<T, std::shared_ptr<T>>;

public:
    PYBIND11_TYPE_CASTER(std::shared_ptr<Held>, pybind11::detail::make_caster<T>::name);

    bool load(pybind11::handle src, bool convert) {
        if (src.is_none()) return false;
        inner_caster inner;
        if (!inner.load(src, convert)) return false;
        value = static_cast<std::shared_ptr<T>&>(inner);
        return true;
    }

    static pybind11::handle cast(const std::shared_ptr<Held>& src, pybind11::return_value_policy policy,
                                 pybind11::handle parent) {
        if (!src) return pybind11::none().release();
        return inner_caster::cast(std::const_pointer_cast<T>(src), policy, parent);
    }
};

} // namespace zt::pyb

// Full specialisations take precedence over pybind11's generic std::shared_ptr<T> caster.
#define ZT_PYB_CONST_SHARED(T)                                                                     \
    namespace pybind11::detail {                                                                   \
    template <> class type_caster<std::shared_ptr<const T>> : public zt::pyb::shared_arg_caster<T, const T> {}; \
    }
#define ZT_PYB_NONNULL_SHARED(T)                                                                   \
    namespace pybind11::detail {                                                                   \
    template <> class type_caster<std::shared_ptr<T>> : public zt::pyb::shared_arg_caster<T, T> {}; \
    }
