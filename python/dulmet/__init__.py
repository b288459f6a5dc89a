"""dulmet: the package that holds the talvex native module."""
import sys

# The interpreter version the native module was built for, written in by the build.
_BUILT_FOR = "@TVX_PYTHON_VERSION@"

# Another interpreter would not find the module under its own file name; say why instead.
if "%d.%d" % sys.version_info[:2] != _BUILT_FOR:
    raise ImportError("Python version mismatch: module was compiled for Python %s, but the interpreter version is "
                      "incompatible: %s." % (_BUILT_FOR, sys.version))
