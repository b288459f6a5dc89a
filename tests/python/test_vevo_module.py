"""The vevo submodule: enumerations, exported values, constants, version and nested submodules."""
import math

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo

sc = vevo.simplex_constants


def test_version_texts_and_constants():
    assert vevo.get_version() == "1.1.115"
    assert vevo.__version__ == "1.1.115"
    assert vevo.LinearSolver().version() == "1.1.115"
    assert vevo.kVevoIInf == 2147483647 and isinstance(vevo.kVevoIInf, int)
    assert math.isinf(vevo.kVevoInf) and vevo.kVevoInf > 0
    assert vevo.kHgUndefined == vevo.kVevoInf
    assert vevo.__doc__ == "submodule <talvex.vevo>"
    assert tx.vevo is vevo
    assert sc.__doc__ == "Submodule for simplex constants"
    assert vevo.cb.__doc__ == "Callback interface submodule"


@pytest.mark.parametrize("scope, name, present", [
    (vevo, "kSolutionStatusFeasible", True),
    (vevo, "kBasisValidityValid", True),
    (vevo, "kIisStrategyMax", True),
    (vevo, "kIisBoundStatusBoxed", True),
    (vevo, "kHgDebugLevelCostly", True),
    (vevo, "kOptimal", False),
    (vevo, "kMinimize", False),
    (vevo, "kColwise", False),
    (vevo, "VevoCallbackType", False),
    (sc, "kSimplexStrategyDual", True),
    (sc, "kDantzig", False),
    (vevo.cb, "kCallbackMipImprovingSolution", True),
    (vevo.cb, "VevoCallbackType", True),
])
def test_exported_values_live_only_where_exported(scope, name, present):
    assert hasattr(scope, name) == present


def test_enumeration_values_names_and_aliases():
    assert vevo.kSolutionStatusFeasible == vevo.SolutionStatus.kSolutionStatusFeasible
    assert int(vevo.VevoModelStatus.kOptimal) == 7 and int(vevo.VevoModelStatus.kMemoryLimit) == 18
    assert int(vevo.ObjSense.kMaximize) == -1
    assert int(vevo.VevoPresolveStatus.kNotPresolved) == -1 and int(vevo.VevoInfoType.kInt64) == -1
    assert 0 not in [int(v) for v in vevo.VevoInfoType.__members__.values()]
    assert vevo.IisStrategy.kIisStrategyMin == vevo.IisStrategy.kIisStrategyFromLpRowPriority
    assert vevo.VevoDebugLevel(0).name == "kHgDebugLevelNone"
    assert vevo.cb.VevoCallbackType(9).name == "kCallbackMipUserSolution"
    assert int(vevo.cb.kCallbackMipImprovingSolution) == 4
    assert int(sc.EdgeWeightMode.kDantzig) == 0
    assert sc.SimplexNlaOperation(3).name == "???"
    assert int(vevo.VevoLogType.kNone) == 0 and int(vevo.VevoStatus.kError) == -1
    assert [int(v) for v in (vevo.VevoVarType.kContinuous, vevo.VevoVarType.kImplicitInteger)] == [0, 4]


def test_enumerations_in_registration_order():
    enums = [n for n, v in vars(vevo).items() if isinstance(v, type) and hasattr(v, "__members__")]
    assert enums == ["ObjSense", "MatrixFormat", "HessianFormat", "SolutionStatus", "BasisValidity",
                     "VevoModelStatus", "VevoPresolveStatus", "VevoBasisStatus", "VevoVarType", "VevoOptionType",
                     "VevoInfoType", "VevoStatus", "VevoLogType", "IisStrategy", "IisBoundStatus", "VevoDebugLevel"]
    classes = [n for n, v in vars(vevo).items() if isinstance(v, type) and not hasattr(v, "__members__")]
    assert classes == ["VevoSparseMatrix", "VevoLpMods", "VevoScale", "VevoLp", "VevoHessian", "VevoModel",
                       "VevoInfo", "VevoOptions", "LinearSolver", "VevoIis", "VevoSolution", "VevoObjectiveSolution",
                       "VevoBasis", "VevoRangingRecord", "VevoRanging", "VevoIisInfo", "VevoLinearObjective"]
