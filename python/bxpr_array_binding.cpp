// Submodule bxpr, second half: Array, the cursor classes, the builder functions and the version.
#include "python/bxpr_binding.h"

#include "bxpr/array.h"
#include "bxpr/builders.h"
#include "bxpr/iterators.h"
#include "bxpr/version.h"

#include <pybind11/operators.h>
#include <pybind11/stl.h>

namespace py = pybind11;
using bxpr::expr_t;
using bxpr::expr_vec;
using bxpr::var_t;

namespace zt::pyb {
namespace {

using const_vec = std::vector<std::shared_ptr<const bxpr::Constant>>;

py::tuple pair_tuple(bxpr::array_pair p) { return py::make_tuple(py::cast(std::move(p.first)), py::cast(std::move(p.second))); }

void bind_array(py::module_& m) {
    py::class_<bxpr::Array>(m, "Array")
        .def(py::init<>())
        .def(py::init<const expr_vec&>())
        .def("__getitem__", [](const bxpr::Array& a, int i) { return a.get_item(i); })
        .def("__setitem__", [](bxpr::Array& a, int i, const expr_t& e) { a.set_item(i, e); })
        .def("__iter__", [](const bxpr::Array& a) { return py::make_iterator(a.begin(), a.end()); },
             py::keep_alive<0, 1>())
        .def("__len__", &bxpr::Array::size)
        .def("size", &bxpr::Array::size)
        .def("__str__", &bxpr::Array::to_string)
        .def("__repr__", &bxpr::Array::to_string)
        .def("to_string", &bxpr::Array::to_string)
        .def("get_item", [](const bxpr::Array& a, int i) { return a.get_item(i); })
        .def("set_item", &bxpr::Array::set_item)
        .def("get_slice", &bxpr::Array::get_slice)
        // The element positions as Python iterators: begin walks all elements, end none.
        .def("begin", [](const bxpr::Array& a) { return py::make_iterator(a.begin(), a.end()); },
             py::keep_alive<0, 1>())
        .def("end", [](const bxpr::Array& a) { return py::make_iterator(a.end(), a.end()); }, py::keep_alive<0, 1>())
        .def("__or__", &bxpr::Array::or_p)
        .def("or_", &bxpr::Array::or_p)
        .def("__and__", &bxpr::Array::and_p)
        .def("and_", &bxpr::Array::and_p)
        .def("__xor__", &bxpr::Array::xor_p)
        .def("xor_", &bxpr::Array::xor_p)
        .def("__add__", &bxpr::Array::plus)
        .def("plus", &bxpr::Array::plus)
        .def("__mul__", &bxpr::Array::mul)
        .def("__rmul__", &bxpr::Array::mul)
        .def("mul", &bxpr::Array::mul)
        .def("__invert__", &bxpr::Array::invert)
        .def("invert", &bxpr::Array::invert)
        .def("simplify", &bxpr::Array::simplify)
        .def("compose", &bxpr::Array::compose)
        .def("restrict", &bxpr::Array::restrict_)
        .def("restrict2", &bxpr::Array::restrict2)
        .def("equiv", &bxpr::Array::equiv)
        .def("zext", &bxpr::Array::zext)
        .def("sext", &bxpr::Array::sext)
        .def("or_reduce", &bxpr::Array::or_reduce)
        .def("and_reduce", &bxpr::Array::and_reduce)
        .def("xor_reduce", &bxpr::Array::xor_reduce)
        .def("nor_reduce", &bxpr::Array::nor_reduce)
        .def("nand_reduce", &bxpr::Array::nand_reduce)
        .def("xnor_reduce", &bxpr::Array::xnor_reduce)
        .def("lsh", [](const bxpr::Array& a, const bxpr::Array& x) { return pair_tuple(a.lsh(x)); })
        .def("rsh", [](const bxpr::Array& a, const bxpr::Array& x) { return pair_tuple(a.rsh(x)); })
        .def("arsh", [](const bxpr::Array& a, unsigned long k) { return pair_tuple(a.arsh(k)); });
}

// The cursor protocol shared by the seven iterator classes: end constructor, value, in-place
// advance returning the same object, comparison with another cursor of the class.
template <class It> py::class_<It> cursor(py::module_& m, const char* name) {
    py::class_<It> c(m, name);
    c.def(py::init<>())
        .def("next", [](It& it) -> It& { return it.next(); }, py::return_value_policy::reference_internal)
        .def(py::self == py::self)
        .def(py::self != py::self);
    return c;
}

void bind_iterators(py::module_& m) {
    cursor<bxpr::dfs_iter>(m, "dfs_iter")
        .def(py::init<const expr_t&>())
        .def("get_value", [](const bxpr::dfs_iter& it) { return it.get_value(); });
    cursor<bxpr::sat_iter>(m, "sat_iter")
        .def(py::init<const expr_t&>())
        .def("get_value", [](const bxpr::sat_iter& it) { return it.get_value(); });
    cursor<bxpr::space_iter>(m, "space_iter")
        .def(py::init<unsigned long>())
        .def("get_value", [](const bxpr::space_iter& it) { return it.get_value(); })
        .def("parity", &bxpr::space_iter::parity);
    cursor<bxpr::points_iter>(m, "points_iter")
        .def(py::init<const std::vector<var_t>&>())
        .def("get_value", [](const bxpr::points_iter& it) { return it.get_value(); });
    cursor<bxpr::terms_iter>(m, "terms_iter")
        .def(py::init<const std::vector<var_t>&>())
        .def(py::init<const expr_vec&>())
        .def("get_value", [](const bxpr::terms_iter& it) { return it.get_value(); });
    cursor<bxpr::domain_iter>(m, "domain_iter")
        .def(py::init<const expr_t&>())
        .def("get_value", [](const bxpr::domain_iter& it) { return it.get_value(); });
    cursor<bxpr::cf_iter>(m, "cf_iter")
        .def(py::init<const expr_t&, const std::vector<var_t>&>())
        .def("get_value", [](const bxpr::cf_iter& it) { return it.get_value(); });
}

using list_builder = expr_t (*)(const expr_vec&);

void bind_builders(py::module_& m) {
    m.def("zero", &bxpr::zero);
    m.def("one", &bxpr::one);
    m.def("logical", &bxpr::logical);
    m.def("illogical", &bxpr::illogical);
    // The second name of each pair is the brace-list form; from Python it takes a list as well and
    // builds the same result.
    const std::pair<const char*, list_builder> plain[] = {
        {"or_", bxpr::or_}, {"nor", bxpr::nor}, {"and_", bxpr::and_}, {"nand", bxpr::nand},
        {"xor_", bxpr::xor_}, {"xnor", bxpr::xnor}, {"eq", bxpr::eq}, {"neq", bxpr::neq}};
    const char* plain2[] = {"or2", "nor2", "and2", "nand2", "xor2", "xnor2", "eq2", "neq2"};
    for (size_t i = 0; i < 8; ++i) {
        m.def(plain[i].first, plain[i].second);
        m.def(plain2[i], plain[i].second);
    }
    m.def("not_", &bxpr::not_);
    m.def("nimpl", &bxpr::nimpl);
    m.def("impl", &bxpr::impl);
    m.def("nite", &bxpr::nite);
    m.def("ite", &bxpr::ite);
    m.def("nimpl_s", &bxpr::nimpl_s);
    m.def("impl_s", &bxpr::impl_s);
    m.def("nite_s", &bxpr::nite_s);
    m.def("ite_s", &bxpr::ite_s);
    m.def("onehot0", &bxpr::onehot0);
    m.def("onehot0b", &bxpr::onehot0);
    m.def("onehot", &bxpr::onehot);
    m.def("onehot2", &bxpr::onehot);
    const std::pair<const char*, list_builder> simplifying[] = {
        {"or_s", bxpr::or_s}, {"nor_s", bxpr::nor_s}, {"and_s", bxpr::and_s}, {"nand_s", bxpr::nand_s},
        {"xor_s", bxpr::xor_s}, {"xnor_s", bxpr::xnor_s}, {"eq_s", bxpr::eq_s}, {"neq_s", bxpr::neq_s}};
    for (const auto& [name, fn] : simplifying) {
        m.def(name, fn);
        m.def((std::string(name) + "2").c_str(), fn);
    }
    m.def("abs_", &bxpr::abs_);
    m.attr("__version__") = bxpr::get_bxpr_version();
    m.def("get_version", []() { return std::string(bxpr::get_bxpr_version()); });
}

} // namespace

void bind_bxpr_arrays(py::module_& m) {
    bind_array(m);
    bind_iterators(m);
    bind_builders(m);
}

} // namespace zt::pyb
