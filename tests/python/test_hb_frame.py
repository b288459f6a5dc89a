import pytest

import dulmet.talvex as tx
import hb_encoder
import hb_encoder.core.hb_logger as hb_logger
from hb_encoder import _exceptions
from hb_encoder._exceptions import BuildError, FormulaError, SolverError, TargetError, VariableError
from hb_encoder.linear_parser import LinearExpression, LinearModel, VariableArray
from hb_check import log, tmanager  # noqa: F401 (fixtures)
from child_check import run_python

EXCEPTIONS = [(VariableError, "The variable cannot be created"), (TargetError, "Target entry error"),
              (FormulaError, ""), (BuildError, ""), (SolverError, "")]

# Modules in the order their initialisation finishes on a first import of the package.
MODULES = ["hb_encoder.core", "hb_encoder.core.hb_logger", "hb_encoder.core.plain_numbers",
           "hb_encoder.core.range_forms", "hb_encoder.encode.expressions", "hb_encoder.encode",
           "hb_encoder.core.text_forms",
           "hb_encoder.encode.variables", "hb_encoder._exceptions", "hb_encoder.core.dumper",
           "hb_encoder.core.formula_container", "hb_encoder.core.pboperations", "hb_encoder.core.formulapb",
           "hb_encoder.core.variable", "hb_encoder.core.manager", "hb_encoder.encode.model",
           "hb_encoder.linear_parser.linear_expression", "hb_encoder.linear_parser.lp_variable",
           "hb_encoder.linear_parser.linear_model", "hb_encoder.linear_parser", "hb_encoder.version", "hb_encoder"]
ALL = ["Model", "Sum", "SumIt", "And", "AndIt", "Or", "OrIt", "Xor", "XorIt", "Equiv", "Implication",
       "IfThenElse", "pow_expression", "Zero", "One", "LinearModel", "VariableArray"]


def test_exception_classes():
    assert [e.__name__ for e, _ in EXCEPTIONS] == [n for n in vars(_exceptions) if not n.startswith("_")]
    for cls, doc in EXCEPTIONS:
        assert cls.__bases__ == (Exception,) and cls.__doc__ == doc
        assert set(vars(cls)) <= {"__module__", "__doc__", "__weakref__", "__dict__"}
        error = cls("some message")
        assert str(error) == "some message" and error.args == ("some message",)
        for other, _ in EXCEPTIONS:
            assert other is cls or not issubclass(cls, other)


def test_version_and_namespace():
    assert hb_encoder.hb_version == hb_encoder.__version__ == hb_encoder.version.hb_version == "0.2.6.2293"
    assert hb_encoder.__all__ == ALL
    assert hb_encoder.encode.__all__ == ALL[1:15]
    assert hb_encoder.linear_parser.__all__ == ["LinearModel", "VariableArray", "LinearExpression"]
    assert hb_encoder.Sum is hb_encoder.encode.expressions.Sum is hb_encoder.encode.Sum
    assert hb_encoder.Sum is not hb_encoder.core.pboperations.Sum
    assert not [n for n in vars(hb_encoder.core) if not n.startswith("_") and
                not isinstance(getattr(hb_encoder.core, n), type(hb_encoder))]
    with pytest.raises(ImportError):
        exec("from hb_encoder import VariableError", {})


def test_star_import_and_module_tree_in_a_fresh_process():
    out = run_python("""
        import sys
        before = set(sys.modules)
        from hb_encoder import *
        names = sorted(n for n in dir() if not n.startswith("_") and n not in ("sys", "before"))
        print(names)
        print([m for m in sys.modules if m not in before and m.startswith("hb_encoder")])
        print([m for m in sys.modules if m.startswith("hb_encoder") and sys.modules[m].__doc__ is not None])
        import hb_encoder.core.hb_logger as lg
        ns = {}
        exec("from hb_encoder.core.hb_logger import *", ns)
        print(sorted(n for n in ns if n != "__builtins__"))
    """).splitlines()
    assert eval(out[0]) == sorted(ALL)
    assert eval(out[1]) == MODULES
    assert eval(out[2]) == []
    assert eval(out[3]) == sorted(["logging", "os", "tx", "DEBUG_LOG", "debug_wanted", "log_c", "log_e", "log_w",
                                   "log_i", "log_d", "log_t"])


def test_failed_import_leaves_no_module_and_can_be_repeated():
    out = run_python("""
        import sys
        sys.modules["numpy"] = None          # numpy cannot be imported
        try:
            import hb_encoder
        except ImportError as error:
            print("ImportError", "numpy" in str(error))
        print([m for m in sys.modules if m.startswith("hb_encoder")])
        del sys.modules["numpy"]
        import hb_encoder
        print(hb_encoder.__version__, len([m for m in sys.modules if m.startswith("hb_encoder")]))
    """).splitlines()
    assert out == ["ImportError True", "[]", "0.2.6.2293 22"]


@pytest.mark.parametrize("prepare,expected", [
    ("", "1 WARNING"),
    ("logging.basicConfig(level=logging.DEBUG, format='%(message)s'); mine = logging.root.handlers[0]",
     "1 DEBUG True"),
])
def test_logging_set_up_keeps_an_existing_root_handler(prepare, expected):
    out = run_python("""
        import logging
        mine = None
        %s
        import hb_encoder
        import importlib
        importlib.import_module("hb_encoder")      # a second import sets up nothing again
        handlers = logging.root.handlers
        print(len(handlers), logging.getLevelName(logging.root.level), *([handlers[0] is mine] if mine else []))
    """ % prepare)
    assert out.strip() == expected
    assert hb_logger.DEBUG_LOG is True


@pytest.mark.parametrize("name,level", [("log_c", "critical"), ("log_e", "error"), ("log_w", "warning"),
                                        ("log_i", "info"), ("log_d", "debug"), ("log_t", "trace")])
def test_log_functions_write_at_their_level(log, name, level):
    assert getattr(hb_logger, name)("a line %s %d of " + name) is None
    assert log.lines() == ["a line %s %d of " + name]
    getattr(hb_logger, name)("again")
    assert log.lines(level) == ["again"]


def test_log_functions_without_a_manager_drop_the_line(monkeypatch):
    import gc
    gc.collect()
    with pytest.raises(RuntimeError, match="no manager exists"):
        tx.log_encoder("x", tx.log_level_type.error)
    for name in ("log_c", "log_e", "log_w", "log_i", "log_d", "log_t"):
        assert getattr(hb_logger, name)("nowhere") is None
    with pytest.raises(TypeError):
        hb_logger.log_e(42)            # a binding refusal passes through

    def other_failure(text, level):
        raise RuntimeError("something else")
    monkeypatch.setattr(tx, "log_encoder", other_failure)
    with pytest.raises(RuntimeError, match="something else"):
        hb_logger.log_w("x")


@pytest.mark.parametrize("cls,doc", [
    (LinearExpression, "An expression specifying a single row of the constraint matrix"),
    # The objective is linear only: the text promises no quadratic one.
    (LinearModel, "A linear or mixed-integer model over an LP storage, solved by vevo: variable arrays, linear\n"
                  "    constraints and one linear objective (a product of two expressions raises FormulaError)."),
    (VariableArray, "Array of task variables"),
])
def test_linear_model_classes_keep_their_docstrings(cls, doc):
    assert cls.__doc__.split("\n\n")[0] == doc
