"""Shared pieces of the vevo tests: small models passed in pointer form and a brute-force oracle."""
import itertools

import numpy as np

from dulmet.talvex import vevo

INF = vevo.kVevoInf


def dense_columns(a):
    """Column-wise starts, row indices and values of a dense matrix."""
    a = np.asarray(a, dtype=float)
    starts, index, value = [], [], []
    for j in range(a.shape[1]):
        starts.append(len(index))
        for i in range(a.shape[0]):
            if a[i, j] != 0.0:
                index.append(i)
                value.append(a[i, j])
    return starts, index, value


def pass_dense(h, cost, col_lower, col_upper, a, row_lower, row_upper, sense=1, integrality=(), offset=0.0):
    """Passes min/max cost.x + offset subject to row_lower <= a x <= row_upper in the 15-argument form."""
    a = np.asarray(a, dtype=float)
    starts, index, value = dense_columns(a)
    return h.passModel(a.shape[1], a.shape[0], len(index), int(vevo.MatrixFormat.kColwise), sense, offset,
                       cost, col_lower, col_upper, row_lower, row_upper, starts, index, value, list(integrality))


def brute_force(cost, upper, a, rhs, maximise=True):
    """Best cost.x over integer points 0 <= x <= upper with a x <= rhs, and the point."""
    best, arg = None, None
    for x in itertools.product(*(range(u + 1) for u in upper)):
        if all(sum(r[j] * x[j] for j in range(len(x))) <= b for r, b in zip(a, rhs)):
            value = sum(c * v for c, v in zip(cost, x))
            if best is None or (value > best if maximise else value < best):
                best, arg = value, x
    return best, arg


def quiet_solver():
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
    return h
