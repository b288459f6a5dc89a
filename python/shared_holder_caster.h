#pragma once
// Argument and result conversion for shared handles of registered classes that must never be None.
//
// Expression nodes are handed around natively as std::shared_ptr<const T>, while their Python
// classes hold std::shared_ptr<T>. const_node_caster converts between the two (sharing ownership,
// never copying the node) and refuses None, so a missing expression, list item, dict key or value
// fails with TypeError at the boundary instead of reaching native code as an empty handle.
// nonnull_holder_caster does the same for a class's own holder type (a missing configuration).
// An empty native result still arrives in Python as None.
// Each specialisation must be visible in every file that converts the type; they live in the
// headers of the submodules that own the classes.
#include <pybind11/pybind11.h>

#include <memory>

namespace zt::pyb {

template <class T>
class const_node_caster {
    using inner_caster = pybind11::detail::copyable_holder_caster<T, std::shared_ptr<T>>;

public:
    PYBIND11_TYPE_CASTER(std::shared_ptr<const T>, pybind11::detail::make_caster<T>::name);

    bool load(pybind11::handle src, bool convert) {
        if (src.is_none()) return false;
        inner_caster inner;
        if (!inner.load(src, convert)) return false;
        value = static_cast<std::shared_ptr<T>&>(inner);
        return true;
    }

    static pybind11::handle cast(const std::shared_ptr<const T>& src, pybind11::return_value_policy policy,
                                 pybind11::handle parent) {
        if (!src) return pybind11::none().release();
        return inner_caster::cast(std::const_pointer_cast<T>(src), policy, parent);
    }
};

// Derived from pybind11's holder caster so that the class still recognises its holder type.
template <class T>
class nonnull_holder_caster : public pybind11::detail::copyable_holder_caster<T, std::shared_ptr<T>> {
    using base = pybind11::detail::copyable_holder_caster<T, std::shared_ptr<T>>;

public:
    bool load(pybind11::handle src, bool convert) { return !src.is_none() && base::load(src, convert); }
};

} // namespace zt::pyb

// Full specialisations take precedence over pybind11's generic std::shared_ptr<T> caster.
#define ZT_PYB_CONST_SHARED(T)                                                                     \
    namespace pybind11::detail {                                                                   \
    template <> class type_caster<std::shared_ptr<const T>> : public zt::pyb::const_node_caster<T> {}; \
    }
#define ZT_PYB_NONNULL_SHARED(T)                                                                   \
    namespace pybind11::detail {                                                                   \
    template <> class type_caster<std::shared_ptr<T>> : public zt::pyb::nonnull_holder_caster<T> {}; \
    }
