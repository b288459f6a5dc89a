// Submodule pbct: clause sinks, weighted literals, the OPB reader, the encoder front, the constraint
// classes and the auxiliary-variable allocator.
#include "python/pbct_binding.h"

#include "pbl/opb_parser.h"
#include "pbl/pb2cnf.h"
#include "pbl/pb_constraint.h"

#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include <cstdio>
#include <stdexcept>
#include <string>

namespace py = pybind11;
using PBL::PBConstraint;
using PBL::WeightedLit;
using clauses_t = std::vector<std::vector<int32_t>>;
using wlits_t = std::vector<WeightedLit>;

namespace zt::pyb {

// ---- recording allocator ----------------------------------------------------------------------

recording_aux_vars::~recording_aux_vars() {
    if (!target_) return;
    if (Py_IsInitialized()) {
        py::gil_scoped_acquire gil;
        target_ = py::object();
    } else {
        target_.release();
    }
}

void recording_aux_vars::start(py::list target) {
    flush();
    target_ = std::move(target);
    startRememberReturnedVariables(&record_);
}

void recording_aux_vars::stop() {
    flush();
    stopRememerReturnedVariables();
    target_ = py::object();
}

void recording_aux_vars::flush() {
    if (target_ && !record_.empty()) {
        py::list target = py::reinterpret_borrow<py::list>(target_);
        for (int32_t v : record_) target.append(v);
    }
    record_.clear();
}

void flush_record(AuxVarManager& aux) {
    if (auto* r = dynamic_cast<recording_aux_vars*>(&aux)) r->flush();
}

record_guard::~record_guard() {
    try {
        flush_record(aux_);
    } catch (...) {
        // A failing append must not replace the error already on its way out.
    }
}

namespace {

// Texts of operations that append to a caller's string: built into a fresh string.
template <class T, class F> std::string text_of(const T& obj, F f) {
    std::string s;
    (obj.*f)(s);
    return s;
}

std::string weighted_lit_text(const WeightedLit& w) {
    char buf[28];
    std::snprintf(buf, sizeof buf, "%lld%s%d", static_cast<long long>(w.weight), w.weight < 0 ? " ~" : " ", w.lit);
    return buf;
}

// Calls a list-based encoding into a native clause list, then extends the caller's list with the
// clauses produced (the native call cannot append to a Python list itself).
// A constraint the encoder could not represent becomes OverflowError (sums beyond 64-bit integers)
// or ValueError (anything else), carrying the error line that was logged.
void raise_on_failure(const PB2CNF& e) {
    switch (e.getFailure()) {
        case PBL::encode_failure::none: return;
        case PBL::encode_failure::overflow: throw std::overflow_error(e.getFailureReason());
        default: throw std::invalid_argument(e.getFailureReason());
    }
}

template <class F> int32_t into_list(const PB2CNF& e, py::list formula, F encode) {
    clauses_t produced;
    const int32_t result = encode(produced);
    raise_on_failure(e);
    for (const auto& clause : produced) formula.append(py::cast(clause));
    return result;
}

// Whether a tightening would need incremental data that is missing; logs the error line then.
bool missing_inc_data(const IncSimplePBConstraint* c) {
    if (c != nullptr && c->inc_data) return false;
    PBL::log_e("c [PBL] error: incremental constraint was not encoded");
    return true;
}

void bind_clause_databases(py::module_& m) {
    py::class_<ClauseDatabase, PyClauseDatabase, std::shared_ptr<ClauseDatabase>>(m, "ClauseDatabase")
        .def(py::init<>())
        .def(py::init<const std::shared_ptr<PBConfigClass>&>())
        .def("add_conditional", &ClauseDatabase::addConditional)
        .def("add_conditionals", &ClauseDatabase::addConditionals)
        .def("get_conditionals", [](ClauseDatabase& db) { return std::vector<int32_t>(db.getConditionals()); })
        .def("add_clause", &ClauseDatabase::add_clause)
        .def("add_formula",
             [](ClauseDatabase& db, const std::shared_ptr<FormulaClass>& f, AuxVarManager& aux) {
                 record_guard g(aux);
                 db.addFormula(f, aux);
             })
        .def("add_unsat", &ClauseDatabase::addUnsat)
        .def("is_set_to_unsat", &ClauseDatabase::isSetToUnsat)
        .def("delete_is_set_to_unsat_flag", &ClauseDatabase::deleteIsSetToUnsatFlag)
        .def("add_clauses", &ClauseDatabase::addClauses)
        .def("__repr__", [](const ClauseDatabase& db) { return text_of(db, &ClauseDatabase::to_string); })
        .def("__str__", [](const ClauseDatabase& db) { return text_of(db, &ClauseDatabase::to_string); })
        .def("to_string", [](const ClauseDatabase& db, std::string s) { db.to_string(s); });

    using V = VectorClauseDatabase;
    py::class_<V, ClauseDatabase, std::shared_ptr<V>>(m, "VectorClauseDatabase")
        .def(py::init<>())
        .def(py::init<const std::shared_ptr<PBConfigClass>&>())
        .def("get_clauses", [](const V& db) { return clauses_t(db.getClauses()); })
        .def("print_formula", &V::printFormula)
        .def("clear_database", &V::clearDatabase)
        .def("reset_internal_unsat_state", &V::resetInternalUnsatState)
        .def("__repr__", [](const V& db) { return text_of(db, &V::to_string); })
        .def("__str__", [](const V& db) { return text_of(db, &V::to_string); })
        .def("to_string", [](const V& db, std::string s) { db.to_string(s); });
}

void bind_weighted_lit(py::module_& m) {
    py::class_<WeightedLit, std::shared_ptr<WeightedLit>>(m, "WeightedLit")
        .def(py::init([]() { return std::make_shared<WeightedLit>(0, 0); }))
        .def(py::init<int32_t, int64_t>())
        .def(py::init<const WeightedLit&>())
        .def_readwrite("lit", &WeightedLit::lit)
        .def_readwrite("weight", &WeightedLit::weight)
        .def(py::self < py::self)
        .def(py::self > py::self)
        .def(py::self == py::self)
        .def(py::self != py::self)
        .def_static("comp_variable_asc", &WeightedLit::compVariable_asc)
        .def_static("comp_variable_des", &WeightedLit::compVariable_des)
        .def_static("comp_variable_des_var", &WeightedLit::compVariable_des_var)
        .def("__repr__", &weighted_lit_text)
        .def("__str__", &weighted_lit_text)
        .def("to_string", [](const WeightedLit& w, std::string s) { s += weighted_lit_text(w); });
}

void bind_parser(py::module_& m) {
    py::class_<PBParser, std::shared_ptr<PBParser>>(m, "PBParser")
        .def(py::init<>())
        .def("parse_file", &PBParser::parseFile)
        .def("get_max_var_id", &PBParser::getMaxVarID)
        .def("get_obj_constraint", &PBParser::getObjConstraint)
        .def("has_objective_function", &PBParser::hasObjectiveFunction)
        .def("is_ok", &PBParser::isOk);
}

void bind_encoder(py::module_& m) {
    using w_t = std::vector<int64_t>;
    using l_t = std::vector<int32_t>;
    py::class_<PB2CNF, std::shared_ptr<PB2CNF>>(m, "pb2cnf")
        .def(py::init<>())
        .def(py::init<const std::shared_ptr<PBConfigClass>&>())
        .def(py::init([](const std::shared_ptr<PBConfigClass>& config, statistic* stats) {
                 return std::make_shared<PB2CNF>(config, stats);
             }),
             py::keep_alive<1, 3>())
        .def("encode_at_most_k",
             [](PB2CNF& e, const l_t& lits, int64_t k, py::list formula, int32_t first) {
                 return into_list(e, formula, [&](clauses_t& f) { return e.encodeAtMostK(lits, k, f, first); });
             })
        .def("encode_at_least_K",
             [](PB2CNF& e, const l_t& lits, int64_t k, py::list formula, int32_t first) {
                 return into_list(e, formula, [&](clauses_t& f) { return e.encodeAtLeastK(lits, k, f, first); });
             })
        .def("encode_leq",
             [](PB2CNF& e, const w_t& w, const l_t& lits, int64_t leq, py::list formula, int32_t first) {
                 return into_list(e, formula, [&](clauses_t& f) { return e.encodeLeq(w, lits, leq, f, first); });
             })
        .def("encode_geq",
             [](PB2CNF& e, const w_t& w, const l_t& lits, int64_t geq, py::list formula, int32_t first) {
                 return into_list(e, formula, [&](clauses_t& f) { return e.encodeGeq(w, lits, geq, f, first); });
             })
        .def("encode_both",
             [](PB2CNF& e, const w_t& w, const l_t& lits, int64_t leq, int64_t geq, py::list formula, int32_t first) {
                 return into_list(e, formula, [&](clauses_t& f) { return e.encodeBoth(w, lits, leq, geq, f, first); });
             })
        .def("encode_inc_inital",
             [](PB2CNF& e, IncPBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
                 record_guard g(aux);
                 e.encodeIncInital(c, db, aux);
                 raise_on_failure(e);
             })
        .def("encode",
             [](PB2CNF& e, const PBConstraint& c, PBSATSolver& solver, AuxVarManager& aux, int32_t first) {
                 record_guard g(aux);
                 e.encode(c, solver, aux, first);
                 raise_on_failure(e);
             })
        .def("encode2", [](PB2CNF& e, const PBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
            record_guard g(aux);
            e.encode2(c, db, aux);
            raise_on_failure(e);
        });
}

// The conditional-literal methods that both constraint classes carry.
template <class C, class Cls> void def_conditionals(Cls& cls) {
    cls.def("add_conditional", &C::addConditional)
        .def("add_conditionals", &C::addConditionals)
        .def("clear_conditionals", &C::clearConditionals)
        .def("get_conditionals", [](const C& c) { return c.getConditionals(); });
}

// The two text operations, as methods that return None and as str() and repr().
template <class C, class Cls> void def_texts(Cls& cls) {
    cls.def("to_string", [](const C& c, std::string s) { c.to_string(s); })
        .def("to_string2", [](const C& c, std::string s) { c.to_string2(s); })
        .def("__str__", [](const C& c) { return text_of(c, &C::to_string); })
        .def("__repr__", [](const C& c) { return text_of(c, &C::to_string2); });
}

void bind_constraints(py::module_& m) {
    using C = PBConstraint;
    py::class_<C, std::shared_ptr<C>> pbc(m, "PBConstraint");
    pbc.def(py::init<>())
        .def(py::init<const C&>())
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t>())
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t, int64_t>());
    def_conditionals<C>(pbc);
    pbc.def("weighted_literals", [](const C& c) { return c.getWeightedLiterals(); })
        .def("get_weighted_literals", [](const C& c) { return c.getWeightedLiterals(); })
        .def("get_leq", &C::getLeq)
        .def("get_geq", &C::getGeq)
        .def("set_leq", &C::setLeq)
        .def("set_geq", &C::setGeq)
        .def("get_comparator", &C::getComparator)
        .def("set_comparator", &C::setComparator)
        .def("get_leq_constraint", &C::getLeqConstraint)
        .def("get_geq_constraint", &C::getGeqConstraint)
        .def("get_min_sum", &C::getMinSum)
        .def("get_max_sum", [](const C& c) { return c.PBConstraint::getMaxSum(); })
        .def("get_n", &C::getN)
        .def("print_geq", &C::printGeq)
        .def("print", &C::print)
        .def("print_nonl", &C::printNoNL);
    def_texts<C>(pbc);

