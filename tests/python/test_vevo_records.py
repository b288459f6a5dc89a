"""Record classes of vevo: properties read and write the HiGHS records in place."""
import numpy as np
import pytest

from dulmet.talvex import vevo

cb = vevo.cb


@pytest.mark.parametrize("cls, name, value", [
    (vevo.VevoSparseMatrix, "num_col_", 3),
    (vevo.VevoSparseMatrix, "format_", vevo.MatrixFormat.kRowwise),
    (vevo.VevoSparseMatrix, "p_end_", [1, 2]),
    (vevo.VevoLp, "offset_", 2.5),
    (vevo.VevoLp, "sense_", vevo.ObjSense.kMaximize),
    (vevo.VevoLp, "model_name_", "m"),
    (vevo.VevoLp, "row_names_", ["r0", "r1"]),
    (vevo.VevoLp, "is_moved_", True),
    (vevo.VevoHessian, "format_", vevo.HessianFormat.kSquare),
    (vevo.VevoHessian, "value_", [1.5]),
    (vevo.VevoInfo, "mip_node_count", vevo.kVevoIInf + 1),
    (vevo.VevoInfo, "primal_solution_status", 2),
    (vevo.VevoInfo, "primal_dual_integral", 0.25),
    (vevo.VevoOptions, "time_limit", -5.0),
    (vevo.VevoOptions, "presolve", "off"),
    (vevo.VevoOptions, "write_solution_file", "x.sol"),
    (vevo.VevoOptions, "vevo_debug_level", 2),
    (vevo.VevoOptions, "mip_min_logging_interval", 3.0),
    (vevo.VevoIis, "strategy", 1),
    (vevo.VevoIis, "row_bound", [2, 3]),
    (vevo.VevoSolution, "row_dual", [0.5]),
    (vevo.VevoObjectiveSolution, "objective", 4.0),
    (vevo.VevoBasis, "debug_origin_name", "mine"),
    (vevo.VevoBasis, "col_status", [vevo.VevoBasisStatus.kUpper]),
    (vevo.VevoRangingRecord, "ou_var_", [4]),
    (vevo.VevoRanging, "valid", True),
    (vevo.VevoIisInfo, "simplex_iterations", 7),
    (vevo.VevoLinearObjective, "priority", 2),
    (vevo.VevoLinearObjective, "coefficients", [1.0, -1.0]),
    (cb.VevoCallbackOutput, "mip_node_count", 2 ** 40),
    (cb.VevoCallbackOutput, "log_type", vevo.VevoLogType.kWarning),
    (cb.VevoCallbackInput, "user_interrupt", True),
])
def test_properties_write_through(cls, name, value):
    obj = cls()
    setattr(obj, name, value)
    assert getattr(obj, name) == value


@pytest.mark.parametrize("cls, name, value", [
    (vevo.VevoInfo, "simplex_iteration_count", vevo.kVevoIInf + 1),
    (vevo.VevoLp, "num_col_", 1.5),
    (vevo.VevoLp, "col_cost_", [1.0, "x"]),
    (vevo.VevoLp, "sense_", 1),
    (vevo.VevoOptions, "presolve", 3),
    (vevo.VevoBasis, "valid", "yes"),
])
def test_wrong_types_raise_type_error_and_keep_the_field(cls, name, value):
    obj = cls()
    before = getattr(obj, name)
    with pytest.raises(TypeError):
        setattr(obj, name, value)
    assert getattr(obj, name) == before


def test_lists_are_copies_and_records_refer_into_their_owner():
    lp = vevo.VevoLp()
    lp.col_cost_.append(1.0)
    assert lp.col_cost_ == []
    lp.col_cost_ = [1.0, 2.0]
    assert lp.col_cost_ == [1.0, 2.0]
    assert lp.integrality_ == []
    lp.integrality_ = [vevo.VevoVarType.kInteger]
    assert lp.integrality_ == [vevo.VevoVarType.kInteger]

    model = vevo.VevoModel()
    model.lp_.num_col_ = 4
    model.lp_.a_matrix_.num_row_ = 6
    assert model.lp_.num_col_ == 4 and model.lp_.a_matrix_.num_row_ == 6
    inner = model.lp_
    del model  # the field object keeps its owner alive
    assert inner.num_col_ == 4

    model = vevo.VevoModel()
    lp = vevo.VevoLp()
    lp.num_col_ = 2
    model.lp_ = lp
    lp.num_col_ = 9
    assert model.lp_.num_col_ == 2


def test_no_other_attributes_and_no_constructors_for_inner_records():
    with pytest.raises(AttributeError):
        vevo.VevoOptions().mip_heuristic_run_local_mip = True
    with pytest.raises(AttributeError):
        vevo.VevoSolution().anything = 1
    with pytest.raises(AttributeError):
        vevo.LinearSolver().anything = 1
    for cls in (vevo.VevoLpMods, vevo.VevoScale):
        with pytest.raises(TypeError):
            cls()
    assert isinstance(vevo.VevoLp().mods_, vevo.VevoLpMods)
    assert isinstance(vevo.VevoLp().scale_, vevo.VevoScale)


def test_callback_vectors_read_as_read_only_copies():
    out = cb.VevoCallbackOutput()
    assert out.mip_solution.dtype == np.float64 and out.mip_solution.shape == (0,)
    assert out.cutpool_start.dtype == np.int32 and out.cutpool_start.shape == (0,)
    for name in ("mip_solution", "cutpool_start", "cutpool_index", "cutpool_value", "cutpool_lower",
                 "cutpool_upper"):
        with pytest.raises(AttributeError):
            setattr(out, name, np.zeros(1))
    with pytest.raises(AttributeError):
        cb.VevoCallbackInput().user_solution = np.zeros(1)


def test_a_detached_callback_input_refuses_solutions():
    i = cb.VevoCallbackInput()
    with pytest.raises(ValueError, match="belongs to no solver"):
        i.setSolution([1.0])
    with pytest.raises(ValueError, match="belongs to no solver"):
        i.setSolution([0], [1.0])
    with pytest.raises(ValueError, match="belongs to no solver"):
        i.repairSolution()
    assert i.setSolution([0, 1], [1.0]) == vevo.VevoStatus.kError
