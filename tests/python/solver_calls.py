"""Every method of vevo.LinearSolver with arguments that suit a solver holding the small MIP below,
and whether it reads the solver (a query) or changes its model, options or callback. Shared by the
tests of two threads on one solver and of calls made from inside a solve's callback."""
import numpy as np

from dulmet.talvex import vevo

INF = vevo.kVevoInf

# max 5x + 4y + 3z s.t. 2x + 3y + z <= 5, 4x + y + 2z <= 11, 3x + 4y + 2z <= 8, x, y, z in 0..10 integer.
COST = [5, 4, 3]
ROWS = [([2, 3, 1], 5), ([4, 1, 2], 11), ([3, 4, 2], 8)]
UPPER = [10, 10, 10]
MIP_TEXT = ("Maximize\n obj: 5 x + 4 y + 3 z\nSubject To\n c1: 2 x + 3 y + z <= 5\n c2: 4 x + y + 2 z <= 11\n"
            " c3: 3 x + 4 y + 2 z <= 8\nBounds\n x <= 10\n y <= 10\n z <= 10\nGeneral\n x y z\nEnd\n")


def i32(values):
    return np.array(values, dtype=np.int32)


def f64(values):
    return np.array(values, dtype=np.float64)


def model_record():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    h.readModel("calls.lp")
    return h.getModel()


def write_model(folder):
    with open(folder + "/calls.lp", "w") as f:
        f.write(MIP_TEXT)