    using S = SimplePBConstraint;
    py::class_<S, C, std::shared_ptr<S>>(m, "SimplePBConstraint")
        .def(py::init<>())
        .def(py::init<const S&>())
        .def(py::init<int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t>())
        .def(py::init<int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t, int64_t>())
        .def("get_type", &S::getType)
        .def("get_max_weight", &S::getMaxWeight)
        .def("get_max_sum", &S::getMaxSum)
        .def("print", &S::print)
        .def("print_nonl", &S::printNoNL)
        .def("to_string", [](const S& c, std::string s) { c.to_string(s); })
        .def("__str__", [](const S& c) { return text_of(c, &S::to_string); })
        .def("__repr__", [](const S& c) { return text_of(c, &S::to_string); });

    using I = IncSimplePBConstraint;
    py::class_<I, S, std::shared_ptr<I>>(m, "IncSimplePBConstraint")
        .def(py::init<>())
        .def(py::init<const I&>())
        .def(py::init<int64_t, int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t>())
        .def(py::init<int64_t, int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t, int64_t>())
        .def("set_incremental_data", &I::setIncrementalData)
        .def("encode_new_geq",
             [](I& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                 if (missing_inc_data(&c)) return;
                 record_guard g(aux);
                 c.encodeNewGeq(v, db, aux);
             })
        .def("encode_new_leq", [](I& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
            if (missing_inc_data(&c)) return;
            record_guard g(aux);
            c.encodeNewLeq(v, db, aux);
        });
}

