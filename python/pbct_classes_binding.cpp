// Submodule pbct: clause sinks, weighted literals, the OPB reader, the encoder front, the constraint
// classes, the auxiliary-variable allocator and the natively held clauses of one encoding.
#include "python/bind_main.h"
#include "python/interpreter_end.h"
#include "python/pbct_binding.h"

#include "model/cnf_storage.h"

#include "pbl/opb_parser.h"
#include "pbl/pb2cnf.h"
#include "pbl/pb_constraint.h"

#include <pybind11/operators.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace py = pybind11;
using PBL::PBConstraint;
using PBL::WeightedLit;
using clauses_t = std::vector<std::vector<int32_t>>;
using wlits_t = std::vector<WeightedLit>;

namespace zt::pyb {

// ---- recording allocator ----------------------------------------------------------------------

recording_aux_vars::~recording_aux_vars() {
    // An empty target_ means that nothing is being recorded. There is then no Python reference to
    // give up, and the allocator ends without taking the interpreter lock.
    if (!target_) return;
    // After the interpreter's finalisation neither its lock nor a reference count may be touched,
    // so the two cases drop the list differently.
    if (Py_IsInitialized()) {
        // The last owner may be native code on a thread without the lock. target_ is emptied
        // inside this scope because the member's own destructor runs only after the body, when the
        // lock has been given back.
        const gil_taken gil;
        target_ = py::object();
    } else {
        // release() forgets the pointer without lowering the count, so the member's destructor
        // finds nothing to do; the list's memory is left to the end of the process.
        target_.release();
    }
}

// The flush comes first so that numbers recorded for a previous list still reach that list and do
// not turn up in the new one.
void recording_aux_vars::start(py::list target) {
    flush();
    target_ = std::move(target);
    // The native allocator keeps the address of record_ until stop(), so the vector has to stay
    // where it is; the deleted copy operations of the class guard this.
    startRememberReturnedVariables(&record_);
}

// The order matters: the flush needs target_, and the native allocator must let go of record_
// before the list is dropped, or later numbers would collect with nowhere to go.
void recording_aux_vars::stop() {
    flush();
    stopRememerReturnedVariables();
    target_ = py::object();
}

// Needs the interpreter lock. Numbers are appended in the order they were handed out, and record_
// is then emptied in place, so the next flush delivers only new ones.
void recording_aux_vars::flush() {
    if (target_ && !record_.empty()) {
        // target_ is a py::object and not a py::list because a default-built py::list is a real
        // empty list, while an empty object can stand for "not recording". The borrowed list adds
        // a reference that keeps it alive during the loop.
        py::list target = py::reinterpret_borrow<py::list>(target_);
        for (int32_t v : record_) target.append(v);
    }
    record_.clear();
}

void flush_record(AuxVarManager& aux) {
    // The cast gives null for an allocator that is not a recording one, which makes the call
    // harmless for any AuxVarManager.
    if (auto* r = dynamic_cast<recording_aux_vars*>(&aux)) r->flush();
}

record_guard::~record_guard() {
    // A destructor is noexcept, so an exception leaving it would end the process; it is stopped
    // here on the normal path too.
    try {
        flush_record(aux_);
    } catch (...) {
        // A failing append must not replace the error already on its way out.
    }
}

namespace {

// Texts of operations that append to a caller's string: built into a fresh string.
template <class T, class F> std::string text_of(const T& obj, F f) {
    // f is a pointer to a member function taking a std::string&, so one helper serves both
    // to_string and to_string2 of the bound classes.
    std::string s;
    (obj.*f)(s);
    return s;
}

std::string weighted_lit_text(const WeightedLit& w) {
    char buf[28];
    // Weight 3 with literal -5 gives "3 -5", and weight -2 with literal 5 gives "-2 ~5": the sign
    // of the weight chooses the separator, while a negative literal prints its own minus. The cast
    // to long long matches %lld on platforms where int64_t is a long.
    std::snprintf(buf, sizeof buf, "%lld%s%d", static_cast<long long>(w.weight), w.weight < 0 ? " ~" : " ", w.lit);
    return buf;
}

// Calls a list-based encoding into a native clause list, then extends the caller's list with the
// clauses produced (the native call cannot append to a Python list itself).
// A constraint the encoder could not represent becomes OverflowError (sums beyond 64-bit integers)
// or ValueError (anything else), carrying the error line that was logged.
void raise_on_failure(const PB2CNF& e) {
    // The encoder reports a failure as a state and not as an exception, so a binding has to ask
    // after its native call. pybind11 translates std::overflow_error to OverflowError and
    // std::invalid_argument to ValueError; the default arm makes a failure kind added later raise
    // as well.
    switch (e.getFailure()) {
        case PBL::encode_failure::none: return;
        case PBL::encode_failure::overflow: throw std::overflow_error(e.getFailureReason());
        default: throw std::invalid_argument(e.getFailureReason());
    }
}

// formula is a handle to the caller's own list, so appending to it is visible to the caller. The
// encoding goes into a native list first and the failure check stands before the first append: a
// constraint that could not be encoded leaves the caller's list as it was. e must be the encoder
// that encode uses, or the check would ask the wrong object.
template <class F> int32_t into_list(const PB2CNF& e, py::list formula, F encode) {
    clauses_t produced;
    const int32_t result = encode(produced);
    raise_on_failure(e);
    for (const auto& clause : produced) formula.append(py::cast(clause));
    return result;
}

// Whether a tightening would need incremental data that is missing; logs the error line then.
bool missing_inc_data(const IncSimplePBConstraint* c) {
    // Null counts as missing, so a caller can pass the get() of an empty attachment directly. A
    // true result means the caller must return without tightening.
    if (c != nullptr && c->inc_data) return false;
    PBL::log_e("c [PBL] error: incremental constraint was not encoded");
    return true;
}

void bind_clause_databases(py::module_& m) {
    // PyClauseDatabase is the trampoline: native code that writes to a ClauseDatabase& reaches the
    // addClauseIntern of a Python subclass through it.
    py::class_<ClauseDatabase, PyClauseDatabase, std::shared_ptr<ClauseDatabase>>(
        m, "ClauseDatabase", "Clause sink: a Python subclass receives every clause in its addClauseIntern(clause).")
        .def(py::init<>(), "A database without configuration.")
        .def(py::init<const std::shared_ptr<PBConfigClass>&>(), py::arg("config"), "A database sharing the configuration.")
        .def("add_conditional", &ClauseDatabase::addConditional, py::arg("lit"),
             "Every clause added afterwards gets the negation of this literal appended.")
        .def("add_conditionals", &ClauseDatabase::addConditionals, py::arg("lits"), "add_conditional for each literal.")
        .def("get_conditionals", [](ClauseDatabase& db) { return std::vector<int32_t>(db.getConditionals()); },
             "A copy of the conditional literals.")
        .def("add_clause", &ClauseDatabase::add_clause, py::arg("clause"),
             "Adds one clause (a list of DIMACS literals) with the negated conditionals appended.")
        .def(
            "add_formula",
            [](ClauseDatabase& db, const std::shared_ptr<FormulaClass>& f, AuxVarManager& aux) {
                // The guard is declared before the native call, so its destructor runs after it
                // and moves the numbers taken from aux into the caller's list, also when the call
                // throws.
                record_guard g(aux);
                db.addFormula(f, aux);
            },
            py::arg("formula"), py::arg("aux_vars"), "Not usable from Python (the gate formula type has no class).")
        .def("add_unsat", &ClauseDatabase::addUnsat, "Sets the unsat flag and adds the empty clause.")
        .def("is_set_to_unsat", &ClauseDatabase::isSetToUnsat, "Whether the unsat flag is set.")
        .def("delete_is_set_to_unsat_flag", &ClauseDatabase::deleteIsSetToUnsatFlag, "Clears the unsat flag.")
        .def("add_clauses", &ClauseDatabase::addClauses, py::arg("clauses"), "add_clause for each clause, in order.")
        .def("__repr__", [](const ClauseDatabase& db) { return text_of(db, &ClauseDatabase::to_string); })
        .def("__str__", [](const ClauseDatabase& db) { return text_of(db, &ClauseDatabase::to_string); })
        .def("to_string", [](const ClauseDatabase& db, std::string s) { db.to_string(s); });

    using V = VectorClauseDatabase;
    // ClauseDatabase has to be registered before this class names it as its base, and both need
    // the same kind of holder, or pybind11 refuses the registration.
    py::class_<V, ClauseDatabase, std::shared_ptr<V>>(m, "VectorClauseDatabase",
                                                      "Clause sink that stores every clause, in arrival order.")
        .def(py::init<>(), "An empty store without configuration.")
        .def(py::init<const std::shared_ptr<PBConfigClass>&>(), py::arg("config"),
             "An empty store sharing the configuration.")
        .def("get_clauses", [](const V& db) { return clauses_t(db.getClauses()); },
             "A new list with a copy of every stored clause.")
        .def("print_formula", &V::printFormula, "The clauses as DIMACS lines (' 1 -2 0').")
        .def("clear_database", &V::clearDatabase, "Removes all clauses and clears the unsat flag.")
        .def("reset_internal_unsat_state", &V::resetInternalUnsatState, "Clears the unsat flag only.")
        .def("__repr__", [](const V& db) { return text_of(db, &V::to_string); })
        .def("__str__", [](const V& db) { return text_of(db, &V::to_string); })
        .def("to_string", [](const V& db, std::string s) { db.to_string(s); });
}

void bind_weighted_lit(py::module_& m) {
    // The literal comes before the weight here, while the encode methods of pb2cnf take the
    // weights first. Defining == without a hash makes pybind11 set __hash__ to None, so a
    // WeightedLit, whose fields can change, cannot be a dictionary key or a set member.
    py::class_<WeightedLit, std::shared_ptr<WeightedLit>>(m, "WeightedLit", "A literal with its weight.")
        .def(py::init([]() { return std::make_shared<WeightedLit>(0, 0); }), "Literal 0, weight 0.")
        .def(py::init<int32_t, int64_t>(), py::arg("lit"), py::arg("weight"),
             "A DIMACS literal (negative: negated) and its weight.")
        .def(py::init<const WeightedLit&>(), py::arg("other"), "A copy.")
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
    py::class_<PBParser, std::shared_ptr<PBParser>>(m, "PBParser", "Reader of OPB files.")
        .def(py::init<>())
        .def(
            "parse_file",
            [](PBParser& parser, const std::string& path) {
                // The file is read without the interpreter lock, so other Python threads run
                // meanwhile. Nothing inside the lambda may touch a Python object: the path has
                // already been converted to a std::string and the result is a native vector, which
                // becomes a Python list only after the return.
                std::vector<PBL::PBConstraint> read =
                    without_gil(service_need::root, [&] { return parser.parseFile(path); });
                // A refusal is told from an empty model: the text's faults raise ValueError, the
                // file's or pipe's OSError, each naming the reason.
                if (parser.refusal == PBParser::failure::text) throw py::value_error(parser.error);
                // By this point the lock is held again, which setting a Python error needs.
                if (parser.refusal == PBParser::failure::input) {
                    // pybind11 has no ready exception class for OSError, so the error is set
                    // through the C interface; error_already_set then picks up the pending error
                    // and carries it out.
                    PyErr_SetString(PyExc_OSError, parser.error.c_str());
                    throw py::error_already_set();
                }
                return read;
            },
            py::arg("path"),
            "Reads an OPB file and returns its constraints. A text that is no OPB model raises ValueError, a file "
            "or pipe that cannot be read OSError; is_ok() tells whether the last read succeeded.")
        .def("get_max_var_id", &PBParser::getMaxVarID, "The largest variable number of the last file read.")
        .def("get_obj_constraint", &PBParser::getObjConstraint, "A copy of the objective as a constraint.")
        .def("has_objective_function", &PBParser::hasObjectiveFunction, "Whether the last file had an objective.")
        .def("is_ok", &PBParser::isOk, "Whether the last read succeeded.");
}

void bind_encoder(py::module_& m) {
    using w_t = std::vector<int64_t>;
    using l_t = std::vector<int32_t>;
    // The four list-based methods go through into_list and touch the caller's list only on
    // success. The three others write straight into a sink, so whatever had been added before a
    // failure stays there.
    py::class_<PB2CNF, std::shared_ptr<PB2CNF>>(m, "pb2cnf", "Encoder of pseudo-Boolean constraints into CNF clauses.")
        .def(py::init<>(), "An encoder with its own default configuration.")
        .def(py::init<const std::shared_ptr<PBConfigClass>&>(), py::arg("config"),
             "An encoder sharing the configuration (later changes apply to the next encoding).")
        .def(py::init([](const std::shared_ptr<PBConfigClass>& config, statistic* stats) {
                 // The encoder receives stats as a bare pointer. keep_alive<1, 3> ties the two
                 // lifetimes: 1 is the new encoder, 2 the configuration and 3 the Statistic
                 // object, which must not be freed while the encoder lives. A parameter added
                 // before stats would shift that index.
                 return std::make_shared<PB2CNF>(config, stats);
             }),
             py::arg("config"), py::arg("stats"), py::keep_alive<1, 3>(),
             "An encoder sharing the configuration and counting its encodings into stats.")
        .def(
            "encode_at_most_k",
            [](PB2CNF& e, const l_t& lits, int64_t k, py::list formula, int32_t first) {
                // first is the lowest number the encoding may take for an auxiliary variable, so
                // it has to lie above the variables already in use.
                return into_list(e, formula, [&](clauses_t& f) { return e.encodeAtMostK(lits, k, f, first); });
            },
            py::arg("literals"), py::arg("k"), py::arg("formula"), py::arg("first_aux_var"),
            "At most k literals true: clauses appended to formula; returns the largest auxiliary variable used.")
        .def(
            "encode_at_least_K",
            [](PB2CNF& e, const l_t& lits, int64_t k, py::list formula, int32_t first) {
                // The capital K of encode_at_least_K is part of the Python interface;
                // encode_at_most_k has a small one.
                return into_list(e, formula, [&](clauses_t& f) { return e.encodeAtLeastK(lits, k, f, first); });
            },
            py::arg("literals"), py::arg("k"), py::arg("formula"), py::arg("first_aux_var"),
            "At least k literals true: clauses appended to formula; returns the largest auxiliary variable used.")
        .def(
            "encode_leq",
            [](PB2CNF& e, const w_t& w, const l_t& lits, int64_t leq, py::list formula, int32_t first) {
                // Weights come first, then literals, both as lists of ints, so swapped lists can
                // convert without an error. With first = 10 and no auxiliary needed the result is
                // 9, so result + 1 is the next free number whether or not any was used; only the 0
                // for lists of different length breaks that rule.
                return into_list(e, formula, [&](clauses_t& f) { return e.encodeLeq(w, lits, leq, f, first); });
            },
            py::arg("weights"), py::arg("literals"), py::arg("bound"), py::arg("formula"), py::arg("first_aux_var"),
            "sum(weights[i] * literals[i]) <= bound: clauses appended to formula; returns the largest auxiliary "
            "variable used (first_aux_var - 1 if none, 0 if the lists differ in length).")
        .def(
            "encode_geq",
            [](PB2CNF& e, const w_t& w, const l_t& lits, int64_t geq, py::list formula, int32_t first) {
                return into_list(e, formula, [&](clauses_t& f) { return e.encodeGeq(w, lits, geq, f, first); });
            },
            py::arg("weights"), py::arg("literals"), py::arg("bound"), py::arg("formula"), py::arg("first_aux_var"),
            "sum(weights[i] * literals[i]) >= bound: as encode_leq.")
        .def(
            "encode_both",
            [](PB2CNF& e, const w_t& w, const l_t& lits, int64_t leq, int64_t geq, py::list formula, int32_t first) {
                // The upper bound is passed before the lower one: leq = 5 and geq = 2 ask for a
                // sum from 2 to 5.
                return into_list(e, formula, [&](clauses_t& f) { return e.encodeBoth(w, lits, leq, geq, f, first); });
            },
            py::arg("weights"), py::arg("literals"), py::arg("leq"), py::arg("geq"), py::arg("formula"),
            py::arg("first_aux_var"), "geq <= sum(weights[i] * literals[i]) <= leq: as encode_leq.")
        .def(
            "encode_inc_inital",
            [](PB2CNF& e, IncPBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
                // When raise_on_failure throws, the guard flushes during the unwinding. That works
                // because the exception is still a native one then: no Python error is pending
                // while the numbers are appended.
                record_guard g(aux);
                e.encodeIncInital(c, db, aux);
                // The check follows the native call directly, since a failed encoding would
                // otherwise look like a finished one to Python.
                raise_on_failure(e);
            },
            py::arg("constraint"), py::arg("database"), py::arg("aux_vars"),
            "First encoding of an incremental constraint; attaches the data its later tightenings need.")
        .def(
            "encode",
            [](PB2CNF& e, const PBConstraint& c, PBSATSolver& solver, AuxVarManager& aux, int32_t first) {
                record_guard g(aux);
                e.encode(c, solver, aux, first);
                raise_on_failure(e);
            },
            py::arg("constraint"), py::arg("solver"), py::arg("aux_vars"), py::arg("first_aux_var"),
            "Not usable from Python (the solver type has no class).")
        .def(
            "encode2",
            [](PB2CNF& e, const PBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
                // The interpreter lock is kept during the encoding, because db may be a Python
                // subclass whose addClauseIntern is called from inside encode2.
                record_guard g(aux);
                e.encode2(c, db, aux);
                raise_on_failure(e);
            },
            py::arg("constraint"), py::arg("database"), py::arg("aux_vars"),
            "Encodes the constraint into the database, taking auxiliary variables from aux_vars.");
}

// The conditional-literal methods that both constraint classes carry.
template <class C, class Cls> void def_conditionals(Cls& cls) {
    // C is named by the caller and Cls deduced, so the same methods are bound on two classes that
    // share no registered base. The lambda for get_conditionals returns by value: editing the list
    // in Python does not change the constraint.
    cls.def("add_conditional", &C::addConditional, py::arg("lit"),
            "The constraint need only hold when every conditional literal is true.")
        .def("add_conditionals", &C::addConditionals, py::arg("lits"), "add_conditional for each literal.")
        .def("clear_conditionals", &C::clearConditionals, "Removes all conditionals.")
        .def("get_conditionals", [](const C& c) { return c.getConditionals(); }, "A copy of the conditionals.");
}

// The two text operations, as methods that return None and as str() and repr().
template <class C, class Cls> void def_texts(Cls& cls) {
    // str() shows the text of to_string and repr() that of to_string2.
    cls.def("to_string", [](const C& c, std::string s) { c.to_string(s); })
        .def("to_string2", [](const C& c, std::string s) { c.to_string2(s); })
        .def("__str__", [](const C& c) { return text_of(c, &C::to_string); })
        .def("__repr__", [](const C& c) { return text_of(c, &C::to_string2); });
}

void bind_constraints(py::module_& m) {
    using C = PBConstraint;
    // The three constraint classes form a chain, and each is registered after its base. A method
    // bound again in a derived class hides the inherited one instead of becoming an overload of
    // it.
    py::class_<C, std::shared_ptr<C>> pbc(m, "PBConstraint", "A pseudo-Boolean constraint over weighted literals.");
    // The two constructors that take literals differ in their number of bounds. With two, the <=
    // bound comes first: (lits, BOTH, 5, 2) means a sum from 2 to 5.
    pbc.def(py::init<>(), "No literals, LEQ, both bounds 0.")
        .def(py::init<const C&>(), py::arg("other"), "A copy.")
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t>(), py::arg("weighted_lits"), py::arg("comparator"),
             py::arg("bound"), "LEQ sets the <= bound, GEQ the >= bound, BOTH both bounds to the value.")
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t, int64_t>(), py::arg("weighted_lits"),
             py::arg("comparator"), py::arg("leq"), py::arg("geq"), "Weighted literals, comparator, <= bound, >= bound.");
    def_conditionals<C>(pbc);
    // The getters return copies, so changing a returned literal does not change the constraint.
    // get_max_sum names PBConstraint::getMaxSum in full, which runs that version whatever the
    // object's actual class; SimplePBConstraint binds its own getMaxSum under the same name.
    pbc.def("weighted_literals", [](const C& c) { return c.getWeightedLiterals(); })
        .def("get_weighted_literals", [](const C& c) { return c.getWeightedLiterals(); })
        .def("get_leq", &C::getLeq)
        .def("get_geq", &C::getGeq)
        .def("set_leq", &C::setLeq, py::arg("leq"), "Sets the <= bound.")
        .def("set_geq", &C::setGeq, py::arg("geq"), "Sets the >= bound.")
        .def("get_comparator", &C::getComparator)
        .def("set_comparator", &C::setComparator, py::arg("comparator"), "Sets the comparator (bounds unchanged).")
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
    // max_sum and max_weight are given by the caller, both as plain integers next to each other,
    // so their order is easily mixed up. Unlike the base class, str() and repr() both use
    // to_string here.
    py::class_<S, C, std::shared_ptr<S>>(m, "SimplePBConstraint", "A normalised constraint with its type.")
        .def(py::init<>())
        .def(py::init<const S&>(), py::arg("other"))
        .def(py::init<int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t>(), py::arg("max_sum"),
             py::arg("max_weight"), py::arg("type"), py::arg("weighted_lits"), py::arg("comparator"), py::arg("bound"))
        .def(py::init<int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t, int64_t>(),
             py::arg("max_sum"), py::arg("max_weight"), py::arg("type"), py::arg("weighted_lits"),
             py::arg("comparator"), py::arg("leq"), py::arg("geq"))
        .def("get_type", &S::getType)
        .def("get_max_weight", &S::getMaxWeight)
        .def("get_max_sum", &S::getMaxSum)
        .def("print", &S::print)
        .def("print_nonl", &S::printNoNL)
        .def("to_string", [](const S& c, std::string s) { c.to_string(s); })
        .def("__str__", [](const S& c) { return text_of(c, &S::to_string); })
        .def("__repr__", [](const S& c) { return text_of(c, &S::to_string); });