# name: (kind, call); each call takes the solver and a folder to read and write files in. Beside
# another thread's call every call is refused. From inside a call (its callback): a change is refused
# (the rays too: HiGHS may solve the LP again to find one),
# a query ("query": options, statuses, results) goes on, and so does a query of the model ("model")
# unless a simplex solve holds the model then; setCallback ("deferred") takes effect after the call.
CALLS = {
    "addCol": ("change", lambda h, d: h.addCol(1.0, 0.0, 1.0, 1, i32([0]), f64([1.0]))),
    "addCols": ("change", lambda h, d: h.addCols(1, f64([1.0]), f64([0.0]), f64([1.0]), 1, i32([0]), i32([0]),
                                                 f64([1.0]))),
    "addLinearObjective": ("change", lambda h, d: h.addLinearObjective(vevo.VevoLinearObjective())),
    "addRow": ("change", lambda h, d: h.addRow(0.0, 1.0, 1, i32([0]), f64([1.0]))),
    "addRows": ("change", lambda h, d: h.addRows(1, f64([0.0]), f64([1.0]), 1, i32([0]), i32([0]), f64([1.0]))),
    "addVar": ("change", lambda h, d: h.addVar(0.0, 1.0)),
    "addVars": ("change", lambda h, d: h.addVars(1, f64([0.0]), f64([1.0]))),
    "basisStatusToString": ("query", lambda h, d: h.basisStatusToString(vevo.VevoBasisStatus.kBasic)),
    "basisValidityToString": ("query", lambda h, d: h.basisValidityToString(1)),
    "changeCoeff": ("change", lambda h, d: h.changeCoeff(0, 0, 9.0)),
    "changeColBounds": ("change", lambda h, d: h.changeColBounds(0, 0.0, 0.0)),
    "changeColCost": ("change", lambda h, d: h.changeColCost(0, 0.0)),
    "changeColIntegrality": ("change", lambda h, d: h.changeColIntegrality(0, vevo.VevoVarType.kContinuous)),
    "changeColsBounds": ("change", lambda h, d: h.changeColsBounds(1, i32([0]), f64([0.0]), f64([0.0]))),
    "changeColsCost": ("change", lambda h, d: h.changeColsCost(1, i32([0]), f64([0.0]))),
    "changeColsIntegrality": ("change", lambda h, d: h.changeColsIntegrality(1, i32([0]), np.array([0], np.uint8))),
    "changeObjectiveOffset": ("change", lambda h, d: h.changeObjectiveOffset(100.0)),
    "changeObjectiveSense": ("change", lambda h, d: h.changeObjectiveSense(vevo.ObjSense.kMinimize)),
    "changeRowBounds": ("change", lambda h, d: h.changeRowBounds(0, -INF, 0.0)),
    "clear": ("change", lambda h, d: h.clear()),
    "clearLinearObjectives": ("change", lambda h, d: h.clearLinearObjectives()),
    "clearModel": ("change", lambda h, d: h.clearModel()),
    "clearSolver": ("change", lambda h, d: h.clearSolver()),
    "crossover": ("change", lambda h, d: h.crossover(vevo.VevoSolution())),
    "deleteCols": ("change", lambda h, d: h.deleteCols(1, i32([0]))),
    "deleteRows": ("change", lambda h, d: h.deleteRows(1, i32([0]))),
    "deleteVars": ("change", lambda h, d: h.deleteVars(1, i32([0]))),
    "ensureColwise": ("change", lambda h, d: h.ensureColwise()),
    "ensureRowwise": ("change", lambda h, d: h.ensureRowwise()),
    "feasibilityRelaxation": ("change", lambda h, d: h.feasibilityRelaxation(1.0, 1.0, 1.0)),
    "getBasicVariables": ("model", lambda h, d: h.getBasicVariables()),
    "getBasis": ("query", lambda h, d: h.getBasis()),
    "getBasisInverseCol": ("model", lambda h, d: h.getBasisInverseCol(0)),
    "getBasisInverseColSparse": ("model", lambda h, d: h.getBasisInverseColSparse(0)),
    "getBasisInverseRow": ("model", lambda h, d: h.getBasisInverseRow(0)),
    "getBasisInverseRowSparse": ("model", lambda h, d: h.getBasisInverseRowSparse(0)),
    "getBasisSolve": ("model", lambda h, d: h.getBasisSolve(f64([1.0, 0.0, 0.0]))),
    "getBasisSolveSparse": ("model", lambda h, d: h.getBasisSolveSparse(f64([1.0, 0.0, 0.0]))),
    "getBasisTransposeSolve": ("model", lambda h, d: h.getBasisTransposeSolve(f64([1.0, 0.0, 0.0]))),
    "getBasisTransposeSolveSparse": ("model", lambda h, d: h.getBasisTransposeSolveSparse(f64([1.0, 0.0, 0.0]))),
    "getCol": ("model", lambda h, d: h.getCol(0)),
    "getColByName": ("model", lambda h, d: h.getColByName("x")),
    "getColEntries": ("model", lambda h, d: h.getColEntries(0)),
    "getColIntegrality": ("model", lambda h, d: h.getColIntegrality(0)),
    "getColName": ("model", lambda h, d: h.getColName(0)),
    "getCols": ("model", lambda h, d: h.getCols(1, i32([0]))),
    "getColsEntries": ("model", lambda h, d: h.getColsEntries(1, i32([0]))),
    "getDualObjectiveValue": ("model", lambda h, d: h.getDualObjectiveValue()),
    "getDualRay": ("change", lambda h, d: h.getDualRay()),
    "getDualRayExist": ("model", lambda h, d: h.getDualRayExist()),
    "getDualUnboundednessDirection": ("change", lambda h, d: h.getDualUnboundednessDirection()),
    "getDualUnboundednessDirectionExist": ("model", lambda h, d: h.getDualUnboundednessDirectionExist()),
    "getGap": ("query", lambda h, d: h.getGap()),
    "getHessianNumNz": ("query", lambda h, d: h.getHessianNumNz()),
    "getIis": ("change", lambda h, d: h.getIis(vevo.VevoIis())),
    "getInfinity": ("query", lambda h, d: h.getInfinity()),
    "getInfo": ("query", lambda h, d: h.getInfo()),
    "getInfoType": ("query", lambda h, d: h.getInfoType("objective_function_value")),
    "getInfoValue": ("query", lambda h, d: h.getInfoValue("objective_function_value")),
    "getLp": ("model", lambda h, d: h.getLp()),
    "getModel": ("model", lambda h, d: h.getModel()),
    "getModelPresolveStatus": ("query", lambda h, d: h.getModelPresolveStatus()),
    "getModelStatus": ("query", lambda h, d: h.getModelStatus()),
    "getNumCol": ("query", lambda h, d: h.getNumCol()),
    "getNumNz": ("model", lambda h, d: h.getNumNz()),
    "getNumRow": ("query", lambda h, d: h.getNumRow()),
    "getObjectiveOffset": ("model", lambda h, d: h.getObjectiveOffset()),
    "getObjectiveSense": ("model", lambda h, d: h.getObjectiveSense()),
    "getObjectiveValue": ("query", lambda h, d: h.getObjectiveValue()),
    "getOptionType": ("query", lambda h, d: h.getOptionType("time_limit")),
    "getOptionValue": ("query", lambda h, d: h.getOptionValue("time_limit")),
    "getOptions": ("query", lambda h, d: h.getOptions()),
    "getPresolvedLp": ("model", lambda h, d: h.getPresolvedLp()),
    "getPrimalRay": ("change", lambda h, d: h.getPrimalRay()),
    "getPrimalRayExist": ("model", lambda h, d: h.getPrimalRayExist()),
    "getRanging": ("model", lambda h, d: h.getRanging()),
    "getReducedColumn": ("model", lambda h, d: h.getReducedColumn(0)),
    "getReducedColumnSparse": ("model", lambda h, d: h.getReducedColumnSparse(0)),
    "getReducedRow": ("model", lambda h, d: h.getReducedRow(0)),
    "getReducedRowSparse": ("model", lambda h, d: h.getReducedRowSparse(0)),
    "getRow": ("model", lambda h, d: h.getRow(0)),
    "getRowByName": ("model", lambda h, d: h.getRowByName("c1")),
    "getRowEntries": ("model", lambda h, d: h.getRowEntries(0)),
    "getRowName": ("model", lambda h, d: h.getRowName(0)),
    "getRows": ("model", lambda h, d: h.getRows(1, i32([0]))),
    "getRowsEntries": ("model", lambda h, d: h.getRowsEntries(1, i32([0]))),
    "getRunTime": ("query", lambda h, d: h.getRunTime()),
    "getSavedMipSolutions": ("query", lambda h, d: h.getSavedMipSolutions()),
    "getSolution": ("query", lambda h, d: h.getSolution()),
    "modelStatusToString": ("query", lambda h, d: h.modelStatusToString(vevo.VevoModelStatus.kOptimal)),
    "passColName": ("change", lambda h, d: h.passColName(0, "renamed")),
    "passHessian": ("change", lambda h, d: h.passHessian(vevo.VevoHessian())),
    "passModel": ("change", lambda h, d: h.passModel(model_record())),
    "passOptions": ("change", lambda h, d: h.passOptions(vevo.VevoOptions())),
    "passRowName": ("change", lambda h, d: h.passRowName(0, "renamed")),
    "postsolve": ("change", lambda h, d: h.postsolve(vevo.VevoSolution(), vevo.VevoBasis())),
    "postsolve2": ("change", lambda h, d: h.postsolve2(vevo.VevoSolution())),
    "presolve": ("change", lambda h, d: h.presolve()),
    "readBasis": ("change", lambda h, d: h.readBasis(d + "/calls.bas")),
    "readModel": ("change", lambda h, d: h.readModel(d + "/calls.lp")),
    "readOptions": ("change", lambda h, d: h.readOptions(d + "/calls.opt")),
    "readSolution": ("change", lambda h, d: h.readSolution(d + "/calls.sol", 1)),
    "resetOptions": ("change", lambda h, d: h.resetOptions()),
    "run": ("change", lambda h, d: h.run()),
    "setBasis": ("change", lambda h, d: h.setBasis()),
    "setCallback": ("deferred", lambda h, d: h.setCallback(None, None)),
    "setOptionValue": ("change", lambda h, d: h.setOptionValue("time_limit", 123.0)),
    "setSolution": ("change", lambda h, d: h.setSolution(1, i32([0]), f64([1.0]))),
    "setSolution2": ("change", lambda h, d: h.setSolution2(f64([0.0, 0.0, 0.0]))),
    "solutionStatusToString": ("query", lambda h, d: h.solutionStatusToString(2)),
    "startCallback": ("change", lambda h, d: h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipSolution)),
    "startCallbackInt": ("change", lambda h, d: h.startCallbackInt(3)),
    "stopCallback": ("change", lambda h, d: h.stopCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)),
    "stopCallbackInt": ("change", lambda h, d: h.stopCallbackInt(6)),
    "version": ("query", lambda h, d: h.version()),
    "writeBasis": ("model", lambda h, d: h.writeBasis(d + "/out.bas")),
    "writeInfo": ("query", lambda h, d: h.writeInfo(d + "/out.info")),
    "writeModel": ("model", lambda h, d: h.writeModel(d + "/out.mps")),
    "writeOptions": ("query", lambda h, d: h.writeOptions(d + "/out.opt")),
    "writePresolvedModel": ("model", lambda h, d: h.writePresolvedModel(d + "/out_presolved.mps")),
    "writeSolution": ("model", lambda h, d: h.writeSolution(d + "/out.sol", 1)),
}

# Bound as static methods: they act on no solver.
STATIC = {"resetGlobalScheduler"}


def methods():
    return {name for name in dir(vevo.LinearSolver) if not name.startswith("_")} - STATIC
