"""vevo.LinearSolver: passing, solving, editing, queries, options, solutions, bases and relaxation."""
import gc
import itertools
import os

import numpy as np
import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from child_check import run_python
from vevo_check import INF, brute_force, dense_columns, pass_dense, quiet_solver

OK = vevo.VevoStatus.kOk
ERR = vevo.VevoStatus.kError
INSTANCES = os.path.join(os.path.dirname(__file__), "..", "..", "third_party", "highs", "check", "instances")

# max x + y s.t. x + 2y <= 4, 3x + y <= 6, x, y >= 0: the vertex x = 1.6, y = 1.2 by hand.
LP_A = [[1, 2], [3, 1]]


def small_lp(h, sense=-1):
    return pass_dense(h, [1, 1], [0, 0], [INF, INF], LP_A, [-INF, -INF], [4, 6], sense=sense)


def solved(h):
    assert h.run() == OK
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
    return h.getSolution()


def small_lp_record():
    """The small LP as a VevoLp record."""
    starts, index, value = dense_columns(LP_A)
    lp = vevo.VevoLp()
    lp.num_col_, lp.num_row_ = 2, 2
    lp.col_cost_, lp.col_lower_, lp.col_upper_ = [1.0, 1.0], [0.0, 0.0], [INF, INF]
    lp.row_lower_, lp.row_upper_ = [-INF, -INF], [4.0, 6.0]
    lp.sense_ = vevo.ObjSense.kMaximize
    lp.a_matrix_.format_ = vevo.MatrixFormat.kColwise
    lp.a_matrix_.num_col_, lp.a_matrix_.num_row_ = 2, 2
    lp.a_matrix_.start_, lp.a_matrix_.index_, lp.a_matrix_.value_ = starts + [len(index)], index, value
    return lp


def test_an_lp_in_every_passing_form_gives_the_hand_optimum():
    starts, index, value = dense_columns(LP_A)
    lp = small_lp_record()
    model = vevo.VevoModel()
    model.lp_ = lp
    passes = [
        lambda h: small_lp(h),
        lambda h: h.passModel(2, 2, 4, 0, 1, 0, -1, 0.0, [1, 1], [0, 0], [INF, INF], [-INF, -INF], [4, 6],
                              starts, index, value, [], [], [], []),
        lambda h: h.passModel(lp),
        lambda h: h.passModel(model),
    ]
    for passing in passes:
        h = quiet_solver()
        assert passing(h) == OK
        sol = solved(h)
        assert sol.col_value == pytest.approx([1.6, 1.2])
        assert h.getObjectiveValue() == pytest.approx(2.8)
        assert h.getInfo().objective_function_value == pytest.approx(2.8)
        assert h.getInfoValue("objective_function_value") == (OK, pytest.approx(2.8))
        assert h.getDualObjectiveValue()[1] == pytest.approx(2.8)
    # The solver took a copy: later changes to the Python model do not reach it.
    model.lp_.col_cost_ = [5.0, 5.0]
    assert h.getLp().col_cost_ == [1.0, 1.0]


def test_a_quadratic_objective_through_both_hessian_forms():
    # min x^2 + y^2 - 2x - 4y over the box [0, 10]^2: x = 1, y = 2, value -5.
    for form in ("object", "pointers"):
        h = quiet_solver()
        assert h.passModel(2, 0, 0, 1, 1, 0.0, [-2, -4], [0, 0], [10, 10], [], [], [], [], [], []) == OK
        if form == "object":
            hess = vevo.VevoHessian()
            hess.dim_, hess.format_ = 2, vevo.HessianFormat.kTriangular
            hess.start_, hess.index_, hess.value_ = [0, 1, 2], [0, 1], [2.0, 2.0]
            assert h.passHessian(hess) == OK
        else:
            assert h.passHessian(2, 2, int(vevo.HessianFormat.kTriangular), [0, 1], [0, 1], [2.0, 2.0]) == OK
        assert h.getHessianNumNz() == 2
        assert solved(h).col_value == pytest.approx([1, 2], abs=1e-5)
        assert h.getObjectiveValue() == pytest.approx(-5, abs=1e-6)


def test_a_small_mip_matches_brute_force():
    cost, upper = [5, 4, 3, 7], [3, 3, 3, 2]
    a, rhs = [[2, 3, 1, 4], [4, 1, 2, 3], [3, 4, 2, 5]], [9, 11, 12]
    best, _ = brute_force(cost, upper, a, rhs)
    h = quiet_solver()
    assert pass_dense(h, cost, [0] * 4, upper, a, [-INF] * 3, rhs, sense=-1, integrality=[1] * 4) == OK
    x = solved(h).col_value
    assert h.getObjectiveValue() == pytest.approx(best)
    assert all(abs(v - round(v)) < 1e-9 for v in x)
    assert all(sum(r[j] * round(x[j]) for j in range(4)) <= b for r, b in zip(a, rhs))
    assert h.getColIntegrality(0) == (OK, vevo.VevoVarType.kInteger)
    assert h.getGap() == pytest.approx(0.0, abs=1e-9)
    assert all(isinstance(s, vevo.VevoObjectiveSolution) for s in h.getSavedMipSolutions())


@pytest.mark.parametrize("name, optimum", [
    ("afiro.mps", -4.6475314286e02), ("adlittle.mps", 2.2549496316e05), ("israel.mps", -8.9664482186e05)])
def test_netlib_models_read_by_file_give_their_published_optima(name, optimum):
    h = quiet_solver()
    assert h.readModel(os.path.join(INSTANCES, name)) == OK
    solved(h)
    assert h.getObjectiveValue() == pytest.approx(optimum, rel=1e-9)