    using I = IncSimplePBConstraint;
    // The constructors take an offset as third argument, between max_weight and type, which
    // SimplePBConstraint's do not have. The text methods are inherited from SimplePBConstraint.
    py::class_<I, S, std::shared_ptr<I>>(m, "IncSimplePBConstraint",
                                         "A normalised constraint whose bounds can be tightened after its first encoding.")
        .def(py::init<>())
        .def(py::init<const I&>(), py::arg("other"))
        .def(py::init<int64_t, int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t>(),
             py::arg("max_sum"), py::arg("max_weight"), py::arg("offset"), py::arg("type"), py::arg("weighted_lits"),
             py::arg("comparator"), py::arg("bound"))
        .def(py::init<int64_t, int64_t, int64_t, PBTYPE, const wlits_t&, PBL::Comparator, int64_t, int64_t>(),
             py::arg("max_sum"), py::arg("max_weight"), py::arg("offset"), py::arg("type"), py::arg("weighted_lits"),
             py::arg("comparator"), py::arg("leq"), py::arg("geq"))
        .def("set_incremental_data", &I::setIncrementalData, py::arg("data"),
             "Not usable from Python (the incremental data type has no class).")
        .def(
            "encode_new_geq",
            [](I& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                // A constraint that was never encoded has no inc_data to tighten from. The call
                // then returns None after the log line, just as a successful one does, so Python
                // sees no exception. The test stands before the guard because no number has been
                // handed out yet.
                if (missing_inc_data(&c)) return;
                record_guard g(aux);
                c.encodeNewGeq(v, db, aux);
            },
            py::arg("geq"), py::arg("database"), py::arg("aux_vars"),
            "Tightens the >= bound, adding only the clauses the tighter bound needs.")
        .def(
            "encode_new_leq",
            [](I& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                // The same test as for the >= bound; both directions depend on the one inc_data.
                if (missing_inc_data(&c)) return;
                record_guard g(aux);
                c.encodeNewLeq(v, db, aux);
            },
            py::arg("leq"), py::arg("database"), py::arg("aux_vars"),
            "Tightens the <= bound, adding only the clauses the tighter bound needs.");
}

