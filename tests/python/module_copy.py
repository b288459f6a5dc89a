"""A second copy of the native module in one process, as a program gets one with an installed package
beside a checkout's build: the built library copied into a package of another name. Its load runs
its static initialisers (its fork handlers, its binding of the ANTLR runtime) whether pybind11 then
refuses its import or ctypes loads it without an import."""
import glob
import os
import shutil

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
PACKAGE = "tvx_copy"


def module_library():
    """The built module's library."""
    found = glob.glob(os.path.join(BUILD, "python", "dulmet", "talvex*.so"))
    assert len(found) == 1, found
    return found[0]


def make_copy(folder):
    """Copies the module's library into the package tvx_copy under folder; returns the copy's path."""
    package = os.path.join(str(folder), PACKAGE)
    os.makedirs(package, exist_ok=True)
    open(os.path.join(package, "__init__.py"), "w").close()
    copy = os.path.join(package, os.path.basename(module_library()))
    shutil.copyfile(module_library(), copy)
    return copy


# How a child interpreter loads the copy (%(copy)r its path), before or after it imports dulmet.talvex:
# with ctypes (kept loaded, or closed again) or by an import that pybind11 refuses, the module being there.
LOADINGS = {
    "ctypes_before": ("ctypes.CDLL(%(copy)r)", ""),
    "ctypes_after": ("", "ctypes.CDLL(%(copy)r)"),
    "ctypes_closed_before": ("_ctypes.dlclose(ctypes.CDLL(%(copy)r)._handle)", ""),
    "refused_import": ("", """
sys.path.insert(0, os.path.dirname(os.path.dirname(%(copy)r)))
try:
    import tvx_copy.talvex
except ImportError:
    pass
else:
    raise AssertionError("the copy was imported beside the module")
"""),
}


def loading_code(loading, copy):
    """The lines that load the copy before and after the import of dulmet.talvex."""
    before, after = LOADINGS[loading]
    head = "import ctypes, _ctypes, os, sys\n"
    return head + before % dict(copy=copy) + "\n", after % dict(copy=copy) + "\n"