def lp_arrays(h):
    """Costs, bounds and dense matrix of the solver's model, for comparing two models."""
    lp = h.getLp()
    a = np.zeros((lp.num_row_, lp.num_col_))
    for j in range(lp.num_col_):
        _, index, value = h.getColEntries(j)
        nz = h.getCol(j)[4]
        a[index[:nz], j] = value[:nz]
    return lp.col_cost_, lp.col_lower_, lp.col_upper_, lp.row_lower_, lp.row_upper_, a.tolist()


def test_editing_matches_a_model_built_from_scratch():
    h = quiet_solver()
    assert h.addVar(0, 4) == OK
    assert h.addVars(2, [0, 0], [5, 6]) == OK
    assert h.addRow(-INF, 8, 2, [0, 1], [1, 1]) == OK
    assert h.addRows(2, [-INF, 1], [9, INF], 4, [0, 2], [0, 2, 1, 2], [2, 1, 1, 1]) == OK
    assert h.addCol(3, 0, 2, 2, [0, 2], [1, 4]) == OK
    assert h.addCols(2, [1, 1], [0, 0], [1, 1], 2, [0, 1], [1, 2], [3, 5]) == OK
    assert h.changeColsCost(3, [0, 1, 2], [1, 2, -1]) == OK
    assert h.changeColsBounds(1, [2], [1], [3]) == OK
    assert h.changeColCost(5, -2) == OK
    assert h.changeRowBounds(0, -INF, 7) == OK
    assert h.changeCoeff(1, 1, 3) == OK
    assert h.deleteCols(1, [4]) == OK
    assert h.deleteVars(1, [0]) == OK
    assert h.deleteRows(1, [2]) == OK
    assert h.changeObjectiveSense(vevo.ObjSense.kMaximize) == OK
    assert h.changeColsIntegrality(2, [0, 1], [1, 1]) == OK

    # Column order after the deletions: old 1, 2, 3, 5; rows: old 0, 1.
    cost = [2, -1, 3, -2]
    a = [[1, 0, 1, 0], [3, 1, 0, 0]]
    r = quiet_solver()
    assert pass_dense(r, cost, [0, 1, 0, 0], [5, 3, 2, 1], a, [-INF, -INF], [7, 9], sense=-1,
                      integrality=[1, 1, 0, 0]) == OK
    assert lp_arrays(h) == lp_arrays(r)
    assert h.getNumCol() == 4 and h.getNumRow() == 2 and h.getNumNz() == 4
    solved(h)
    solved(r)
    assert h.getObjectiveValue() == pytest.approx(r.getObjectiveValue())


def test_queries_of_columns_rows_and_entries():
    h = quiet_solver()
    assert pass_dense(h, [1, 0, 2], [0, 0, 0], [1, 2, 3], [[1, 1, 1], [0, 0, 2]], [0, 0], [5, 6]) == OK
    st, n, cost, lower, upper, nz = h.getCols(0, [])
    assert (st, n, nz) == (OK, 0, 0) and cost.tolist() == lower.tolist() == upper.tolist() == [0.0]
    st, n, cost, lower, upper, nz = h.getCols(2, [0, 2])
    assert (st, n, cost.tolist(), upper.tolist(), nz) == (OK, 2, [1, 2], [1, 3], 3)
    assert h.getCol(2) == (OK, 2.0, 0.0, 3.0, 2)
    assert h.getRow(1) == (OK, 0.0, 6.0, 1)
    st, starts, index, value = h.getRowsEntries(2, [0, 1])
    assert (starts.tolist(), index.tolist(), value.tolist()) == ([0, 3], [0, 1, 2, 2], [1, 1, 1, 2])
    assert starts.dtype == np.int32 and value.dtype == np.float64
    assert h.passColName(1, "y") == OK and h.getColByName("y") == (OK, 1) and h.getColName(1) == (OK, "y")
    assert h.passRowName(0, "cap") == OK and h.getRowByName("cap") == (OK, 0)
    empty = quiet_solver()
    empty.addVars(1, [0], [1])
    st, index, value = empty.getColEntries(0)
    assert index.tolist() == [0] and value.tolist() == [0.0]
    assert empty.getReducedRow(0)[1].tolist() == [0.0]      # columns, no rows: HiGHS not asked
    assert empty.getDualRay()[0] == OK and empty.getDualRay()[2].shape == (0,)
    assert quiet_solver().getPrimalRay()[2].shape == (0,)


def test_basis_solves_match_a_dense_solve_of_the_basis_matrix():
    a = np.array([[1, 1, 1], [1, 3, 0], [2, 1, 0]], dtype=float)
    h = quiet_solver()
    assert pass_dense(h, [-1, -2, 0], [0] * 3, [INF] * 3, a, [-INF] * 3, [4, 6, 5]) == OK
    solved(h)
    st, basic = h.getBasicVariables()
    b = np.zeros((3, 3))
    for k, v in enumerate(basic):
        if v >= 0:
            b[:, k] = a[:, v]
        else:
            b[-v - 1, k] = 1.0
    rhs = np.array([1.0, -2.0, 3.0])
    inv = np.linalg.inv(b)
    assert h.getBasisSolve(rhs)[1] == pytest.approx(inv @ rhs)
    assert h.getBasisTransposeSolve(rhs)[1] == pytest.approx(inv.T @ rhs)
    st, values, nz, index = h.getBasisSolveSparse(rhs)
    assert values == pytest.approx(inv @ rhs) and nz == 3
    for i in range(3):
        assert h.getBasisInverseRow(i)[1] == pytest.approx(inv[i])
        assert h.getBasisInverseCol(i)[1] == pytest.approx(inv[:, i])
        assert h.getReducedRow(i)[1] == pytest.approx((inv @ a)[i])
        assert h.getReducedColumn(i)[1] == pytest.approx(inv @ a[:, i])
    st, values, nz, index = h.getReducedRowSparse(0)
    assert values.shape == (3,) and index.shape == (3,)