void bind_inc_constraint(py::module_& m) {
    using C = IncPBConstraint;
    // Depending on is_dual_encoded, tightening uses either the single attachment inc_simple or the
    // pair upper_inc_simple and lower_inc_simple, one for each bound. The three setters below
    // replace these attachments.
    py::class_<C, std::shared_ptr<C>> inc(m, "IncPBConstraint", "A constraint encoded once, then tightened.");
    inc.def(py::init<>())
        .def(py::init<const C&>(), py::arg("other"))
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t>(), py::arg("weighted_lits"), py::arg("comparator"),
             py::arg("bound"), "LEQ sets the <= bound, any other comparator the >= bound.")
        .def(py::init<const wlits_t&, PBL::Comparator, int64_t, int64_t>(), py::arg("weighted_lits"),
             py::arg("comparator"), py::arg("leq"), py::arg("geq"));
    def_conditionals<C>(inc);
    inc.def("get_weighted_literals", [](const C& c) { return c.getWeightedLiterals(); })
        .def("get_leq", &C::getLeq)
        .def("get_geq", &C::getGeq)
        .def("get_comparator", &C::getComparator)
        .def("set_comparator", &C::setComparator, py::arg("comparator"))
        .def("get_leq_constraint", &C::getLeqConstraint)
        .def("get_geq_constraint", &C::getGeqConstraint)
        .def("get_inc_simple_pb_constraint", &C::getIncSimplePBConstraint)
        .def("set_inc_simple_pb_constraint", &C::setIncSimplePBConstraint, py::arg("constraint"))
        .def("set_leq_inc_simple_pb_constraint", &C::setLeqIncSimplePBConstraint, py::arg("constraint"))
        .def("set_geq_inc_simple_pb_constraint", &C::setGeqIncSimplePBConstraint, py::arg("constraint"))
        // A tightening that would reach a missing attachment, or an attachment without incremental
        // data, logs an error line and changes nothing.
        .def("encode_new_leq",
             [](C& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                 // A >= constraint that is not dual encoded has no <= side to tighten. This case
                 // skips the attachment test and its log line, and goes to the native
                 // encodeNewLeq.
                 const bool refused = c.relation == PBL::GEQ && !c.is_dual_encoded;
                 // Only a value below the present bound needs an attachment. With upper_bound 10,
                 // a call with 10 or 12 goes straight on to the native method, while 7 first
                 // requires upper_inc_simple (dual encoded) or inc_simple to be there and to carry
                 // incremental data.
                 if (!refused && v < c.upper_bound &&
                     missing_inc_data(c.is_dual_encoded ? c.upper_inc_simple.get() : c.inc_simple.get()))
                     return;
                 record_guard g(aux);
                 c.encodeNewLeq(v, db, aux);
             },
             py::arg("leq"), py::arg("database"), py::arg("aux_vars"),
             "Tightens the <= bound below the initial one, adding only the clauses it needs.")
        .def("encode_new_geq",
             [](C& c, int64_t v, ClauseDatabase& db, AuxVarManager& aux) {
                 // The mirror case: a <= constraint that is not dual encoded has no >= side.
                 const bool refused = c.relation == PBL::LEQ && !c.is_dual_encoded;
                 // The comparison turns round for the lower bound: with lower_bound 4, the values
                 // 4 and 3 pass without the test, and 6 needs lower_inc_simple or inc_simple.
                 if (!refused && v > c.lower_bound &&
                     missing_inc_data(c.is_dual_encoded ? c.lower_inc_simple.get() : c.inc_simple.get()))
                     return;
                 record_guard g(aux);
                 c.encodeNewGeq(v, db, aux);
             },
             py::arg("geq"), py::arg("database"), py::arg("aux_vars"),
             "Tightens the >= bound above the initial one, adding only the clauses it needs.")
        .def("get_non_inc_constraint", &C::getNonIncConstraint)
        .def("get_n", &C::getN)
        .def("print", &C::print);
    def_texts<C>(inc);
}

