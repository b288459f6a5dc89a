// The submodule vevo: registration order, enumerations, constants, version and the nested
// submodules simplex_constants and cb.
#include "python/registration.h"
#include "python/vevo_solver.h"

#include <limits>

#include "simplex/SimplexConst.h"

namespace zt::pyb {

namespace vevo {

namespace {

// Returns the pybind11 handle by value so the caller can chain .value() calls on it. The handle
// may die at the end of the statement: the module holds the Python class by then.
template <class E>
py::enum_<E> make_enum(py::module_& m, const char* name) {
    // A module-local type does not collide with another extension's binding of the same HiGHS
    // enumeration in the same process.
    return py::enum_<E>(m, name, py::module_local());
}

} // namespace

// Registers the enumerations that sit directly in vevo. Those that end with export_values also
// place their values in the module as plain attributes. A later export of an equal name would
// silently replace an earlier one, so exported names must be unique across this function.
void bind_vevo_enums(py::module_& m) {
    // A scoped enumeration, not exported: Python reaches the value as ObjSense.kMinimize, and
    // vevo.kMinimize does not exist.
    make_enum<ObjSense>(m, "ObjSense").value("kMinimize", ObjSense::kMinimize).value("kMaximize", ObjSense::kMaximize);
    make_enum<MatrixFormat>(m, "MatrixFormat")
        .value("kColwise", MatrixFormat::kColwise)
        .value("kRowwise", MatrixFormat::kRowwise)
        .value("kRowwisePartitioned", MatrixFormat::kRowwisePartitioned);
    make_enum<HessianFormat>(m, "HessianFormat")
        .value("kTriangular", HessianFormat::kTriangular)
        .value("kSquare", HessianFormat::kSquare);
    // Unscoped in C++, where the values are used without the type's name, and exported so that
    // Python can do the same: vevo.kSolutionStatusFeasible equals
    // vevo.SolutionStatus.kSolutionStatusFeasible.
    make_enum<SolutionStatus>(m, "SolutionStatus")
        .value("kSolutionStatusNone", kSolutionStatusNone)
        .value("kSolutionStatusInfeasible", kSolutionStatusInfeasible)
        .value("kSolutionStatusFeasible", kSolutionStatusFeasible)
        .export_values();
    make_enum<BasisValidity>(m, "BasisValidity")
        .value("kBasisValidityInvalid", kBasisValidityInvalid)
        .value("kBasisValidityValid", kBasisValidityValid)
        .export_values();
    using MS = HighsModelStatus;
    // Must stay unexported: kInfeasible, kUnboundedOrInfeasible and others are short names that
    // further enumerations use too. VevoModelStatus.kInfeasible and VevoPresolveStatus.kInfeasible
    // are values of different types.
    make_enum<MS>(m, "VevoModelStatus")
        .value("kNotset", MS::kNotset)
        .value("kLoadError", MS::kLoadError)
        .value("kModelError", MS::kModelError)
        .value("kPresolveError", MS::kPresolveError)
        .value("kSolveError", MS::kSolveError)
        .value("kPostsolveError", MS::kPostsolveError)
        .value("kModelEmpty", MS::kModelEmpty)
        .value("kOptimal", MS::kOptimal)
        .value("kInfeasible", MS::kInfeasible)
        .value("kUnboundedOrInfeasible", MS::kUnboundedOrInfeasible)
        .value("kUnbounded", MS::kUnbounded)
        .value("kObjectiveBound", MS::kObjectiveBound)
        .value("kObjectiveTarget", MS::kObjectiveTarget)
        .value("kTimeLimit", MS::kTimeLimit)
        .value("kIterationLimit", MS::kIterationLimit)
        .value("kUnknown", MS::kUnknown)
        .value("kSolutionLimit", MS::kSolutionLimit)
        .value("kInterrupt", MS::kInterrupt)
        .value("kMemoryLimit", MS::kMemoryLimit);
    using PS = HighsPresolveStatus;
    // Shares kInfeasible and kUnboundedOrInfeasible with VevoModelStatus. Exporting both types
    // would leave vevo.kInfeasible bound to whichever was exported last.
    make_enum<PS>(m, "VevoPresolveStatus")
        .value("kNotPresolved", PS::kNotPresolved)
        .value("kNotReduced", PS::kNotReduced)
        .value("kInfeasible", PS::kInfeasible)
        .value("kUnboundedOrInfeasible", PS::kUnboundedOrInfeasible)
        .value("kReduced", PS::kReduced)
        .value("kReducedToEmpty", PS::kReducedToEmpty)
        .value("kTimeout", PS::kTimeout)
        .value("kNullError", PS::kNullError)
        .value("kOptionsError", PS::kOptionsError);
    using BS = HighsBasisStatus;
    // The element type of col_status and row_status in VevoBasis. Those lists are converted one
    // element at a time, which needs this type registered by the time they are read or assigned.
    make_enum<BS>(m, "VevoBasisStatus")
        .value("kLower", BS::kLower)
        .value("kBasic", BS::kBasic)
        .value("kUpper", BS::kUpper)
        .value("kZero", BS::kZero)
        .value("kNonbasic", BS::kNonbasic);
    using VT = HighsVarType;
    // The element type of the integrality_ list of VevoLp.
    make_enum<VT>(m, "VevoVarType")
        .value("kContinuous", VT::kContinuous)
        .value("kInteger", VT::kInteger)
        .value("kSemiContinuous", VT::kSemiContinuous)
        .value("kSemiInteger", VT::kSemiInteger)
        .value("kImplicitInteger", VT::kImplicitInteger);
    // kInt and kDouble also occur in VevoInfoType, so the type's name is needed to tell them
    // apart.
    make_enum<HighsOptionType>(m, "VevoOptionType")
        .value("kBool", HighsOptionType::kBool)
        .value("kInt", HighsOptionType::kInt)
        .value("kDouble", HighsOptionType::kDouble)
        .value("kString", HighsOptionType::kString);
    make_enum<HighsInfoType>(m, "VevoInfoType")
        .value("kInt64", HighsInfoType::kInt64)
        .value("kInt", HighsInfoType::kInt)
        .value("kDouble", HighsInfoType::kDouble);
    // The result type of many LinearSolver methods. A call refused by the solver's call rules
    // returns kError here, while refused calls with another result type raise an exception, so
    // Python code has to look at the returned status.
    make_enum<HighsStatus>(m, "VevoStatus")
        .value("kError", HighsStatus::kError)
        .value("kOk", HighsStatus::kOk)
        .value("kWarning", HighsStatus::kWarning);
    using LT = HighsLogType;
    // kNone is made by a cast from 0 and not from a named enumerator, so that Python has a name
    // for the value 0 as well. kWarning and kError here are not the values of the same names in
    // VevoStatus.
    make_enum<LT>(m, "VevoLogType")
        .value("kNone", static_cast<LT>(0))
        .value("kInfo", LT::kInfo)
        .value("kDetailed", LT::kDetailed)
        .value("kVerbose", LT::kVerbose)
        .value("kWarning", LT::kWarning)
        .value("kError", LT::kError);
    // If a Min or Max marker has the same number as a real strategy, pybind11 prints the name that
    // was registered first for that number. Reordering these lines can therefore change what str()
    // and .name return, though not how values compare.
    make_enum<IisStrategy>(m, "IisStrategy")
        .value("kIisStrategyMin", kIisStrategyMin)
        .value("kIisStrategyFromLpRowPriority", kIisStrategyFromLpRowPriority)
        .value("kIisStrategyFromLpColPriority", kIisStrategyFromLpColPriority)
        .value("kIisStrategyMax", kIisStrategyMax)
        .export_values();
    // The long prefix is what makes the export harmless: kIisBoundStatusLower cannot be mistaken
    // for, or overwrite, a short name such as kLower.
    make_enum<IisBoundStatus>(m, "IisBoundStatus")
        .value("kIisBoundStatusDropped", kIisBoundStatusDropped)
        .value("kIisBoundStatusNull", kIisBoundStatusNull)
        .value("kIisBoundStatusFree", kIisBoundStatusFree)
        .value("kIisBoundStatusLower", kIisBoundStatusLower)
        .value("kIisBoundStatusUpper", kIisBoundStatusUpper)
        .value("kIisBoundStatusBoxed", kIisBoundStatusBoxed)
        .export_values();
    // The Python names carry the prefix kHg where the C++ enumerators carry kHighs. Searching for
    // the C++ spelling therefore does not find the Python name: kHighsDebugLevelCheap is
    // vevo.kHgDebugLevelCheap.
    make_enum<HighsDebugLevel>(m, "VevoDebugLevel")
        .value("kHgDebugLevelNone", kHighsDebugLevelNone)
        .value("kHgDebugLevelCheap", kHighsDebugLevelCheap)
        .value("kHgDebugLevelCostly", kHighsDebugLevelCostly)
        .value("kHgDebugLevelExpensive", kHighsDebugLevelExpensive)
        .value("kHgDebugLevelMin", kHighsDebugLevelMin)
        .value("kHgDebugLevelMax", kHighsDebugLevelMax)
        .export_values();
}

// Takes the submodule simplex_constants as its target, so exported values land there and not in
// vevo: simplex_constants.kSimplexStrategyDual exists, vevo.kSimplexStrategyDual does not.
void bind_vevo_simplex_constants(py::module_& m) {
    // Min, Max and Num are bounds and a count kept beside the real strategies. They are registered
    // as ordinary values, so Python code that loops over __members__ meets them too.
    make_enum<SimplexStrategy>(m, "SimplexStrategy")
        .value("kSimplexStrategyMin", kSimplexStrategyMin)
        .value("kSimplexStrategyChoose", kSimplexStrategyChoose)
        .value("kSimplexStrategyDual", kSimplexStrategyDual)
        .value("kSimplexStrategyDualPlain", kSimplexStrategyDualPlain)
        .value("kSimplexStrategyDualTasks", kSimplexStrategyDualTasks)
        .value("kSimplexStrategyDualMulti", kSimplexStrategyDualMulti)
        .value("kSimplexStrategyPrimal", kSimplexStrategyPrimal)
        .value("kSimplexStrategyMax", kSimplexStrategyMax)
        .value("kSimplexStrategyNum", kSimplexStrategyNum)
        .export_values();
    make_enum<SimplexUnscaledSolutionStrategy>(m, "SimplexUnscaledSolutionStrategy")
        .value("kSimplexUnscaledSolutionStrategyMin", kSimplexUnscaledSolutionStrategyMin)
        .value("kSimplexUnscaledSolutionStrategyNone", kSimplexUnscaledSolutionStrategyNone)
        .value("kSimplexUnscaledSolutionStrategyRefine", kSimplexUnscaledSolutionStrategyRefine)
        .value("kSimplexUnscaledSolutionStrategyDirect", kSimplexUnscaledSolutionStrategyDirect)
        .value("kSimplexUnscaledSolutionStrategyMax", kSimplexUnscaledSolutionStrategyMax)
        .value("kSimplexUnscaledSolutionStrategyNum", kSimplexUnscaledSolutionStrategyNum)
        .export_values();
    // The values share the prefix kSolvePhase without the word Simplex, unlike most of their
    // neighbours. As they are exported, no other enumeration in this submodule may use these
    // names.
    make_enum<SimplexSolvePhase>(m, "SimplexSolvePhase")
        .value("kSolvePhaseMin", kSolvePhaseMin)
        .value("kSolvePhaseError", kSolvePhaseError)
        .value("kSolvePhaseExit", kSolvePhaseExit)
        .value("kSolvePhaseUnknown", kSolvePhaseUnknown)
        .value("kSolvePhaseOptimal", kSolvePhaseOptimal)
        .value("kSolvePhase1", kSolvePhase1)
        .value("kSolvePhase2", kSolvePhase2)
        .value("kSolvePhasePrimalInfeasibleCleanup", kSolvePhasePrimalInfeasibleCleanup)
        .value("kSolvePhaseOptimalCleanup", kSolvePhaseOptimalCleanup)
        .value("kSolvePhaseTabooBasis", kSolvePhaseTabooBasis)
        .value("kSolvePhaseMax", kSolvePhaseMax)
        .export_values();
    make_enum<SimplexEdgeWeightStrategy>(m, "SimplexEdgeWeightStrategy")
        .value("kSimplexEdgeWeightStrategyMin", kSimplexEdgeWeightStrategyMin)
        .value("kSimplexEdgeWeightStrategyChoose", kSimplexEdgeWeightStrategyChoose)
        .value("kSimplexEdgeWeightStrategyDantzig", kSimplexEdgeWeightStrategyDantzig)
        .value("kSimplexEdgeWeightStrategyDevex", kSimplexEdgeWeightStrategyDevex)
        .value("kSimplexEdgeWeightStrategySteepestEdge", kSimplexEdgeWeightStrategySteepestEdge)
        .value("kSimplexEdgeWeightStrategyMax", kSimplexEdgeWeightStrategyMax)
        .export_values();
    make_enum<SimplexPriceStrategy>(m, "SimplexPriceStrategy")
        .value("kSimplexPriceStrategyMin", kSimplexPriceStrategyMin)
        .value("kSimplexPriceStrategyCol", kSimplexPriceStrategyCol)
        .value("kSimplexPriceStrategyRow", kSimplexPriceStrategyRow)
        .value("kSimplexPriceStrategyRowSwitch", kSimplexPriceStrategyRowSwitch)
        .value("kSimplexPriceStrategyRowSwitchColSwitch", kSimplexPriceStrategyRowSwitchColSwitch)
        .value("kSimplexPriceStrategyMax", kSimplexPriceStrategyMax)
        .export_values();
    // The type's name and its values' names differ in HiGHS itself: the values speak of
    // InfeasibilityProofRefinement. Both spellings are kept, so the value is
    // SimplexPivotalRowRefinementStrategy.kSimplexInfeasibilityProofRefinementNo.
    make_enum<SimplexPivotalRowRefinementStrategy>(m, "SimplexPivotalRowRefinementStrategy")
        .value("kSimplexInfeasibilityProofRefinementMin", kSimplexInfeasibilityProofRefinementMin)
        .value("kSimplexInfeasibilityProofRefinementNo", kSimplexInfeasibilityProofRefinementNo)
        .value("kSimplexInfeasibilityProofRefinementUnscaledLp", kSimplexInfeasibilityProofRefinementUnscaledLp)
        .value("kSimplexInfeasibilityProofRefinementAlsoScaledLp", kSimplexInfeasibilityProofRefinementAlsoScaledLp)
        .value("kSimplexInfeasibilityProofRefinementMax", kSimplexInfeasibilityProofRefinementMax)
        .export_values();
    make_enum<SimplexPrimalCorrectionStrategy>(m, "SimplexPrimalCorrectionStrategy")
        .value("kSimplexPrimalCorrectionStrategyNone", kSimplexPrimalCorrectionStrategyNone)
        .value("kSimplexPrimalCorrectionStrategyInRebuild", kSimplexPrimalCorrectionStrategyInRebuild)
        .value("kSimplexPrimalCorrectionStrategyAlways", kSimplexPrimalCorrectionStrategyAlways)
        .export_values();
    // kNumSimplexNlaOperation closes the list and is a count, not an operation. It is exported
    // with the rest.
    make_enum<SimplexNlaOperation>(m, "SimplexNlaOperation")
        .value("kSimplexNlaNull", kSimplexNlaNull)
        .value("kSimplexNlaBtranFull", kSimplexNlaBtranFull)
        .value("kSimplexNlaPriceFull", kSimplexNlaPriceFull)
        .value("kSimplexNlaBtranBasicFeasibilityChange", kSimplexNlaBtranBasicFeasibilityChange)
        .value("kSimplexNlaBtranEp", kSimplexNlaBtranEp)
        .value("kSimplexNlaPriceAp", kSimplexNlaPriceAp)
        .value("kSimplexNlaFtran", kSimplexNlaFtran)
        .value("kSimplexNlaFtranBfrt", kSimplexNlaFtranBfrt)
        .value("kSimplexNlaFtranDse", kSimplexNlaFtranDse)
        .value("kSimplexNlaBtranPse", kSimplexNlaBtranPse)
        .value("kNumSimplexNlaOperation", kNumSimplexNlaOperation)
        .export_values();
    // Scoped and left unexported, so short names such as kDevex and kCount stay inside
    // EdgeWeightMode and do not occupy the submodule.
    make_enum<EdgeWeightMode>(m, "EdgeWeightMode")
        .value("kDantzig", EdgeWeightMode::kDantzig)
        .value("kDevex", EdgeWeightMode::kDevex)
        .value("kSteepestEdge", EdgeWeightMode::kSteepestEdge)
        .value("kCount", EdgeWeightMode::kCount);
}

} // namespace vevo

// Fills a module that the caller has already created. The calls below are ordered so that the
// types a signature mentions are registered before it where possible. pybind11 writes signatures
// into docstrings at registration, and a type it does not know yet appears there under its C++
// name.
void pybind_submodule_vevo(pybind11::module_& m) {
    namespace py = pybind11;
    using namespace vevo;
    // Comes first because the records and the solver both use these types in fields, arguments and
    // results.
    bind_vevo_enums(m);
    // Registers the model, options and information records that LinearSolver takes and returns, so
    // its signatures can show their Python names.
    bind_vevo_model_records(m);
    bind_vevo_linear_solver(m);
    // May follow LinearSolver because pybind11 looks up a result's type when the method is called,
    // not when it is bound. Before this line runs, a getSolution call would fail to convert its
    // result; once the import is complete it works. A default argument of one of these types would
    // not have that freedom, since defaults are converted at binding time.
    bind_vevo_result_records(m);
    // The constants are converted to ordinary Python numbers here. Assigning a new value to
    // vevo.kVevoInf in Python changes that attribute alone and leaves HiGHS's own infinity as it
    // is.
    m.attr("kVevoInf") = kHighsInf;
    // The integer counterpart of kVevoInf, for counts and limits held as HighsInt.
    m.attr("kVevoIInf") = kHighsIInf;
    m.attr("kHgUndefined") = kHighsUndefined;
    // Evaluated once, at import, and stored as an attribute; get_version below calls the same
    // function each time.
    m.attr("__version__") = get_vevo_version();
    m.def("get_version", &get_vevo_version);
    // def_submodule both creates the module and attaches it to vevo, so no separate attribute
    // assignment is needed. It must run before the enumerations are registered, as they need their
    // target.
    py::module_ simplex = m.def_submodule("simplex_constants", "Submodule for simplex constants");
    bind_vevo_simplex_constants(simplex);
    // Registered last, although LinearSolver.setCallback is bound above. The callback records are
    // looked up when a callback is actually called, and by then the import is over.
    py::module_ cb = m.def_submodule("cb", "Callback interface submodule");
    bind_vevo_callback(cb);
}

} // namespace zt::pyb