def test_solution_and_basis_round_trips():
    h = quiet_solver()
    assert small_lp(h) == OK
    sol = solved(h)
    basis = h.getBasis()
    assert basis.valid and len(basis.col_status) == 2
    iterations = h.getInfo().simplex_iteration_count
    assert iterations > 0

    # The optimal basis given back solves with no iteration.
    r = quiet_solver()
    small_lp(r)
    assert r.setBasis(basis) == OK
    solved(r)
    assert r.getInfo().simplex_iteration_count == 0
    assert r.getSolution().col_value == pytest.approx(sol.col_value)
    assert r.setBasis() == OK

    # A starting solution in record, sparse and dense forms is accepted.
    for give in (lambda s: s.setSolution(sol), lambda s: s.setSolution(2, [0, 1], [1.6, 1.2]),
                 lambda s: s.setSolution2([1.6, 1.2])):
        s = quiet_solver()
        small_lp(s)
        assert give(s) == OK
        assert solved(s).col_value == pytest.approx([1.6, 1.2])

    # Files: solution, basis and options written and read back.
    assert h.writeSolution("lp.sol", 0) == OK
    assert h.writeBasis("lp.bas") == OK
    t = quiet_solver()
    small_lp(t)
    assert t.readBasis("lp.bas") == OK
    assert t.getBasis().col_status == basis.col_status
    assert t.readSolution("lp.sol", 0) == OK
    assert t.getSolution().col_value == pytest.approx(sol.col_value)
    assert h.writeOptions("all.opt") == OK
    assert "mip_rel_gap" in open("all.opt").read()  # defaults are written too
    assert t.readOptions("all.opt") == OK


def test_options_by_name_and_by_record():
    h = quiet_solver()
    assert h.setOptionValue("mip_heuristic_run_local_mip", True) == OK
    assert h.getOptionValue("mip_heuristic_run_local_mip") == (OK, True)
    assert h.setOptionValue("time_limit", 5) == OK            # an int for a double option
    assert h.getOptionValue("time_limit") == (OK, 5.0)
    assert h.setOptionValue("mip_max_nodes", 7) == OK
    assert h.setOptionValue("mip_rel_gap", 0.5) == OK
    assert h.setOptionValue("presolve", "off") == OK
    status, value = h.getOptionValue("output_flag")
    assert status == OK and value is False
    assert h.getOptionValue("presolve") == (OK, "off")
    assert h.getOptionType("mip_max_nodes") == (OK, vevo.VevoOptionType.kInt)
    assert h.getOptionValue("no_such_option") == (ERR, 0)
    assert h.getInfoValue("no_such_info") == (ERR, 0)
    assert h.getInfoType("mip_node_count") == (OK, vevo.VevoInfoType.kInt64)
    opts = h.getOptions()
    assert opts.mip_max_nodes == 7 and opts.presolve == "off" and opts.mip_rel_gap == 0.5
    opts.mip_max_nodes = 9
    assert h.getOptionValue("mip_max_nodes") == (OK, 7)       # a copy
    assert h.passOptions(opts) == OK and h.getOptionValue("mip_max_nodes") == (OK, 9)
    assert h.resetOptions() == OK and h.getOptionValue("mip_max_nodes")[1] != 9


def test_feasibility_relaxation_of_an_infeasible_model():
    # x + y >= 6 with x, y in [0, 2]: infeasible; relaxing the row costs 2, relaxing bounds less.
    h = quiet_solver()
    assert pass_dense(h, [0, 0], [0, 0], [2, 2], [[1, 1]], [6], [INF]) == OK
    h.run()
    assert h.getModelStatus() == vevo.VevoModelStatus.kInfeasible
    assert h.feasibilityRelaxation(INF, INF, 1.0) == OK
    x = h.getSolution().col_value
    assert x == pytest.approx([2, 2]) and h.getInfo().objective_function_value == pytest.approx(2)
    g = quiet_solver()
    pass_dense(g, [0, 0], [0, 0], [2, 2], [[1, 1]], [6], [INF])
    assert g.feasibilityRelaxation(global_rhs_penalty=10.0, global_lower_penalty=1.0, global_upper_penalty=1.0,
                                   local_upper_penalty=[1.0, 3.0]) == OK
    x = g.getSolution().col_value
    assert x[0] + x[1] >= 6 - 1e-7
    assert g.getInfo().objective_function_value == pytest.approx(2.0)    # x0 lifted to 4 at cost 1 each
    with pytest.raises(RuntimeError):
        g.feasibilityRelaxation(1.0, 1.0, 1.0, local_rhs_penalty="ab")
    with pytest.raises(ValueError, match="local_lower_penalty"):
        g.feasibilityRelaxation(1.0, 1.0, 1.0, local_lower_penalty=[1.0])


def test_iis_ranging_and_rays():
    h = quiet_solver()
    pass_dense(h, [0, 0], [0, 0], [2, 2], [[1, 1]], [6], [INF])
    iis = vevo.VevoIis()
    assert h.getIis(iis) == OK
    assert iis.valid and iis.row_index == [0]
    h = quiet_solver()
    small_lp(h)
    solved(h)
    st, ranging = h.getRanging()
    assert st == OK and ranging.valid and ranging.col_cost_up.value_[:2] == pytest.approx([3.0, 2.0])
    u = quiet_solver()
    pass_dense(u, [-1, 0], [0, 0], [INF, INF], [[1, -1]], [-INF], [1])   # min -x with x - y <= 1: unbounded
    u.run()
    assert u.getModelStatus() == vevo.VevoModelStatus.kUnbounded
    st, has, ray = u.getPrimalRay()
    assert st == OK and has and ray[0] > 0
    assert u.getPrimalRayExist() == (OK, True)