void bind_aux_vars(py::module_& m) {
    using A = AuxVarManager;
    // The one constructor bound here builds a recording_aux_vars, and the static_casts in the two
    // recording methods rely on it; binding another way to make an AuxVarManager would break them.
    // Starting at 10, get_biggest_returned_aux_var gives 9 before the first number is handed out
    // and 11 after 10 and 11.
    py::class_<A, std::shared_ptr<A>>(m, "AuxVarManager", "Allocator of auxiliary variable numbers.")
        .def(py::init([](int32_t first) -> std::shared_ptr<A> { return std::make_shared<recording_aux_vars>(first); }),
             py::arg("first_aux_var"), "Hands out numbers from first_aux_var upwards.")
        .def(
            "get_variable",
            [](A& a) {
                // The return value is computed before the guard's destructor runs, so the number
                // is already in the recording list when Python receives it.
                record_guard g(a);
                return a.getVariable();
            },
            "Hands out a freed number if any, else the next free number.")
        .def("free_variable", &A::freeVariable, py::arg("var"), "Makes the number available again.")
        .def("free_variables", &A::freeVariables, py::arg("first"), py::arg("last"),
             "Frees every number from first to last, both included.")
        .def(
            "free_variables2", [](A& a, std::vector<int32_t> vars) { a.freeVariables2(vars); }, py::arg("vars"),
            "Frees each number of the list.")
        .def("get_biggest_returned_aux_var", &A::getBiggestReturnedAuxVar, "The next free number minus one.")
        .def(
            "start_remember_returned_variables",
            [](A& a, py::list target) { static_cast<recording_aux_vars&>(a).start(std::move(target)); },
            py::arg("target"), "Appends every number handed out from now on to the list target.")
        .def(
            "stop_rememer_returned_variables", [](A& a) { static_cast<recording_aux_vars&>(a).stop(); },
            "Ends the recording.")
        .def("reset_aux_vars_to", &A::resetAuxVarsTo, py::arg("next_var"),
             "Sets the next free number and drops the freed numbers not below it.");
}

