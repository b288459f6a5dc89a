// Submodule pbct: enumerations, encoder configuration and counters; the remaining classes are
// registered by bind_pbct_classes.
#include "python/pbct_binding.h"

#include "pbl/cardinality_networks.h"
#include "pbl/pb_constraint.h"
#include "python/registration.h"

#include <pybind11/stl.h>

namespace py = pybind11;

namespace zt::pyb {
namespace {

// The module attribute __version__ and get_version() both read this constant, so a change here
// keeps the two answers in step.
constexpr const char* pbl_version = "1.2.6";

// A member equals only a member of the same enumeration with the same value, also for the
// enumerations whose native type converts to int (pybind11 would otherwise compare them with ints).
template <class E> py::enum_<E>& strict(py::enum_<E>& e) {
    // Assigning the attribute replaces the comparison that the enum_ constructor installed; def()
    // would only chain a second overload behind it, and the first one would go on answering. The
    // hash enum_ installed is not touched, so members still work as dictionary keys.
    e.attr("__eq__") = py::cpp_function(
        [](const py::object& a, const py::object& b) {
            // The type test comes first and && stops there, so py::int_(b) is only tried on a
            // member of the same enumeration. Comparing with None or a string therefore gives
            // False instead of a conversion error, and Comparator_type.LEQ == 0 is False whatever
            // number LEQ has.
            return py::type::handle_of(a).is(py::type::handle_of(b)) && py::int_(a).equal(py::int_(b));
        },
        py::name("__eq__"), py::is_method(e));
    // enum_ installs its own __ne__ as well, so Python would not derive != from the new __eq__;
    // without this replacement a member and an int could be neither equal nor unequal.
    e.attr("__ne__") = py::cpp_function(
        [](const py::object& a, const py::object& b) {
            // The exact negation of __eq__: || stops at differing types, so a foreign object is
            // unequal without being converted. The two lambdas have to change together.
            return !py::type::handle_of(a).is(py::type::handle_of(b)) || !py::int_(a).equal(py::int_(b));
        },
        py::name("__ne__"), py::is_method(e));
    return e;
}

// The members are not exported into the module (no export_values), because names repeat between
// the enumerations: BEST and BDD stand in three of them and BOTH in two. Python reaches them
// through their class, as in AMK_Encoder_type.BEST.
void bind_pb_enums(py::module_& m) {
    py::enum_<BIMANDER_M_IS> bim(m, "Bimander_m_is");
    bim.value("N_HALF", BIMANDER_M_IS::N_HALF).value("N_SQRT", BIMANDER_M_IS::N_SQRT).value("FIXED", BIMANDER_M_IS::FIXED);
    strict(bim);
    using amo = PB2CNF_AMO_Encoder;
    py::enum_<amo> amo_e(m, "AMO_Encoder_type");
    amo_e.value("BEST", amo::BEST)
        .value("NESTED", amo::NESTED)
        .value("BDD", amo::BDD)
        .value("BIMANDER", amo::BIMANDER)
        .value("COMMANDER", amo::COMMANDER)
        .value("KPRODUCT", amo::KPRODUCT)
        .value("BINARY", amo::BINARY)
        .value("PAIRWISE", amo::PAIRWISE);
    strict(amo_e);
    using amk = PB2CNF_AMK_Encoder;
    py::enum_<amk> amk_e(m, "AMK_Encoder_type");
    amk_e.value("BEST", amk::BEST).value("BDD", amk::BDD).value("CARD", amk::CARD);
    strict(amk_e);
    using pbe = PB2CNF_PB_Encoder;
    py::enum_<pbe> pb_e(m, "PB_Encoder_type");
    pb_e.value("BEST", pbe::BEST)
        .value("BDD", pbe::BDD)
        .value("SWC", pbe::SWC)
        .value("SORTINGNETWORKS", pbe::SORTINGNETWORKS)
        .value("ADDER", pbe::ADDER)
        .value("BINARY_MERGE", pbe::BINARY_MERGE);
    strict(pb_e);
    // The unqualified member names show an unscoped native enumeration, which converts to int by
    // itself; this is the kind for which strict() changes the result of a comparison with a
    // number.
    py::enum_<PBTYPE> type_e(m, "PBTYPE");
    type_e.value("DONTCARE", DONTCARE).value("AMO", AMO).value("AMK", AMK).value("PB", PB);
    strict(type_e);
    py::enum_<PBL::Comparator> cmp(m, "Comparator_type");
    cmp.value("LEQ", PBL::LEQ).value("GEQ", PBL::GEQ).value("BOTH", PBL::BOTH);
    strict(cmp);
    using dir = PBL::Sorting::Impl_Dir;
    py::enum_<dir> dir_e(m, "Sorting_Impl_Dir");
    dir_e.value("INPUT_TO_OUTPUT", dir::INPUT_TO_OUTPUT).value("OUTPUT_TO_INPUT", dir::OUTPUT_TO_INPUT).value("BOTH", dir::BOTH);
    strict(dir_e);
}

// The enumeration options go through lambdas that return by value: def_readwrite would hand Python
// a reference into the configuration, and a value read earlier would change with the next
// assignment. The option set is copied both ways, so adding to the set that was read changes
// nothing until it is assigned back.
void bind_config(py::module_& m) {
    using C = PBConfigClass;
    // The holder is a shared_ptr because encoders and clause databases built from a configuration
    // share it with Python.
    py::class_<C, std::shared_ptr<C>>(m, "PBConfig", "Encoder configuration: which encoding each constraint kind gets.")
        .def(py::init<>())
        .def_property("pb_encoder", [](const C& c) { return c.pb_encoder; }, [](C& c, PB2CNF_PB_Encoder v) { c.pb_encoder = v; })
        .def_property("amk_encoder", [](const C& c) { return c.amk_encoder; }, [](C& c, PB2CNF_AMK_Encoder v) { c.amk_encoder = v; })
        .def_property("amo_encoder", [](const C& c) { return c.amo_encoder; }, [](C& c, PB2CNF_AMO_Encoder v) { c.amo_encoder = v; })
        .def_property("bimander_m_is", [](const C& c) { return c.bimander_m_is; }, [](C& c, BIMANDER_M_IS v) { c.bimander_m_is = v; })
        .def_readwrite("bimander_m", &C::bimander_m)
        .def_readwrite("k_product_minimum_lit_count_for_splitting", &C::k_product_minimum_lit_count_for_splitting)
        .def_readwrite("k_product_k", &C::k_product_k)
        .def_readwrite("commander_encoding_k", &C::commander_encoding_k)
        .def_readwrite("use_formula_cache", &C::use_formula_cache)
        .def_readwrite("print_used_encodings", &C::print_used_encodings)
        .def_readwrite("check_for_dup_literals", &C::check_for_dup_literals)
        .def_readwrite("use_gac_binary_merge", &C::use_gac_binary_merge)
        .def_readwrite("binary_merge_no_support_for_single_bits", &C::binary_merge_no_support_for_single_bits)
        .def_readwrite("use_recursive_bdd_test", &C::use_recursive_bdd_test)
        .def_readwrite("use_real_robdds", &C::use_real_robdds)
        .def_readwrite("use_watch_dog_encoding_in_binary_merger", &C::use_watch_dog_encoding_in_binary_merger)
        .def_readwrite("just_approximate", &C::just_approximate)
        .def_readwrite("debug_value", &C::debug_value)
        .def_property("cmd_line_options", [](const C& c) { return c.cmd_line_options; },
                      [](C& c, const std::set<std::string>& v) { c.cmd_line_options = v; })
        .def_readwrite("config_name", &C::config_name)
        .def_readwrite("approximate_max_value", &C::approximate_max_value)
        .def_readwrite("max_clauses_per_constraint", &C::max_clauses_per_constraint);
}

void bind_statistic(py::module_& m) {
    // The counters are read-only from Python, so counting afresh takes a new Statistic handed to a
    // new encoder.
    py::class_<statistic, std::shared_ptr<statistic>>(m, "Statistic")
        .def(py::init<>())
        .def_readonly("bdd_gates_encodings", &statistic::bdd_gates_encodings)
        .def_readonly("bdd_clause_encodings", &statistic::bdd_clause_encodings)
        .def_readonly("card_encodings", &statistic::card_encodings)
        .def_readonly("adder_encodings", &statistic::adder_encodings)
        .def_readonly("amo_encodings", &statistic::amo_encodings)
        .def_readonly("clause", &statistic::clause)
        .def_readonly("trivial", &statistic::trivial)
        .def_readonly("amo", &statistic::amo)
        .def_readonly("amk", &statistic::amk)
        .def_readonly("pb", &statistic::pb)
        .def("print_statistic", &statistic::printStatistic)
        .def("print_statistic_relative", &statistic::printStatisticRelative);
}

} // namespace

// The enumerations are registered before the classes that use them, because pybind11 writes a
// method's signature text when it is bound and shows the native type name for a type it does not
// know yet.
void pybind_submodule_pbct(py::module_& m) {
    note_python_thread();
    bind_pb_enums(m);
    bind_config(m);
    bind_statistic(m);
    bind_pbct_classes(m);
    m.attr("__version__") = pbl_version;
    m.def("get_version", []() { return std::string(pbl_version); });
}

} // namespace zt::pyb
