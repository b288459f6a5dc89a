import importlib

import pytest

import dulmet.talvex as tx
from child_check import run_python


def test_module_and_submodule_texts():
    assert tx.__doc__ == "module <talvex> - SAT & LP solvers and encoders."
    for name in ("bxpr", "vevo", "pbct"):
        sub = importlib.import_module("dulmet.talvex." + name)
        assert sub is getattr(tx, name)
        assert sub.__doc__ == "submodule <talvex.%s>" % name


def test_versions():
    import platform
    assert tx.__version__ == "0.2.6.2293" == tx.get_zt_version()
    major, minor, _ = platform.python_version_tuple()
    assert tx.get_python_version().startswith("%s.%s." % (major, minor))
    assert tx.get_pybind_version().count(".") == 2


@pytest.mark.parametrize("running,text", [((3, 7, 1), "3.7.1 (stand-in)"), ((3, 110, 0), "3.110.0"),
                                          ((4, 11, 0), "4.11.0 [GCC 12]")])
def test_another_interpreter_version_is_named_on_import(running, text):
    # The running interpreter stands in for another version: the package must refuse it by name.
    built = "%d.%d" % __import__("sys").version_info[:2]
    out = run_python("""
        import sys
        sys.version_info, sys.version = %r, %r
        for name in ("dulmet.talvex", "hb_encoder"):
            try:
                __import__(name)
                print("imported")
            except ImportError as error:
                print(error)
    """ % (running + ("final", 0), text)).splitlines()
    message = ("Python version mismatch: module was compiled for Python %s, but the interpreter version is "
               "incompatible: %s." % (built, text))
    assert out == [message, message]


def test_import_starts_nothing(tmp_path):
    import os
    import threading
    importlib.reload(tx)
    assert threading.active_count() == 1
    assert os.listdir(tmp_path) == []


def test_uninitialised_formula_encoder_refuses_without_effect(capfd):
    enc = tx.formula_encoder()
    with pytest.raises(TypeError):
        enc.add_constraint("x", 1)
    assert enc.generate_cnf() is False
    assert enc.get_var_mapping() is None
    assert enc.get_business_vars_count() == 0
    assert enc.get_cnf_storage() is None
    enc.reset()


def test_registered_numeric_class_names():
    for name in ["mdn_shape", "mdn_array_s8", "mdn_array_int", "mdn_array_float", "mdn_array_double",
                 "num_string", "name_string", "us_string", "s8_vector", "u8_vector", "int_vector",
                 "u32_vector", "s64_vector", "u64_vector", "float_vector", "double_vector"]:
        assert isinstance(getattr(tx, name), type), name
    assert not hasattr(tx, "sat")