// The clauses of one encoding, kept natively so that a model writes them into its storage without
// a Python object per clause or literal. Numbers the caller's table gives (table[v] >= 0) are model
// variables; every other number is an auxiliary, indexed from a first index in the order it first
// occurs, clause by clause. The clauses are read as a conjunction of disjunctions: a clause with a
// literal and its negation holds (it is dropped), an empty clause or two opposite unit clauses make
// the whole false.
// Every clause of an encoding in arrival order, in one literal array: no allocation per clause.
class flat_clause_database : public ClauseDatabase {
public:
    explicit flat_clause_database(const std::shared_ptr<PBConfigClass>& config) : ClauseDatabase(config) {}
    // An empty clause adds no literal but still an end, so it is not lost: the clauses (1 -2), ()
    // and (3) give lits 1, -2, 3 and ends 2, 2, 3.
    void addClauseIntern(const std::vector<int32_t>& clause) override {
        lits.insert(lits.end(), clause.begin(), clause.end());
        ends.push_back(lits.size());
    }

    // Both arrays are public so that encoded_clauses can move them out once the encoding is
    // complete.
    std::vector<int32_t> lits;
    std::vector<size_t> ends; // clause c is lits[ends[c - 1], ends[c])
};

// The object is used in two steps. resolve() sorts variables into model and auxiliary ones and
// picks the clauses to keep, and store() writes those clauses with the tables resolve() left.
// Before the first resolve() nothing is kept, so store() would write no clause. resolve() leaves
// the literals alone and may run again with another table.
class encoded_clauses {
public:
    // Python receives these as plain ints, so the numbers are part of the interface and must not
    // be reordered.
    enum state : int { falsum = 0, verum = 1, kept = 2 };