void bind_inc_constraint(py::module_& m) {
    using C = IncPBConstraint;
    py::class_<C, std::shared_ptr<C>> inc(m, "IncPBConstraint");
    inc.def(py::init<>())
        .def(py::init<const C&>())
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t>())
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t, int64_t>());
    def_conditionals<C>(inc);
    inc.def("get_weighted_literals", [](const C& c) { return c.getWeightedLiterals(); })
        .def("get_leq", &C::getLeq)
        .def("get_geq", &C::getGeq)
        .def("get_comparator", &C::getComparator)
        .def("set_comparator", &C::setComparator)
        .def("get_leq_constraint", &C::getLeqConstraint)
        .def("get_geq_constraint", &C::getGeqConstraint)
        .def("get_inc_simple_pb_constraint", &C::getIncSimplePBConstraint)
        .def("set_inc_simple_pb_constraint", &C::setIncSimplePBConstraint)
        .def("set_leq_inc_simple_pb_constraint", &C::setLeqIncSimplePBConstraint)
        .def("set_geq_inc_simple_pb_constraint", &C::setGeqIncSimplePBConstraint)
        // A tightening that would reach a missing attachment, or an attachment without incremental
        // data, logs an error line and changes nothing.
        .def("encode_new_leq",
             [](C& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                 const bool refused = c.relation == PBL::GEQ && !c.is_dual_encoded;
                 if (!refused && v < c.upper_bound &&
                     missing_inc_data(c.is_dual_encoded ? c.upper_inc_simple.get() : c.inc_simple.get()))
                     return;
                 record_guard g(aux);
                 c.encodeNewLeq(v, db, aux);
             })
        .def("encode_new_geq",
             [](C& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                 const bool refused = c.relation == PBL::LEQ && !c.is_dual_encoded;
                 if (!refused && v > c.lower_bound &&
                     missing_inc_data(c.is_dual_encoded ? c.lower_inc_simple.get() : c.inc_simple.get()))
                     return;
                 record_guard g(aux);
                 c.encodeNewGeq(v, db, aux);
             })
        .def("get_non_inc_constraint", &C::getNonIncConstraint)
        .def("get_n", &C::getN)
        .def("print", &C::print);
    def_texts<C>(inc);
}

