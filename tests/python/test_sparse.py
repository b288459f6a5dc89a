import numpy as np
import pytest

import dulmet.talvex as tx

# (sparse vector, sparse matrix, dense vector, framework vector, numpy dtype, zero tolerance, rtol)
KINDS = [
    (tx.sp_vec_float, tx.sp_mat_float, tx.vec_float, tx.float_vector, np.float32, 2.0 ** -22, 1e-5),
    (tx.sp_vec_double, tx.sp_mat_double, tx.vec_double, tx.double_vector, np.float64, 2.0 ** -51, 1e-12),
]
KIND_IDS = ["float", "double"]


def dense(kind, values):
    v = kind[2]()
    v.set_data(kind[3]([float(x) for x in values]))
    return v


def sparse(kind, values):
    return kind[0](dense(kind, values))


def as_array(kind, sv):
    out = kind[2]()
    sv.get_full_sp_vector(out)
    return out.get_ndarray()


def rand_sparse(dtype, n, seed, density=0.5):
    rng = np.random.default_rng(seed)
    x = rng.uniform(0.5, 3.0, size=n) * rng.choice([-1.0, 1.0], size=n)
    x[rng.random(n) > density] = 0
    return x.astype(dtype)


def mat_from(kind, array):
    m = kind[1]()
    for (r, c), x in np.ndenumerate(array):
        if x != 0:
            m.set(r, c, float(x))
    m.update_row_count(array.shape[0])
    m.update_column_count(array.shape[1])
    return m


def mat_to_array(kind, m):
    rows = []
    for r in range(m.get_rows()):
        out = kind[2]()
        assert m.get_row_data(r, out)
        rows.append(out.get_ndarray() if m.get_cols() else [])
    return np.array(rows, dtype=kind[4]).reshape(m.get_rows(), m.get_cols())


CELL_CASES = [
    (lambda: tx.sp_cell_double(), [("idx", 0), ("value", 0.0)]),
    (lambda: tx.sp_cell_float(1, 0.1), [("idx", 1), ("value", 0.10000000149011612)]),
    (lambda: tx.sp_cell_double(1, 0.1), [("idx", 1), ("value", 0.1)]),
    (lambda: tx.sp_cell_double(2 ** 32 + 5, 1.0), [("idx", 5), ("value", 1.0)]),
    (lambda: tx.sp_cell_double(3, 2), [("idx", 3), ("value", 2.0)]),
    (lambda: tx.mat_cell_float(), [("row", 0), ("col", 0), ("value", 0.0)]),
    (lambda: tx.mat_cell_double(2 ** 32, 1, 1.0), [("row", 0), ("col", 1), ("value", 1.0)]),
    (lambda: tx.mat_cell_float(4, 5, 0.1), [("row", 4), ("col", 5), ("value", 0.10000000149011612)]),
]


@pytest.mark.parametrize("make,fields", CELL_CASES)
def test_cells(make, fields):
    cell = make()
    for name, expected in fields:
        assert getattr(cell, name) == expected
        setattr(cell, name, 7)
        assert getattr(cell, name) == 7
        if name != "value":
            for bad in (-1, 2 ** 32, 1.5):
                with pytest.raises(TypeError):
                    setattr(cell, name, bad)
            assert getattr(cell, name) == 7


def test_cell_argument_errors():
    for bad in (lambda: tx.sp_cell_double(-1, 1.0), lambda: tx.sp_cell_double(2 ** 64, 1.0),
                lambda: tx.mat_cell_double(0, -1, 1.0), lambda: tx.sp_cell_float(1, "x")):
        with pytest.raises(TypeError):
            bad()