    explicit encoded_clauses(flat_clause_database&& db)
        : lits_(std::move(db.lits)), ends_(std::move(db.ends)) {}

    // The table is taken by value and kept, because store() needs it again. first_index must not
    // be negative: a negative entry in aux_ means "no index yet".
    int resolve(std::vector<int64_t> table, int32_t first_index) {
        table_ = std::move(table);
        // Everything derived from an earlier table is dropped first, so a second call does not mix
        // two numberings.
        aux_.clear();
        kept_.clear();
        int32_t next = first_index;
        bool empty = false;
        std::vector<int32_t> units, sorted;
        for (size_t c = 0; c < ends_.size(); ++c) {
            const int32_t* begin = lits_.data() + start(c);
            const int32_t* end = lits_.data() + ends_[c];
            // Indices are given out before it is known whether the clause stays. An auxiliary that
            // occurs only in dropped clauses therefore uses up an index and counts in aux_count,
            // though store() never names it.
            for (const int32_t* l = begin; l != end; ++l) {
                const int32_t v = std::abs(*l);
                if (is_model(v)) continue;
                // aux_ grows only as far as the largest auxiliary met, and new places start at -1.
                if (static_cast<size_t>(v) >= aux_.size()) aux_.resize(static_cast<size_t>(v) + 1, -1);
                // With first_index 0, variables 1 and 2 in the table, and the clauses (1 -5), (5
                // 2) and (7), auxiliary 5 gets index 0 and 7 gets index 1; the second occurrence
                // of 5 finds its index already set.
                if (aux_[static_cast<size_t>(v)] < 0) aux_[static_cast<size_t>(v)] = next++;
            }
            if (begin == end) empty = true;
            // The sorting works on a copy, since lits_ must keep its order for a later resolve()
            // and for the order in which store() names auxiliaries.
            sorted.assign(begin, end);
            std::sort(sorted.begin(), sorted.end());
            bool holds = false;
            // Testing the positive literals is enough, because an opposite pair contains one. The
            // clause (3 -1 -3) sorts to -3, -1, 3; the literal 3 finds -3 and the clause is
            // dropped as true.
            for (int32_t lit : sorted)
                if (lit > 0 && std::binary_search(sorted.begin(), sorted.end(), -lit)) holds = true;
            if (holds) continue;
            if (end - begin == 1) units.push_back(*begin);
            // Clauses are kept by position, so their literals are not copied. An empty clause is
            // kept too; the flag set above decides the result.
            kept_.push_back(c);
        }
        aux_count_ = next - first_index;
        // The same search as within a clause, now across the unit clauses. Only direct opposites
        // are found: 5 and -5 give falsum, but 5, (-5 6) and -6 still return kept, because nothing
        // is propagated.
        std::sort(units.begin(), units.end());
        bool opposite = false;
        for (int32_t lit : units)
            if (lit > 0 && std::binary_search(units.begin(), units.end(), -lit)) opposite = true;
        // Falsehood is tested before emptiness. kept_ is not cleared in this case, so a caller has
        // to go by the returned state and not by clause_count.
        if (empty || opposite) return falsum;
        // An encoding without clauses and one whose clauses were all dropped both count as true.
        return kept_.empty() ? verum : kept;
    }