def test_linear_objectives_are_forwarded():
    h = quiet_solver()
    small_lp(h)
    obj = vevo.VevoLinearObjective()
    obj.weight, obj.coefficients = 2.0, [0.0, 1.0]
    assert h.addLinearObjective(obj) == OK
    solved(h)
    assert h.getLp().col_cost_ == [0.0, 2.0]     # one objective: its weighted coefficients
    assert h.clearLinearObjectives() == OK
    obj.coefficients = [1.0]
    assert h.addLinearObjective(obj) == ERR


def test_presolve_and_postsolve():
    h = quiet_solver()
    small_lp(h)
    assert h.presolve() == OK
    assert h.getModelPresolveStatus() in (vevo.VevoPresolveStatus.kReduced, vevo.VevoPresolveStatus.kNotReduced,
                                          vevo.VevoPresolveStatus.kReducedToEmpty)
    assert isinstance(h.getPresolvedLp(), vevo.VevoLp)
    vevo.LinearSolver.resetGlobalScheduler(True)
    assert h.modelStatusToString(vevo.VevoModelStatus.kOptimal) == "Optimal"
    assert isinstance(h.basisStatusToString(vevo.VevoBasisStatus.kBasic), str)


@pytest.mark.parametrize("call, argument", [
    (lambda h: h.passModel(2, 2, 4, 1, -1, 0.0, [1], [0, 0], [9, 9], [0, 0], [4, 6], [0, 2], [0, 1, 0, 1],
                           [1, 3, 2, 1], []), "col_cost"),
    (lambda h: h.passModel(2, 2, 4, 1, -1, 0.0, [1, 1], [0, 0], [9, 9], [0, 0], [4, 6], [0, 2], [0, 1, 0],
                           [1, 3, 2, 1], []), "a_index"),
    (lambda h: h.passModel(2, 2, 4, 1, -1, 0.0, [1, 1], [0, 0], [9, 9], [0, 0], [4, 6], [0, 2], [0, 1, 0, 1],
                           [1, 3, 2, 1], [1]), "integrality"),
    (lambda h: h.passModel(2, 2, 4, 1, 1, 1, -1, 0.0, [1, 1], [0, 0], [9, 9], [0, 0], [4, 6], [0, 2],
                           [0, 1, 0, 1], [1, 3, 2, 1], [0], [0], [1.0], []), "q_start"),
    (lambda h: h.passHessian(2, 2, 1, [0, 1], [0], [1.0, 1.0]), "index"),
    (lambda h: h.addVars(2, [0], [1, 1]), "lower"),
    (lambda h: h.addCol(1, 0, 1, 2, [0], [1, 1]), "indices"),
    (lambda h: h.addCols(2, [1, 1], [0, 0], [1, 1], 2, [0], [0, 1], [1, 1]), "starts"),
    (lambda h: h.addRow(0, 1, 2, [0, 1], [1]), "values"),
    (lambda h: h.addRows(1, [0], [1, 2], 1, [0], [0], [1]), "upper"),
    (lambda h: h.changeColsCost(2, [0], [1, 1]), "indices"),
    (lambda h: h.changeColsBounds(1, [0], [0], [1, 2]), "upper"),
    (lambda h: h.changeColsIntegrality(2, [0, 1], [1]), "types"),
    (lambda h: h.deleteCols(3, [0, 1]), "indices"),
    (lambda h: h.deleteRows(-1, []), "count"),
    (lambda h: h.getCols(2, [0]), "indices"),
    (lambda h: h.getRowsEntries(1, [0, 1]), "indices"),
    (lambda h: h.getBasisSolve([1.0]), "rhs"),
    (lambda h: h.getBasisTransposeSolveSparse([1.0, 2.0, 3.0]), "rhs"),
    (lambda h: h.setSolution(2, [0, 1], [1.0]), "values"),
    (lambda h: h.setSolution(1, [2], [1.0]), "indices"),      # index == column count
    (lambda h: h.setSolution2([1.0]), "col_values"),
])
def test_wrong_lengths_raise_value_error_before_highs_is_called(call, argument):
    h = quiet_solver()
    small_lp(h)
    before = lp_arrays(h)
    with pytest.raises(ValueError, match=f"<{argument}>"):
        call(h)
    assert lp_arrays(h) == before


def test_records_with_inconsistent_vectors_are_refused():
    def lp_with(**fields):
        lp = vevo.VevoLp()
        lp.num_col_, lp.num_row_ = 2, 0
        lp.col_cost_, lp.col_lower_, lp.col_upper_ = [1.0, 1.0], [0.0, 0.0], [1.0, 1.0]
        lp.a_matrix_.num_col_, lp.a_matrix_.start_ = 2, [0, 0, 0]
        for name, value in fields.items():
            setattr(lp, name, value)
        return lp

    h = quiet_solver()
    for fields, argument in (({"integrality_": [vevo.VevoVarType.kInteger]}, "integrality_"),
                             ({"col_names_": ["a"]}, "col_names_"), ({"row_names_": ["r"]}, "row_names_")):
        with pytest.raises(ValueError, match=f"<{argument}>"):
            h.passModel(lp_with(**fields))
        model = vevo.VevoModel()
        model.lp_ = lp_with(**fields)
        with pytest.raises(ValueError, match=f"<{argument}>"):
            h.passModel(model)
    with pytest.raises(ValueError, match="<col_cost_>"):      # HiGHS would take it in before refusing it
        h.passModel(lp_with(col_cost_=[1.0]))
    assert h.passModel(lp_with(col_names_=["a", "b"])) == OK

    # Rowless model, alien basis: HiGHS would copy it column by column without a size check.
    basis = vevo.VevoBasis()
    basis.col_status = [vevo.VevoBasisStatus.kLower]
    with pytest.raises(ValueError, match="<basis.col_status>"):
        h.setBasis(basis)
    basis.col_status = [vevo.VevoBasisStatus.kBasic, vevo.VevoBasisStatus.kLower]
    assert h.setBasis(basis) == OK
    assert h.getBasis().col_status == [vevo.VevoBasisStatus.kNonbasic, vevo.VevoBasisStatus.kLower]

    g = quiet_solver()
    small_lp(g)
    short = vevo.VevoSolution()
    short.col_value = [1.0]
    with pytest.raises(ValueError, match="<solution.col_value>"):
        g.crossover(short)
    start = vevo.VevoSolution()
    start.value_valid, start.col_value = True, [1.0, 1.0]
    assert g.crossover(start) != ERR          # never run before: crossover starts the scheduler itself
    x = g.getSolution().col_value
    assert len(x) == 2 and x[0] + 2 * x[1] <= 4 + 1e-9 and 3 * x[0] + x[1] <= 6 + 1e-9