void bind_aux_vars(py::module_& m) {
    using A = AuxVarManager;
    py::class_<A, std::shared_ptr<A>>(m, "AuxVarManager")
        .def(py::init([](int32_t first) -> std::shared_ptr<A> { return std::make_shared<recording_aux_vars>(first); }))
        .def("get_variable",
             [](A& a) {
                 record_guard g(a);
                 return a.getVariable();
             })
        .def("free_variable", &A::freeVariable)
        .def("free_variables", &A::freeVariables)
        .def("free_variables2", [](A& a, std::vector<int32_t> vars) { a.freeVariables2(vars); })
        .def("get_biggest_returned_aux_var", &A::getBiggestReturnedAuxVar)
        .def("start_remember_returned_variables",
             [](A& a, py::list target) { static_cast<recording_aux_vars&>(a).start(std::move(target)); })
        .def("stop_rememer_returned_variables", [](A& a) { static_cast<recording_aux_vars&>(a).stop(); })
        .def("reset_aux_vars_to", &A::resetAuxVarsTo);
}

} // namespace

void bind_pbct_classes(py::module_& m) {
    bind_clause_databases(m);
    bind_weighted_lit(m);
    bind_parser(m);
    bind_encoder(m);
    bind_constraints(m);
    bind_inc_constraint(m);
    bind_aux_vars(m);
}

} // namespace zt::pyb