    int32_t aux_count() const { return aux_count_; }
    size_t clause_count() const { return kept_.size(); }

    // Writes the kept clauses as hard clauses, literals ordered by variable, auxiliary index i taking
    // number first_aux + i; returns the auxiliaries written, prefix + index + "]" -> number, in the
    // order they first occur.
    py::dict store(zt::sat::wcnf_storage& storage, int64_t first_aux, const std::string& prefix) const {
        py::dict names;
        // One flag for each auxiliary index, so a name is entered once however often the auxiliary
        // occurs.
        std::vector<char> named;
        // The buffer is reused from clause to clause, which saves an allocation for each.
        zt::zt_vector<int> lits;
        std::string key;
        for (size_t c : kept_) {
            lits.clear();
            for (size_t at = start(c); at < ends_[c]; ++at) {
                const int32_t lit = lits_[at];
                const int32_t v = std::abs(lit);
                int64_t number;
                if (is_model(v)) {
                    number = table_[static_cast<size_t>(v)];
                } else {
                    const int32_t index = aux_[static_cast<size_t>(v)];
                    // The index already includes first_index: with first_index 3 and first_aux
                    // 100, the first auxiliary becomes variable 103 and not 100.
                    number = first_aux + index;
                    if (static_cast<size_t>(index) >= named.size()) named.resize(static_cast<size_t>(index) + 1, 0);
                    if (!named[static_cast<size_t>(index)]) {
                        named[static_cast<size_t>(index)] = 1;
                        // The prefix brings the opening bracket and only the closing one is added:
                        // prefix "aux[" and index 2 give "aux[2]". A Python dict keeps insertion
                        // order, which gives the promised order of first occurrence.
                        key.assign(prefix);
                        key += std::to_string(index);
                        key += ']';
                        names[python_text(key)] = py::int_(number);
                    }
                }
                // The sign of the literal moves to the new number. The value is narrowed to int
                // here, so the table's numbers and first_aux + index must fit one.
                lits.push_back(static_cast<int>(lit < 0 ? -number : number));
            }
            // The sort comes after the renumbering, because the order asked for is that of the
            // model's variables, not of the encoder's.
            std::stable_sort(lits.begin(), lits.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
            storage.add_hard_clause(lits);
        }
        return names;
    }

private:
    // A clause begins where the one before it ended: with ends 2, 2, 3, clause 1 covers [2, 2) and
    // is empty, and clause 2 covers [2, 3).
    size_t start(size_t c) const { return c == 0 ? 0 : ends_[c - 1]; }
    // A variable beyond the end of the table is an auxiliary, so the table need only reach as far
    // as the largest model variable. The size test has to come before the access.
    bool is_model(int32_t v) const {
        return static_cast<size_t>(v) < table_.size() && table_[static_cast<size_t>(v)] >= 0;
    }

    std::vector<int32_t> lits_;
    std::vector<size_t> ends_;
    std::vector<int64_t> table_;
    std::vector<int32_t> aux_; // aux_[v]: the index of auxiliary v, -1 for none
    // Positions of the kept clauses in ends_, in arrival order.
    std::vector<size_t> kept_;
    int32_t aux_count_ = 0;
};

void bind_encoded_clauses(py::module_& m) {
    using E = encoded_clauses;
    // No constructor is bound, so Python obtains an instance only from encode_terms below.
    py::class_<E, std::shared_ptr<E>>(m, "EncodedClauses",
                                      "The clauses of one encoding, held natively until written into a storage.")
        .def("resolve", &E::resolve, py::arg("table"), py::arg("first_index"),
             "table[v] is the number of model variable v (negative: v is an auxiliary); auxiliaries are indexed "
             "from first_index in the order they first occur. Returns 0 when the clauses are false as a whole, "
             "1 when none is left, 2 otherwise.")
        .def_property_readonly("aux_count", &E::aux_count, "How many auxiliaries the clauses use.")
        .def_property_readonly("clause_count", &E::clause_count, "How many clauses resolve kept.")
        .def("store", &E::store, py::arg("storage"), py::arg("first_aux"), py::arg("prefix"),
             "Adds the kept clauses to the storage as hard clauses (literals ordered by variable, auxiliary "
             "index i as first_aux + i); returns {prefix + str(i) + ']': number} for the auxiliaries written.");
    m.def(
        "encode_terms",
        [](const std::shared_ptr<PBConfigClass>& config, const std::vector<int32_t>& lits,
           const std::vector<int64_t>& weights, PBL::Comparator comparator, const std::vector<int64_t>& bounds,
           int32_t first_aux_var) {
            // Without this test a short weights list would be read past its end in the loop below.
            // The exception reaches Python as ValueError before anything is encoded.
            if (lits.size() != weights.size() || bounds.empty() || bounds.size() > 2)
                throw std::invalid_argument("encode_terms: as many weights as literals and one or two bounds");
            wlits_t terms;
            terms.reserve(lits.size());
            for (size_t i = 0; i < lits.size(); ++i) terms.emplace_back(lits[i], weights[i]);
            // With two bounds the first is the <= bound and the second the >= bound, so [5, 2]
            // with BOTH means a sum from 2 to 5. A single bound is applied as the comparator says.
            const PBConstraint c = bounds.size() == 1 ? PBConstraint(terms, comparator, bounds[0])
                                                      : PBConstraint(terms, comparator, bounds[0], bounds[1]);
            flat_clause_database db(config);
            PB2CNF encoder(config);
            // A plain allocator is enough here: it lives only for this call and no Python list
            // records its numbers, so no record_guard is needed.
            AuxVarManager aux(first_aux_var);
            encoder.encode2(c, db, aux);
            // The check comes before the clauses are moved out, so a failed encoding never becomes
            // an EncodedClauses object.
            raise_on_failure(encoder);
            return std::make_shared<E>(std::move(db));
        },
        py::arg("config"), py::arg("literals"), py::arg("weights"), py::arg("comparator"), py::arg("bounds"),
        py::arg("first_aux_var"),
        "Encodes PBConstraint([WeightedLit(l, w) ...], comparator, *bounds) as pb2cnf(config).encode2 into a "
        "VectorClauseDatabase(config) does, auxiliaries from first_aux_var on, keeping the clauses natively.");
}

} // namespace

// pybind11 looks up argument types when a call is made, so bind_encoder may name constraint
// classes that are registered after it. Base classes are different: they must exist when a derived
// class is registered, which is why each hierarchy is bound base first within one function.
void bind_pbct_classes(py::module_& m) {
    bind_clause_databases(m);
    bind_weighted_lit(m);
    bind_parser(m);
    bind_encoder(m);
    bind_constraints(m);
    bind_inc_constraint(m);
    bind_aux_vars(m);
    bind_encoded_clauses(m);
}

} // namespace zt::pyb