# Each case passes a refused model or Hessian to a solver holding the small LP, then runs it. A refusal
# at the boundary (ValueError naming the argument) keeps the model; one by HiGHS (kError) empties it,
# and run() answers kError until a model is passed again.
REFUSED_PASSES = """
    from dulmet.talvex import vevo
    from vevo_check import INF, pass_dense, quiet_solver

    def lp(**fields):
        lp = vevo.VevoLp()
        lp.num_col_, lp.num_row_ = 2, 2
        lp.col_cost_, lp.col_lower_, lp.col_upper_ = [1.0, 1.0], [0.0, 0.0], [9.0, 9.0]
        lp.row_lower_, lp.row_upper_ = [0.0, 0.0], [4.0, 6.0]
        lp.a_matrix_.start_, lp.a_matrix_.index_, lp.a_matrix_.value_ = [0, 2, 4], [0, 1, 0, 1], [1.0, 3.0, 2.0, 1.0]
        for name, value in fields.items():
            setattr(lp.a_matrix_, name[2:], value) if name.startswith("a_") else setattr(lp, name, value)
        return lp

    def hessian(dim, start, index, value):
        q = vevo.VevoHessian()
        q.dim_, q.start_, q.index_, q.value_ = dim, start, index, value
        return q

    BOUNDS = ([1, 1], [0, 0], [9, 9], [0, 0], [4, 6])

    def pass_pointers(h, start, index):
        return h.passModel(2, 2, 4, 1, -1, 0.0, *BOUNDS, start, index, [1, 3, 2, 1], [])

    def pass_qp_pointers(h, q_start, q_index):
        return h.passModel(2, 2, 4, len(q_index), 1, 1, -1, 0.0, *BOUNDS, [0, 2], [0, 1, 0, 1], [1, 3, 2, 1],
                           q_start, q_index, [1.0] * len(q_index), [])

    cases = {
        "a_index": lambda h: pass_pointers(h, [0, 2], [0, 99, 0, -7]),
        "a_start": lambda h: pass_pointers(h, [0, 5], [0, 1, 0, 1]),
        "q_index": lambda h: pass_qp_pointers(h, [0, 1], [0, 2]),
        "record_col_cost": lambda h: h.passModel(lp(num_col_=5, col_cost_=[1.0])),
        "record_a_index": lambda h: h.passModel(lp(a_index_=[0, 1, 0, 2])),
        "record_a_start": lambda h: h.passModel(lp(a_start_=[0, 2])),
        "hessian_index": lambda h: h.passHessian(hessian(2, [0, 1, 2], [0, 5], [1.0, 1.0])),
        "hessian_pointer_index": lambda h: h.passHessian(2, 2, 1, [0, 1], [0, -1], [1.0, 1.0]),
        "unsorted_starts": lambda h: pass_pointers(h, [2, 0], [0, 1, 0, 1]),
        "record_unsorted_starts": lambda h: h.passModel(lp(a_start_=[2, 0, 4])),
        "hessian_dimension": lambda h: h.passHessian(3, 1, 1, [0, 1, 1], [0], [1.0]),
        "hessian_record_unsorted": lambda h: h.passHessian(hessian(2, [1, 0, 2], [0, 1], [1.0, 1.0])),
    }
    for name, call in cases.items():
        h = quiet_solver()
        pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -INF], [4, 6], sense=-1)
        try:
            outcome = str(call(h))
        except ValueError as error:
            outcome = "ValueError " + str(error)
        print(name, "|", outcome, "|", h.run(), h.getNumCol(), h.getNumRow())
    h = quiet_solver()
    pass_pointers(h, [2, 0], [0, 1, 0, 1])
    print("again |", pass_dense(h, [1], [0], [1], [[1]], [0], [1], sense=-1), h.run(), h.getNumCol())
    pass_pointers(h, [2, 0], [0, 1, 0, 1])
    print("cleared |", h.clearModel(), h.run(), h.getNumCol())
"""


def test_refused_passes_leave_the_old_model_or_none_and_run_never_crashes():
    lines = dict(line.split(" | ", 1) for line in run_python(REFUSED_PASSES).splitlines() if " | " in line)
    ok, err = str(OK), str(ERR)
    for name, argument in [("a_index", "a_index"), ("a_start", "a_start"), ("q_index", "q_index"),
                           ("record_col_cost", "col_cost_"), ("record_a_index", "a_matrix_.index_"),
                           ("record_a_start", "a_matrix_.start_"), ("hessian_index", "index_"),
                           ("hessian_pointer_index", "index")]:
        outcome, after = lines[name].split(" | ")
        assert outcome.startswith("ValueError passModel: argument <%s>" % argument) or \
            outcome.startswith("ValueError passHessian: argument <%s>" % argument), (name, outcome)
        assert after == "%s 2 2" % ok, (name, after)               # the model passed before is kept
    assert "holds index 99 at position 1, outside [0, 2)" in lines["a_index"]
    for name in ("unsorted_starts", "record_unsorted_starts", "hessian_dimension", "hessian_record_unsorted"):
        outcome, after = lines[name].split(" | ")
        assert (outcome, after) == (err, "%s 0 0" % err), name      # refused by HiGHS: no model, no run
    assert lines["again"] == "%s %s 1" % (ok, ok)
    assert lines["cleared"] == "%s %s 0" % (ok, ok)