# name, arguments built from (v, w, d, x), numpy reference from (a, b, x), whether the call returns v
SP_OPS = [
    ("add_new", lambda v, w, d, x: (w,), lambda a, b, x: a + b, False),
    ("sub_new", lambda v, w, d, x: (w,), lambda a, b, x: a - b, False),
    ("__add__", lambda v, w, d, x: (w,), lambda a, b, x: a + b, False),
    ("__sub__", lambda v, w, d, x: (w,), lambda a, b, x: a - b, False),
    ("add", lambda v, w, d, x: (w,), lambda a, b, x: a + b, True),
    ("sub", lambda v, w, d, x: (w,), lambda a, b, x: a - b, True),
    ("mul_by_item_new", lambda v, w, d, x: (w,), lambda a, b, x: a * b, False),
    ("mul_by_item_new_dense", lambda v, w, d, x: (d,), lambda a, b, x: a * b, False),
    ("mul_num", lambda v, w, d, x: (x,), lambda a, b, x: a * x, True),
    ("mul_num_new", lambda v, w, d, x: (x,), lambda a, b, x: a * x, False),
    ("div_num", lambda v, w, d, x: (x,), lambda a, b, x: a * (1 / x), True),
    ("div_num_new", lambda v, w, d, x: (x,), lambda a, b, x: a * (1 / x), False),
    ("minus", lambda v, w, d, x: (), lambda a, b, x: -a, True),
    ("minus_new", lambda v, w, d, x: (), lambda a, b, x: -a, False),
]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("name,args,ref,in_place", SP_OPS, ids=[op[0] for op in SP_OPS])
def test_sparse_vector_arithmetic_against_numpy(kind, name, args, ref, in_place):
    dtype, rtol = kind[4], kind[6]
    a, b, x = rand_sparse(dtype, 40, 1), rand_sparse(dtype, 40, 2), dtype(1.75)
    b[5] = -a[5] if a[5] != 0 else b[5]  # a sum that cancels leaves no cell
    v, w = sparse(kind, a), sparse(kind, b)
    r = getattr(v, name)(*args(v, w, dense(kind, b), x))
    assert (r is v) == in_place
    expected = ref(a, b, x)
    assert len(r) == 40
    np.testing.assert_allclose(as_array(kind, r), expected, rtol=rtol)
    assert r.get_cell_count() == r.get_nonzero_cell_count() == np.count_nonzero(expected)
    if not in_place:
        np.testing.assert_array_equal(as_array(kind, v), a)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_vector_reductions_and_dense_results(kind):
    dtype, rtol = kind[4], kind[6]
    a, b = rand_sparse(dtype, 30, 3), rand_sparse(dtype, 30, 4)
    v, w, d = sparse(kind, a), sparse(kind, b), dense(kind, b)
    a64 = a.astype(np.float64)
    assert v.sum_items() == pytest.approx(a64.sum(), rel=rtol)
    assert v.length_sq() == pytest.approx((a64 ** 2).sum(), rel=rtol)
    assert v.length() == pytest.approx(np.linalg.norm(a64), rel=rtol)
    assert v.dot(w) == pytest.approx(np.dot(a64, b), rel=rtol)
    assert v.dot_dense(d) == pytest.approx(np.dot(a64, b), rel=rtol)
    assert v.find_min(0) == a[a != 0].min() and v.find_max(0) == a[a != 0].max()
    out = dense(kind, [9])
    assert v.add_new_dense(out, d)
    np.testing.assert_allclose(out.get_ndarray(), a + b, rtol=rtol)
    assert v.sub_new_dense(out, d)
    np.testing.assert_allclose(out.get_ndarray(), a - b, rtol=rtol)
    short = dense(kind, [1, 2])
    assert not v.add_new_dense(out, short) and not v.sub_new_dense(out, short)
    np.testing.assert_allclose(out.get_ndarray(), a - b, rtol=rtol)
    assert v.dot_dense(short) == 0
    assert list(v) == pytest.approx(list(a64))


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_vector_mismatched_sizes(kind):
    a, b = sparse(kind, [1, 0, 2]), sparse(kind, [1, 1])
    for r in (a + b, a - b, a.add_new(b)):
        assert r.is_equal(a) and r is not a
    assert len(a.mul_by_item_new(b)) == 0 and a.mul_by_item_new(b).get_cell_count() == 0
    assert len(a.mul_by_item_new_dense(dense(kind, [1, 1]))) == 0
    assert a.add(b) is a and list(a) == [1, 0, 2]
    assert a.dot(b) == 1  # indexes present in both, sizes not compared


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_vector_element_access(kind):
    sp_cls, eps = kind[0], kind[5]
    v = sp_cls()
    assert len(v) == 0 and v.get_cell_count() == 0 and v.is_empty()
    assert str(v) == repr(v) == v.to_string() == "cells=0; {common=0; occupancy=0.000000 %}"
    v[10] = 2.5
    assert len(v) == 11 and v[10] == 2.5 and v[3] == 0.0 and v[11] == 0.0 and v[1000] == 0.0 and v[-1] == 0.0
    assert str(v) == "cells=1; {common=11; occupancy=9.090909 %}"
    w = sp_cls()
    for i, x in ((7, 1.0), (2, 2.0), (5, 3.0)):
        w[i] = x
    assert len(w) == 8 and w.is_equal(sparse(kind, [0, 0, 2, 0, 0, 3, 0, 1]))
    for tiny in (0.0, eps / 2, -eps):
        u = sp_cls(w)
        u[5] = tiny
        assert len(u) == 8 and u.get_cell_count() == 2 and u[5] == 0.0
    v[20] = 0.0
    assert len(v) == 21 and v.get_cell_count() == 1
    v[2 ** 31] = 1.0
    assert len(v) == 2 ** 31 + 1
    for bad in (lambda: v[2 ** 31], lambda: v.__setitem__(-1, 1.0), lambda: v.__setitem__(0, "x")):
        with pytest.raises(TypeError):
            bad()
    u = sp_cls()
    u[0] = 1e-7
    assert u.get_cell_count() == (0 if sp_cls is tx.sp_vec_float else 1)
    s = sparse(kind, [0, 3, 0, 1e-20, 4])
    assert len(s) == 5 and s.get_cell_count() == 2 and list(s) == [0, 3, 0, 0, 4]
    assert s.get_cell(1, 0.0) and not s.get_cell(0, 0.0) and not s.get_cell(7, 0.0)
    assert s.mul_cell_value(1, 2.0) and s[1] == 6 and not s.mul_cell_value(0, 2.0) and not s.mul_cell_value(9, 2.0)
    assert s.mul_cell_value(1, 0.0) and s.get_cell_count() == 1
    assert s.delete_cell(4) and not s.delete_cell(4) and s.get_cell_count() == 0


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_vector_refusals_keep_the_cells_inside(kind):
    v = sparse(kind, [0, 1, 0, 2])
    for call in (lambda: v.__setitem__(2 ** 32, 1.0), lambda: v.set_cell(2 ** 32 + 3, 1.0, True),
                 lambda: v.set_cell(2 ** 32, 1.0, False)):
        with pytest.raises(IndexError, match="32 bits"):
            call()
    assert len(v) == 4 and list(v) == [0, 1, 0, 2]
    assert not v.set_cell(6, 1.0, False) and len(v) == 4
    assert v.set_cell(6, 1.0, True) and len(v) == 7
    assert v.set_cell(2, 5.0, False) and list(v) == [0, 1, 5, 2, 0, 0, 1]
    assert not v.set_cell(0, 0.0, True) and v.set_cell(2, 0.0, True)
    v.set_full_size(3)
    assert len(v) == 3 and v.get_cell_count() == 1 and list(v) == [0, 1, 0]
    out = kind[2]()
    assert v.get_full_sp_vector(out) and list(out) == [0, 1, 0]
    v.clear(False)
    assert len(v) == 3 and v.is_empty()
    v.clear(True)
    assert len(v) == 0 and not v.get_full_sp_vector(out)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_vector_iteration_and_membership(kind):
    v = sparse(kind, [0, 1.5, 0, -2])
    assert list(v) == [0, 1.5, 0, -2] and [x for x in v] == list(v)
    assert 1.5 in v and -2 in v and 0 in v and 7 not in v and "a" not in v
    full = sparse(kind, [1, 2])
    assert 0 not in full and 2 in full
    assert list(kind[0]()) == []
    it = iter(v)
    next(it)
    v.set_full_size(2)
    assert list(it) == [1.5]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_vector_self_returns_and_copies(kind):
    v = sparse(kind, [1, 0, -3])
    assert v.mul_num(2.0) is v and list(v) == [2, 0, -6]
    n = v.mul_num_new(2.0)
    assert n is not v and list(v) == [2, 0, -6] and list(n) == [4, 0, -12]
    assert v.find_max(0) == 2 and sparse(kind, [-1, -4, 0]).find_max(0) == -1
    assert kind[0]().find_min(0) == float(np.finfo(kind[4]).max)
    assert v.div_num(0.0) is v and list(v) == [2, 0, -6]
    assert v.mul_num(0.0) is v and len(v) == 3 and v.get_cell_count() == 0
    c = kind[0]()
    c.assign_from(n)
    assert c.is_equal(n) and not kind[0]().is_equal(kind[0]())
    c.set_data(dense(kind, [0, 5]))
    assert list(c) == [0, 5]
    c.reserve_cells(100)
    c.data_with_index_to_string("x")
    c.full_data_to_string("x")
    assert list(c) == [0, 5]
    with pytest.raises(ValueError):
        c.reserve_cells(2 ** 62)
    with pytest.raises(TypeError):
        c + sparse(KINDS[1] if kind is KINDS[0] else KINDS[0], [0, 5])


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("shape,seed", [((4, 5), 1), ((6, 3), 2), ((1, 7), 3)])
def test_sparse_matrix_products_against_numpy(kind, shape, seed):
    dtype, rtol = kind[4], kind[6]
    rng = np.random.default_rng(seed)
    a = rand_sparse(dtype, shape[0] * shape[1], seed).reshape(shape)
    a[0, 0] = 1.25
    m = mat_from(kind, a)
    assert (m.get_rows(), m.get_cols(), m.get_cell_count()) == (shape[0], shape[1], np.count_nonzero(a))
    np.testing.assert_array_equal(mat_to_array(kind, m), a)
    assert m.calc_cell_count_by_rows() == m.calc_cell_count_by_columns() == m.get_cell_count()
    b = rng.uniform(-2, 2, size=shape[1]).astype(dtype)
    y = rng.uniform(-2, 2, size=shape[0]).astype(dtype)
    a64 = a.astype(np.float64)
    for name in ("mult", "ftran"):
        out = dense(kind, [7])
        assert getattr(m, name)(out, dense(kind, b))
        np.testing.assert_allclose(out.get_ndarray(), a64 @ b, rtol=rtol, atol=1e-6)
    out = dense(kind, [7])
    assert m.btran(out, dense(kind, y))
    np.testing.assert_allclose(out.get_ndarray(), y @ a64, rtol=rtol, atol=1e-6)
    for r in range(shape[0]):
        assert m.dot_by_row(r, dense(kind, b)) == pytest.approx(a64[r] @ b, rel=rtol, abs=1e-6)
    for c in range(shape[1]):
        assert m.dot_by_column(c, dense(kind, y)) == pytest.approx(y @ a64[:, c], rel=rtol, abs=1e-6)
        col = kind[2]()
        assert m.get_column_data(c, col) and list(col) == list(a[:, c])
        assert m.get_nonzero_cell_count_in_column(c) == np.count_nonzero(a[:, c])
    assert m.sum_items() == pytest.approx(a64.sum(), rel=rtol)
    assert m.sum_items_sq() == pytest.approx((a64 ** 2).sum(), rel=rtol)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_matrix_arithmetic_and_edits_against_numpy(kind):
    dtype, rtol = kind[4], kind[6]
    a = rand_sparse(dtype, 20, 5).reshape(4, 5)
    b = rand_sparse(dtype, 30, 6).reshape(5, 6)
    ma, mb = mat_from(kind, a), mat_from(kind, b)
    grown = np.zeros((5, 6), dtype=dtype)
    grown[:4, :5] = a
    for r, expected in ((ma.add_new(mb), grown + b), (ma.sub_new(mb), grown - b), (ma.mul_num_new(2.0), a * 2)):
        np.testing.assert_allclose(mat_to_array(kind, r), expected, rtol=rtol)
        assert r.get_cell_count() == r.calc_cell_count_by_rows() == r.calc_cell_count_by_columns()
    np.testing.assert_array_equal(mat_to_array(kind, ma), a)
    c = kind[1](ma)
    assert c.add_with(mb)
    np.testing.assert_allclose(mat_to_array(kind, c), grown + b, rtol=rtol)
    m = kind[1](ma)
    expected = a.copy()
    m.mul_row_by_value(1, 3.0)
    expected[1] *= 3
    m.mul_col_by_value(2, -2.0)
    expected[:, 2] *= -2
    assert m.swap_rows(0, 3) and m.swap_cols(1, 4)
    expected[[0, 3]] = expected[[3, 0]]
    expected[:, [1, 4]] = expected[:, [4, 1]]
    np.testing.assert_allclose(mat_to_array(kind, m), expected, rtol=rtol)
    assert m.delete_row(1) and m.delete_column(0)
    expected = np.delete(np.delete(expected, 1, axis=0), 0, axis=1)
    np.testing.assert_allclose(mat_to_array(kind, m), expected, rtol=rtol)
    assert m.clear_row(0) and m.clear_column(1)
    expected[0] = 0
    expected[:, 1] = 0
    np.testing.assert_allclose(mat_to_array(kind, m), expected, rtol=rtol)
    assert m.get_cell_count() == m.calc_cell_count_by_rows() == m.calc_cell_count_by_columns()
    m.mul_num(0.0)
    assert m.get_cell_count() == 0 and (m.get_rows(), m.get_cols()) == (3, 4)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_matrix_outer_product_identity_and_loading(kind):
    dtype = kind[4]
    u, w = rand_sparse(dtype, 5, 7), rand_sparse(dtype, 4, 8)
    m = kind[1]()
    assert m.rectangular_product(sparse(kind, u), sparse(kind, w)) is m
    np.testing.assert_allclose(mat_to_array(kind, m), np.outer(u, w), rtol=kind[6])
    i = kind[1]()
    i.create_identity(3)
    assert str(i) == "[rows=3; cols=3]; cells=3; {common=9; occupancy=33.333333 %}" and i.check_cell_counters()
    np.testing.assert_array_equal(mat_to_array(kind, i), np.eye(3))
    n = kind[1]()
    assert n.init(4, 2, 3)
    assert (n.get_rows(), n.get_cols(), n.get_initial_cell_count(), n.get_cell_count()) == (2, 3, 4, 0)
    assert not n.init(4, 0, 3) and n.get_rows() == 2
    assert n.load_cell(1, 2, 2.5) and not n.load_cell(1, 2, 7.0) and not n.load_cell(0, 0, 0.0)
    assert n.load_cell(0, 2, 1.0)
    assert n.get_nonzero_cell_count_in_row(1) == 0 and n.get_nonzero_cell_count_in_column(2) == 2
    assert n.rebuild_mesh_from_column_data() and n.get_nonzero_cell_count_in_row(1) == 1
    assert mat_to_array(kind, n).tolist() == [[0, 0, 1], [0, 0, 2.5]]
    n.set_initial_cell_count(2)
    assert n.check_cell_counters()
    n.row_to_string("x", 1, True)
    n.data_to_string("x", False)
    n.storage_column_to_string("x")
    n.destroy()
    assert (n.get_rows(), n.get_cols()) == (0, 0)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_matrix_cells_and_texts(kind):
    m = kind[1]()
    assert str(m) == repr(m) == m.to_string() == "[rows=0; cols=0]; cells=0; {common=0; occupancy=0.000000 %}"
    m.set(1, 2, 5.0)
    assert (m.get_rows(), m.get_cols(), m.get(1, 2), m.get(0, 0), m.get(7, 7)) == (2, 3, 5.0, 0.0, 0.0)
    assert m.get_cell(0.0, 1, 2) and not m.get_cell(0.0, 0, 2) and not m.get_cell(0.0, 5, 5)
    assert m.mul_cell_value(1, 2, 2.0) and m.get(1, 2) == 10 and not m.mul_cell_value(0, 0, 2.0)
    assert not m.is_column_empty(2) and m.is_column_empty(0) and not m.is_row_empty(1) and m.is_row_empty(0)
    assert m.set_cell(1, 2, 0.0, True) and m.get_cell_count() == 0 and not m.set_cell(1, 2, 0.0, True)
    m.update_row_count(1)
    assert m.get_rows() == 2 and m.get_common_cell_count() == 6


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_sparse_matrix_refusals(kind):
    a = np.array([[1, 0, 2], [0, 3, 0]], dtype=kind[4])
    m = mat_from(kind, a)
    b2, b3 = dense(kind, [1, 1]), dense(kind, [1, 1, 1])
    out = dense(kind, [9])
    assert not m.mult(out, b2) and not m.ftran(out, b2) and list(out) == [9]
    assert not m.btran(out, b3) and list(out) == [9]
    assert not m.mult(b3, b3) and list(b3) == [1, 1, 1]
    assert m.mult(out, b3) and list(out) == [3, 3]
    assert not kind[1]().mult(out, b3)
    assert m.dot_by_row(0, b2) == 0 and m.dot_by_row(5, b3) == 0 and m.dot_by_column(0, dense(kind, [1])) == 0
    # Outside the matrix: refused, nothing changes.
    assert not m.is_column_empty(3) and not m.is_row_empty(2)
    m.mul_col_by_value(3, 2.0)
    m.mul_row_by_value(2, 2.0)
    assert not m.load_cell(2, 0, 1.0) and not m.load_cell(0, 3, 1.0)
    assert not m.set_cell(2, 0, 1.0, False) and not m.set_cell(0, 3, 1.0, False)
    assert not m.delete_column(5) and not m.clear_row(2) and not m.swap_rows(1, 1) and not m.swap_cols(0, 3)
    assert not m.get_row_data(2, out) and not m.get_column_data(3, out) and list(out) == [3, 3]
    assert m.get_nonzero_cell_count_in_row(9) == 0 and m.get_nonzero_cell_count_in_column(9) == 0
    m.set(2 ** 32, 0, 1.0)
    assert (m.get_rows(), m.get_cols()) == (2, 3)
    np.testing.assert_array_equal(mat_to_array(kind, m), a)
    assert m.get_cell_count() == m.calc_cell_count_by_rows() == m.calc_cell_count_by_columns() == 3
    with pytest.raises(TypeError):
        m.get_block(0)
    other_vec = tx.vec_float if kind[2] is tx.vec_double else tx.vec_double
    for bad in (lambda: m.get(-1, 0), lambda: m.set(0, 0, "x"), lambda: m.mult(out, other_vec(3, 1.0))):
        with pytest.raises(TypeError):
            bad()
