# Numbers as the model classes take them: a numpy scalar counts as the Python number it holds.
#
# numpy's scalars would compare with an expression on their own terms and hand back a numpy bool; the
# expression classes set __array_ufunc__ = None, so numpy leaves the comparison to the expression,
# which takes the numpy value through plain_number like an int or a float.
import numpy as np


def plain_number(value):
    """A numpy scalar, or a numpy array of no dimensions, as the Python number it holds (np.int64(4)
    is 4, np.float32(0.5) is 0.5, np.bool_(True) is True); any other value as it is."""
    if isinstance(value, np.generic) or (isinstance(value, np.ndarray) and value.ndim == 0):
        return value.item()
    return value