# Files readModel refuses, each after a model read before: the solver then holds no model (neither
# the one before nor the part of the file HiGHS took in), run() refuses with kError, and a model read
# afterwards solves. A fixed-format MPS file whose column names a row twice left both entries in the
# solver, and run() overflowed the heap (a segmentation fault).
FAILED_READS = """
    from dulmet.talvex import vevo
    from vevo_check import quiet_solver

    def fixed(name, row, value, row2="", value2=""):
        line = "    %-8s  %-8s  %12s" % (name, row, value)
        return (line + "   %-8s  %12s" % (row2, value2) if row2 else line).rstrip() + "\\n"

    entries = fixed("X1", "COST", "1.0", "LIM1", "1.0") + fixed("X1", "LIM2", "1.0") * 100
    repeated = ("NAME          T\\nROWS\\n N  COST\\n L  LIM1\\n G  LIM2\\nCOLUMNS\\n" + entries +
                fixed("X2", "COST", "2.0", "LIM1", "1.0") + "RHS\\n" + fixed("RHS", "LIM1", "4.0", "LIM2", "1.0") +
                "ENDATA\\n")
    files = {"repeated.mps": repeated, "cut.lp": "Maximize\\n obj: x\\nSubject To\\n c1: x <= 2\\n",
             "nan.lp": "Maximize\\n obj: nan x\\nSubject To\\n c1: x <= 2\\nEnd\\n"}
    for name, text in files.items():
        with open(name, "w") as f:
            f.write(text)
    with open("good.lp", "w") as f:
        f.write("Maximize\\n obj: x + y\\nSubject To\\n c1: x + 2 y <= 4\\n c2: 3 x + y <= 6\\nEnd\\n")
    for name in ["repeated.mps", "cut.lp", "nan.lp", "missing.mps"]:
        h = quiet_solver()
        h.setOptionValue("mps_parser_type_free", False)
        before = h.readModel("good.lp")
        read = h.readModel(name)
        after = (h.getNumCol(), h.run())
        print(name, "|", before, read, *after, h.readModel("good.lp"), h.run(), round(h.getObjectiveValue(), 6))
"""


def test_a_failed_read_leaves_the_solver_without_a_model():
    lines = run_python(FAILED_READS).splitlines()
    # Each refusal's error line goes to the console too (no manager is alive); the answers are the rest.
    assert any(line.startswith("{ERROR}|[vevo] LP file: line 4") for line in lines), lines
    out = [line for line in lines if not line.startswith("{ERROR}|")]
    ok, err = str(OK), str(ERR)
    assert out == ["%s | %s %s 0 %s %s %s 2.8" % (name, ok, err, err, ok, ok)
                   for name in ["repeated.mps", "cut.lp", "nan.lp", "missing.mps"]], out


NAN = float("nan")


def nan_lp_record(field, position):
    """The small LP record with NaN in `field` (None: nowhere) at `position`."""
    lp = small_lp_record()
    if field == "offset_":
        lp.offset_ = NAN
    elif field == "col_cost_":
        lp.col_cost_ = [1.0, NAN] if position else [NAN, 1.0]
    elif field == "a_matrix_.value_":
        values = [1.0, 3.0, 2.0, 1.0]
        values[position] = NAN
        lp.a_matrix_.value_ = values
    return lp


def nan_hessian():
    q = vevo.VevoHessian()
    q.dim_, q.format_ = 2, vevo.HessianFormat.kTriangular
    q.start_, q.index_, q.value_ = [0, 1, 2], [0, 1], [2.0, NAN]
    return q


def qp_model(hessian):
    model = vevo.VevoModel()
    model.lp_ = nan_lp_record(None, 0)
    model.hessian_ = hessian
    return model


# Each pass hands HiGHS one NaN where it would solve with it; the argument and position named.
NAN_PASSES = [
    ("record cost", lambda h: h.passModel(nan_lp_record("col_cost_", 1)), "col_cost_> holds NaN at position 1"),
    ("record offset", lambda h: h.passModel(nan_lp_record("offset_", 0)), "offset_> holds NaN at position 0"),
    ("record matrix", lambda h: h.passModel(nan_lp_record("a_matrix_.value_", 2)), "a_matrix_.value_> holds NaN at position 2"),
    ("model hessian", lambda h: h.passModel(qp_model(nan_hessian())), "hessian_.value_> holds NaN at position 1"),
    ("pointer cost", lambda h: pass_dense(h, [NAN, 1], [0, 0], [INF, INF], LP_A, [-INF, -INF], [4, 6]),
     "col_cost> holds NaN at position 0"),
    ("pointer matrix", lambda h: pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [NAN, 1]], [-INF, -INF], [4, 6]),
     "a_value> holds NaN at position 1"),
    ("pointer qp", lambda h: h.passModel(2, 0, 0, 1, 1, 1, 1, 0.0, [-2, -4], [0, 0], [10, 10], [], [], [], [], [],
                                         [0, 1], [0], [NAN], []), "q_value> holds NaN at position 0"),
    ("hessian record", lambda h: h.passHessian(nan_hessian()), "value_> holds NaN at position 1"),
    ("hessian pointers", lambda h: h.passHessian(2, 2, 1, [0, 1], [0, 1], [2.0, NAN]), "value> holds NaN at position 1"),
]


@pytest.mark.parametrize("name, call, message", NAN_PASSES, ids=[p[0] for p in NAN_PASSES])
def test_a_nan_cost_matrix_or_hessian_value_is_refused_as_a_nan_bound_is(name, call, message, capfd):
    m = tx.manager()            # HiGHS's log lines reach the console through the manager's log
    try:
        assert m.init({"log_file_enable": "false"})
        h = vevo.LinearSolver()
        small_lp(h)
        capfd.readouterr()
        assert call(h) == ERR
        assert message in capfd.readouterr().out
        # As after HiGHS's own refusal of a NaN bound: no model is left, and run answers kError.
        assert h.getNumCol() == 0
        assert h.run() == ERR
        assert small_lp(h) == OK
        assert solved(h).col_value == pytest.approx([1.6, 1.2])
    finally:
        m.stop()
        del m
        gc.collect()


@pytest.mark.parametrize("cell, cost", [("nan", "1"), ("1", "nan"), ("1", "-1e309")])
def test_read_model_refuses_a_file_whose_numbers_are_not_finite(cell, cost, tmp_path):
    path = tmp_path / "n.mps"
    path.write_text("NAME n\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj %s c1 %s\n    y obj 1 c1 1\n"
                    "RHS\n    rhs c1 4\nENDATA\n" % (cost, cell))
    h = quiet_solver()
    small_lp(h)
    assert h.readModel(str(path)) == ERR
    # As after any refused read, the solver holds no model: run() refuses until one comes.
    assert (h.getNumCol(), h.run()) == (0, ERR)
    path.write_text(path.read_text().replace(" nan", " 1").replace("-1e309", "1"))
    assert h.readModel(str(path)) == OK
    assert h.getNumCol() == 2 and h.getLp().a_matrix_.value_ == [1.0, 1.0]


def test_an_edit_with_a_nan_is_refused_and_leaves_the_model_as_it_was():
    h = quiet_solver()
    small_lp(h)
    before = lp_arrays(h)
    offset = h.getObjectiveOffset()
    for edit in (lambda: h.changeColCost(0, NAN), lambda: h.changeColsCost(2, [0, 1], [1.0, NAN]),
                 lambda: h.changeCoeff(0, 1, NAN), lambda: h.changeObjectiveOffset(NAN),
                 lambda: h.addCol(NAN, 0, 1, 0, [], []), lambda: h.addCol(1, 0, 1, 1, [0], [NAN]),
                 lambda: h.addCols(1, [1.0], [0.0], [1.0], 1, [0], [1], [NAN]),
                 lambda: h.addRow(-INF, 1, 1, [0], [NAN]), lambda: h.addRows(1, [-INF], [1], 1, [0], [1], [NAN])):
        assert edit() == ERR
    assert lp_arrays(h) == before
    assert h.getObjectiveOffset() == offset
    assert solved(h).col_value == pytest.approx([1.6, 1.2])


def cost_calls(value):
    """Each way to hand the small LP's solver a cost: (name, call, argument, position, whether the call
    passes a whole model). The cost is `value`, of column 1 where the call takes several."""
    def with_cost(lp):
        lp.col_cost_ = [1.0, value]
        return lp

    def model(h):
        m = vevo.VevoModel()
        m.lp_ = with_cost(small_lp_record())
        return h.passModel(m)

    def objective(h):
        o = vevo.VevoLinearObjective()
        o.weight, o.coefficients = 1.0, [1.0, value]
        return h.addLinearObjective(o)

    return [
        ("record", lambda h: h.passModel(with_cost(small_lp_record())), "col_cost_", 1, True),
        ("model record", model, "col_cost_", 1, True),
        ("pointers", lambda h: pass_dense(h, [1, value], [0, 0], [1, 1], LP_A, [-INF, -INF], [4, 6]), "col_cost", 1,
         True),
        ("qp pointers", lambda h: h.passModel(2, 0, 0, 1, 1, 1, 1, 0.0, [-2, value], [0, 0], [1, 1], [], [], [], [],
                                              [], [0, 1], [0], [2.0], []), "col_cost", 1, True),
        ("addCol", lambda h: h.addCol(value, 0, 1, 0, [], []), "cost", 0, False),
        ("addCols", lambda h: h.addCols(2, [1.0, value], [0, 0], [1, 1], 0, [], [], []), "costs", 1, False),
        ("changeColCost", lambda h: h.changeColCost(1, value), "cost", 0, False),
        ("changeColsCost", lambda h: h.changeColsCost(2, [0, 1], [1.0, value]), "costs", 1, False),
        ("addLinearObjective", objective, "coefficients", 1, False),
    ]


COST_CALLS = [c[0] for c in cost_calls(0.0)]
NOT_FINITE = [("nan", NAN, "NaN at position %d"), ("inf", INF, "inf at position %d, not a finite number"),
              ("-inf", -INF, "-inf at position %d, not a finite number")]


@pytest.mark.parametrize("kind, value, held", NOT_FINITE, ids=[n[0] for n in NOT_FINITE])
def test_a_cost_that_is_not_a_finite_number_is_refused_by_every_call_and_file(kind, value, held, tmp_path, capfd):
    # One verdict on every road: each call that takes costs refuses it with kError and a line naming
    # the argument and position (a pass leaves no model, an edit the model as it was), and readModel
    # refuses an MPS or LP file holding it, as both file roads of tvx refuse it.
    m = tx.manager()            # HiGHS's log lines reach the console through the manager's log
    try:
        assert m.init({"log_file_enable": "false"})
        for name, call, arg, position, passes in cost_calls(value):
            h = vevo.LinearSolver()
            small_lp(h)
            before = lp_arrays(h)
            capfd.readouterr()
            assert call(h) == ERR, name
            assert "%s> holds %s" % (arg, held % position) in capfd.readouterr().out, name
            if passes:
                assert (h.getNumCol(), h.run()) == (0, ERR), name
            else:
                assert lp_arrays(h) == before, name
        text = {"nan": "nan", "inf": "1e309", "-inf": "-1e309"}[kind]
        files = {"n.mps": "NAME n\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj %s c1 1\n    y obj 1 c1 1\nRHS\n"
                          "    rhs c1 4\nENDATA\n",
                 "n.lp": "Minimize\n obj: %s x + y\nSubject To\n c1: x + y >= 4\nEnd\n"}
        for file, form in files.items():
            (tmp_path / file).write_text(form % text)
            h = vevo.LinearSolver()
            small_lp(h)
            assert h.readModel(str(tmp_path / file)) == ERR, file
            assert (h.getNumCol(), h.run()) == (0, ERR), file
    finally:
        m.stop()
        del m
        gc.collect()


@pytest.mark.parametrize("name", COST_CALLS)
def test_a_big_finite_cost_is_taken_by_every_call_as_a_file_holds_it(name, tmp_path):
    # The valid neighbours: 1e300 and the largest double are costs every call takes, as readModel
    # takes a file holding them (infinite_cost decides how such a column is solved).
    for value in (1e300, -1.7976931348623157e308):
        h = quiet_solver()
        small_lp(h)
        _, call, _, _, _ = next(c for c in cost_calls(value) if c[0] == name)
        assert call(h) == OK, value
        path = tmp_path / "big.lp"
        path.write_text("Minimize\n obj: %r x + y\nSubject To\n c1: x + y >= 4\nEnd\n" % value)
        assert quiet_solver().readModel(str(path)) == OK


def test_wrong_types_raise_and_bad_indices_come_back_as_errors():
    h = quiet_solver()
    small_lp(h)
    for call in (lambda: h.addVar("a", 1), lambda: h.changeColCost(0.5, 1.0), lambda: h.getCol("x"),
                 lambda: h.addRows(1, [[0, 1], [2]], [1], 0, [], [], []), lambda: h.passModel(None),
                 lambda: h.setCallback(None), lambda: h.startCallback(3)):
        with pytest.raises(TypeError):
            call()
    assert h.changeColsCost(1, [5], [1.0]) == ERR
    assert h.getCol(7)[0] == ERR
    assert h.getColEntries(-1)[0] == ERR
    assert h.getBasisInverseRow(9)[0] == ERR
    assert h.changeCoeff(5, 5, 1.0) == ERR
    assert h.deleteRows(1, [8]) == ERR
    assert h.addRow(0, 1, 1, [9], [1.0]) == ERR
    assert h.getColName(4)[0] == ERR
    # An index is taken exactly: 1.7 is refused (not cut to column 1), a whole 1.0 is column 1.
    with pytest.raises(ValueError, match=r"argument <arg1> at position 0: 1.7 is not a whole number"):
        h.changeColsCost(1, np.array([1.7]), np.array([3], dtype=np.int64))
    assert h.getCol(1)[1] != 3.0
    assert h.changeColsCost(1, np.array([1.0]), np.array([3], dtype=np.int64)) == OK
    assert h.getCol(1)[1] == 3.0


@pytest.mark.threads
def test_run_releases_the_interpreter_lock():
    import threading
    h = quiet_solver()
    cost, upper = [5, 4, 3, 7, 6, 2], [9] * 6
    assert pass_dense(h, cost, [0] * 6, upper, [[2, 3, 1, 4, 3, 1], [4, 1, 2, 3, 5, 2]], [-INF] * 2, [31, 37],
                      sense=-1, integrality=[1] * 6) == OK
    ticks = []
    stop = threading.Event()

    def count():
        while not stop.is_set():
            ticks.append(1)
            stop.wait(0.0005)

    t = threading.Thread(target=count)
    t.start()
    h.run()
    stop.set()
    t.join()
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal


def test_local_mip_runs_once_per_mip_solver_within_its_bound(capfd):
    """The LocalMIP heuristic runs before the root of the solve and of each sub-MIP HiGHS's heuristics
    solve, each run up to vevo.mip_heuristic_local_mip_abs_timeout (here 0.1 s, with the other ends
    out of reach): its cost is that bound times the runs, the figure docs/lp.md gives. The solve ends
    at the optimum the solve without the heuristic finds."""
    from ordinary_mips import lot_sizing
    from exact_mip import pass_model
    model = lot_sizing(1, periods=48)                       # 144 columns
    objective = {}
    for heuristic in (False, True):
        h = vevo.LinearSolver()
        assert pass_model(h, model) == OK
        options = [("mip_heuristic_run_local_mip", heuristic), ("log_dev_level", 1)]
        if heuristic:
            options += [("mip_heuristic_local_mip_abs_timeout", 0.1), ("mip_heuristic_local_mip_rel_timeout", 86400.0),
                        ("mip_heuristic_local_mip_speed_lb", 0.0)]
        for name, value in options:
            assert h.setOptionValue(name, value) == OK, name
        assert h.run() == OK and h.getModelStatus() == vevo.VevoModelStatus.kOptimal
        objective[heuristic] = h.getInfo().objective_function_value
        out = capfd.readouterr().out
        runs = out.count("Starting local MIP heuristics <1>")
        # Each MIP solver runs it once (vevo.mip_heuristic_local_mip_repeat = 1): the solve's and sub-MIPs'.
        assert (runs >= 2) if heuristic else runs == 0, out[-3000:]
        assert out.count("Starting local MIP heuristics <2>") == 0
    assert objective[True] == pytest.approx(objective[False], rel=1e-9)
