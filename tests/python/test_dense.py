import numpy as np
import pytest

import dulmet.talvex as tx
from child_check import run_python

# (vector class, matrix class, framework vector class, numpy dtype, relative tolerance)
KINDS = [
    (tx.vec_float, tx.mat_float, tx.float_vector, np.float32, 1e-5),
    (tx.vec_double, tx.mat_double, tx.double_vector, np.float64, 1e-12),
]
KIND_IDS = ["float", "double"]


def make_vec(kind, values):
    vec_cls, _, fw_cls, _, _ = kind
    v = vec_cls()
    v.set_data(fw_cls([float(x) for x in values]))
    return v


def make_mat(kind, array):
    m = kind[1](array.shape[0], array.shape[1], 0.0)
    for (r, c), x in np.ndenumerate(array):
        m.set(r, c, float(x))
    return m


def rand(dtype, *shape, seed=1):
    rng = np.random.default_rng(seed)
    # Away from zero, so the zero-skipping sums and dots agree with plain numpy sums.
    x = rng.uniform(0.5, 3.0, size=shape) * rng.choice([-1.0, 1.0], size=shape)
    return x.astype(dtype)


# name, arguments built from (v, w, x), numpy reference from (a, b, x), whether the call returns v
VEC_OPS = [
    ("add_new", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] + b, False),
    ("sub_new", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] - b, False),
    ("mul_by_item_new", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] * b, False),
    ("div_by_item_new", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] / b, False),
    ("__add__", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] + b, False),
    ("__sub__", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] - b, False),
    ("__mul__", lambda v, w, x: (w,), lambda a, b, x: a[:len(b)] * b, False),
    ("add", lambda v, w, x: (w,), lambda a, b, x: np.concatenate([a[:len(b)] + b, a[len(b):]]), True),
    ("sub", lambda v, w, x: (w,), lambda a, b, x: np.concatenate([a[:len(b)] - b, a[len(b):]]), True),
    ("mul_by_item", lambda v, w, x: (w,), lambda a, b, x: np.concatenate([a[:len(b)] * b, a[len(b):]]), True),
    ("div_by_item", lambda v, w, x: (w,), lambda a, b, x: np.concatenate([a[:len(b)] / b, a[len(b):]]), True),
    ("add_num", lambda v, w, x: (x,), lambda a, b, x: a + x, True),
    ("sub_num", lambda v, w, x: (x,), lambda a, b, x: a - x, True),
    ("mul_num", lambda v, w, x: (x,), lambda a, b, x: a * x, True),
    ("div_num", lambda v, w, x: (x,), lambda a, b, x: a * (1 / x), True),
    ("add_num_new", lambda v, w, x: (x,), lambda a, b, x: a + x, False),
    ("sub_num_new", lambda v, w, x: (x,), lambda a, b, x: a - x, False),
    ("mul_num_new", lambda v, w, x: (x,), lambda a, b, x: a * x, False),
    ("div_num_new", lambda v, w, x: (x,), lambda a, b, x: a * (1 / x), False),
    ("minus", lambda v, w, x: (), lambda a, b, x: -a, True),
    ("minus_new", lambda v, w, x: (), lambda a, b, x: -a, False),
    ("normalize", lambda v, w, x: (), lambda a, b, x: a / np.sqrt((a * a).sum()), True),
]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("name,args,ref,in_place", VEC_OPS, ids=[op[0] for op in VEC_OPS])
def test_vector_arithmetic_against_numpy(kind, name, args, ref, in_place):
    dtype, rtol = kind[3], kind[4]
    a, b, x = rand(dtype, 7, seed=3), rand(dtype, 5, seed=4), dtype(1.75)
    v, w = make_vec(kind, a), make_vec(kind, b)
    r = getattr(v, name)(*args(v, w, x))
    assert (r is v) == in_place
    expected = ref(a, b, x)
    np.testing.assert_allclose(r.get_ndarray(), expected, rtol=rtol)
    if not in_place:
        np.testing.assert_array_equal(v.get_ndarray(), a)
    np.testing.assert_array_equal(w.get_ndarray(), b)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_vector_reductions_against_numpy(kind):
    dtype, rtol = kind[3], kind[4]
    a, b = rand(dtype, 9, seed=5), rand(dtype, 6, seed=6)
    a[2] = 0
    v, w = make_vec(kind, a), make_vec(kind, b)
    assert v.sum_items() == pytest.approx(a.sum(dtype=np.float64), rel=rtol)
    assert v.length_sq() == pytest.approx((a.astype(np.float64) ** 2).sum(), rel=rtol)
    assert v.length() == pytest.approx(np.linalg.norm(a.astype(np.float64)), rel=rtol)
    assert v.dot(w) == pytest.approx(np.dot(a[:6].astype(np.float64), b), rel=rtol)
    assert v.get_nonzero_item_count() == 8
    assert v.find_min(0) == a.min() and v.find_max(0) == a.max()
    assert list(v) == pytest.approx(list(a.astype(np.float64)))


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_vector_edge_cases(kind):
    vec_cls, dtype = kind[0], kind[3]
    eps = float(np.float32(2.0 ** -22)) if dtype == np.float32 else 2.0 ** -51
    assert vec_cls().get_data() is None and len(vec_cls()) == 0
    assert list(vec_cls(3, 1.5)) == [1.5, 1.5, 1.5] and vec_cls(3, 1.5).get_data() == 1.5
    assert make_vec(kind, [1, eps / 2, 2]).sum_items() == 3
    assert make_vec(kind, [1, 0, 2]).dot(make_vec(kind, [5, 7, 1])) == 7
    assert not vec_cls().is_equal(vec_cls())
    assert make_vec(kind, [1, 2]).is_equal(make_vec(kind, [1, 2]))
    assert not make_vec(kind, [1, 2]).is_equal(make_vec(kind, [1, 2.5]))
    assert not make_vec(kind, [1, 2]).is_equal(make_vec(kind, [1, 2, 3]))
    for values, expected in (([3, 4], [0.6, 0.8]), ([0, 0], [0, 0])):
        v = make_vec(kind, values)
        assert v.normalize() is v and list(v) == pytest.approx(expected)
    assert not vec_cls().is_normalized() and make_vec(kind, [0.6, 0.8]).is_normalized()
    assert make_vec(kind, [-3, -1, -2]).find_max(0) == -1 and make_vec(kind, [2, 1, 1]).find_min(0) == 1
    assert vec_cls().find_min(0) == float(np.finfo(dtype).max)
    v = make_vec(kind, [2, 4])
    assert v.div_num(0.0) is v and list(v) == [2, 4]
    assert list(v.div_num_new(2.0)) == [1, 2]
    v = make_vec(kind, [1, 2, 3])
    assert not v.fill_from(make_vec(kind, [9, 9, 9, 9])) and list(v) == [1, 2, 3]
    assert v.fill_from(make_vec(kind, [7])) and list(v) == [7, 2, 3]
    v.insert_to_end(v)
    assert list(v) == [7, 2, 3, 7, 2, 3]
    assert list(v.get_part(1, 3)) == [2, 3, 7] and len(v.get_part(6, 0)) == 0
    v.resize(2, 5.0)
    v.expand(2, 4.0)
    assert list(v) == [7, 2, 4, 4]
    v.assign(2, 1.0)
    v.add_one(0, 2.0)
    v.mul_one(1, 3.0)
    v.mul_item_value(0, 2.0)
    assert list(v) == [6, 3] and v.get(1) == 3
    assert v.add_num(1.0).mul_num(2.0) is v and list(v) == [14, 8]
    v.reset(True)
    assert v.is_empty() and v.get_data() is None and v.is_all_zero()
    if dtype == np.float32:
        v = vec_cls(1, 0.1)
        assert v[0] == float(np.float32(0.1))


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_vector_texts_and_numpy_export(kind):
    vec_cls, dtype = kind[0], kind[3]
    assert str(kind[0](2, 0.125)) == "0.125 0.125" == repr(kind[0](2, 0.125))
    assert make_vec(kind, [1.0, 3.14159]).to_string(", ", 2) == "1, 3.1"
    assert make_vec(kind, [1, 2.5, 3]).to_string(" ", 3) == "1 2.5 3"
    assert str(vec_cls()) == ""
    empty = vec_cls().get_ndarray()
    assert empty.dtype == dtype and empty.shape == (0,)
    v = make_vec(kind, [1.5, -2, 3])
    a = v.get_ndarray()
    assert a.dtype == dtype and list(a) == [1.5, -2.0, 3.0] and a.flags.writeable
    a[0] = 9
    assert v[0] == 1.5
    v[1] = 7
    assert a[1] == -2


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_vector_iteration(kind):
    v = make_vec(kind, [1, 2, 3, 4])
    it = iter(v)
    assert next(it) == 1
    v[1] = 9
    assert next(it) == 9
    v.resize(2, 0.0)
    assert list(it) == []
    del v
    w = make_vec(kind, [5, 6])
    it = iter(w)
    del w
    assert list(it) == [5, 6]


OUT_OF_RANGE_VEC = [
    ("__getitem__", (3,), 3),
    ("__getitem__", (-1,), 2 ** 64 - 1),
    ("__setitem__", (3, 1.0), 3),
    ("get", (3,), 3),
    ("set", (5, 1.0), 5),
    ("mul_item_value", (3, 2.0), 3),
    ("add_one", (4, 2.0), 4),
    ("mul_one", (3, 2.0), 3),
    ("get_part", (2, 2), 3),
    ("get_part", (4, 1), 4),
]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("name,args,reported", OUT_OF_RANGE_VEC)
def test_vector_index_errors(kind, name, args, reported):
    v = make_vec(kind, [1, 2, 3])
    text = r"vector::_M_range_check: __n \(which is %d\) >= this->size\(\) \(which is 3\)" % reported
    with pytest.raises(IndexError, match=text):
        getattr(v, name)(*args)
    assert list(v) == [1, 2, 3]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_vector_argument_errors(kind):
    vec_cls = kind[0]
    other = tx.vec_double if vec_cls is tx.vec_float else tx.vec_float
    v = vec_cls(2, 1.0)
    for bad in (lambda: v.__setitem__(-1, 1.0), lambda: v[2 ** 31], lambda: v + other(2, 1.0),
                lambda: v + 1.0, lambda: v.add(other(2, 1.0)), lambda: v.get(-1), lambda: vec_cls(-1, 0.0)):
        with pytest.raises(TypeError):
            bad()
    with pytest.raises(ValueError, match="cannot create std::vector larger than max_size"):
        vec_cls(2 ** 63, 0.0)


# name, arguments built from (m, b, x), numpy reference from (a, b, x), whether the call returns m
MAT_OPS = [
    ("add_new", lambda m, b, x: (b,), lambda a, b, x: a + b, False),
    ("sub_new", lambda m, b, x: (b,), lambda a, b, x: a - b, False),
    ("mul_by_item_new", lambda m, b, x: (b,), lambda a, b, x: a * b, False),
    ("div_by_item_new", lambda m, b, x: (b,), lambda a, b, x: a / b, False),
    ("__add__", lambda m, b, x: (b,), lambda a, b, x: a + b, False),
    ("__sub__", lambda m, b, x: (b,), lambda a, b, x: a - b, False),
    ("add", lambda m, b, x: (b,), lambda a, b, x: a + b, True),
    ("sub", lambda m, b, x: (b,), lambda a, b, x: a - b, True),
    ("mul_by_item", lambda m, b, x: (b,), lambda a, b, x: a * b, True),
    ("div_by_item", lambda m, b, x: (b,), lambda a, b, x: a / b, True),
    ("add_num", lambda m, b, x: (x,), lambda a, b, x: a + x, True),
    ("sub_num", lambda m, b, x: (x,), lambda a, b, x: a - x, True),
    ("mul_num", lambda m, b, x: (x,), lambda a, b, x: a * x, True),
    ("div_num", lambda m, b, x: (x,), lambda a, b, x: a / x, True),
    ("add_num_new", lambda m, b, x: (x,), lambda a, b, x: a + x, False),
    ("sub_num_new", lambda m, b, x: (x,), lambda a, b, x: a - x, False),
    ("mul_num_new", lambda m, b, x: (x,), lambda a, b, x: a * x, False),
    ("div_num_new", lambda m, b, x: (x,), lambda a, b, x: a / x, False),
]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("name,args,ref,in_place", MAT_OPS, ids=[op[0] for op in MAT_OPS])
def test_matrix_arithmetic_against_numpy(kind, name, args, ref, in_place):
    dtype, rtol = kind[3], kind[4]
    a, b, x = rand(dtype, 3, 4, seed=7), rand(dtype, 3, 4, seed=8), dtype(1.75)
    m, mb = make_mat(kind, a), make_mat(kind, b)
    r = getattr(m, name)(*args(m, mb, x))
    assert (r is m) == in_place
    np.testing.assert_allclose(r.get_ndarray(), ref(a, b, x), rtol=rtol)
    if not in_place:
        np.testing.assert_array_equal(m.get_ndarray(), a)


EX_OPS = [("add_ex", np.add), ("sub_ex", np.subtract), ("mul_by_item_ex", np.multiply),
          ("div_by_item_ex", np.divide)]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("name,op", EX_OPS, ids=[e[0] for e in EX_OPS])
def test_matrix_common_block_and_mismatched_shapes(kind, name, op):
    dtype, rtol = kind[3], kind[4]
    a, b = rand(dtype, 3, 4, seed=9), rand(dtype, 4, 2, seed=10)
    m = make_mat(kind, a)
    assert getattr(m, name)(make_mat(kind, b)) is m
    expected = a.copy()
    expected[:3, :2] = op(a[:3, :2], b[:3, :2])
    np.testing.assert_allclose(m.get_ndarray(), expected, rtol=rtol)
    plain = name.replace("_ex", "")
    m = make_mat(kind, a)
    assert getattr(m, plain)(make_mat(kind, b)) is m
    np.testing.assert_array_equal(m.get_ndarray(), a)
    r = getattr(m, plain + "_new")(make_mat(kind, b))
    assert r.is_empty() and r.get_rows() == 0 and r.get_cols() == 0 and len(r) == 0


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_matrix_products_against_numpy(kind):
    dtype, rtol = kind[3], kind[4]
    mat_cls = kind[1]
    a, b = rand(dtype, 3, 4, seed=11), rand(dtype, 4, 2, seed=12)
    ma, mb = make_mat(kind, a), make_mat(kind, b)
    res = mat_cls()
    assert ma.ability_multiplicated(mb) and ma.mult(res, mb)
    np.testing.assert_allclose(res.get_ndarray(), a.astype(np.float64) @ b, rtol=rtol)
    before = res.get_ndarray()
    assert not mb.mult(res, mb) and not ma.mult(ma, mb) and not ma.mult(mb, mb)
    assert not ma.mult(res, ma)
    np.testing.assert_array_equal(res.get_ndarray(), before)
    y = rand(dtype, 3, seed=13)
    out = make_vec(kind, [5])
    assert ma.mult_tr(out, make_vec(kind, y))
    np.testing.assert_allclose(out.get_ndarray(), a.T.astype(np.float64) @ y, rtol=rtol)
    assert not ma.mult_tr(out, make_vec(kind, [1, 2])) and len(out) == 4
    t = mat_cls()
    assert ma.get_transposed(t)
    np.testing.assert_array_equal(t.get_ndarray(), a.T)
    assert not ma.get_transposed(ma)
    np.testing.assert_array_equal(ma.get_ndarray(), a)
    assert not mat_cls().get_transposed(t)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_matrix_rows_columns_and_reductions(kind):
    dtype, rtol = kind[3], kind[4]
    a = rand(dtype, 3, 4, seed=14)
    m = make_mat(kind, a)
    assert m.sum_items() == pytest.approx(a.sum(dtype=np.float64), rel=rtol)
    assert m.sum_items_sq() == pytest.approx((a.astype(np.float64) ** 2).sum(), rel=rtol)
    assert m.calc_sum_of_row(1) == pytest.approx(a[1].sum(dtype=np.float64), rel=rtol)
    assert m.calc_sum_of_column(3) == pytest.approx(a[:, 3].sum(dtype=np.float64), rel=rtol)
    assert m.find_min(0, 0) == a.min() and m.find_max(0, 0) == a.max()
    w = kind[0]()
    assert m.get_row_data(2, w) and list(w) == list(a[2])
    assert m.get_column_data(1, w) and list(w) == list(a[:, 1])
    assert not m.get_row_data(3, w) and not m.get_column_data(4, w) and list(w) == list(a[:, 1])
    w3 = make_vec(kind, [7, 8, 9])
    expected = a.copy()
    assert m.set_values_row(1, 2, w3)
    expected[1, 2:] = [7, 8]
    assert m.add_values_col(1, 0, w3)
    expected[1:, 0] += np.array([7, 8], dtype=dtype)
    assert m.mul_value_row(0, 2.0) and m.sub_value_col(3, 1.0)
    expected[0] *= 2
    expected[:, 3] -= 1
    assert not m.set_values_row(3, 0, w3) and not m.add_value_col(4, 1.0) and not m.div_values_col(0, 4, w3)
    np.testing.assert_allclose(m.get_ndarray(), expected, rtol=rtol)
    assert m.div_value_row(0, 0.0)
    assert np.all(~np.isfinite(m.get_ndarray()[0]))
    m.resize(2, 2)
    np.testing.assert_allclose(m.get_ndarray()[1], expected[1, :2], rtol=rtol)
    m.resize(3, 2)
    assert list(m.get_ndarray()[2]) == [0, 0]
    m.resize(1, 2)
    assert m.get_ndarray().shape == (1, 2)


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
def test_matrix_shape_queries_and_texts(kind):
    mat_cls, dtype = kind[1], kind[3]
    m = mat_cls(2, 3, 1.5)
    assert (m.get_rows(), m.get_cols(), len(m), m.sum_items()) == (2, 3, 6, 9)
    assert m.get_index(1, 2) == 5 and m.get_row_col_from_index(5, 0, 0) and not m.get_row_col_from_index(6, 0, 0)
    assert m.get_data() == 1.5 and mat_cls().get_data() is None and mat_cls().is_empty()
    assert str(m).startswith("<dulmet.talvex.mat_")
    m.set_idx(4, 0.0)
    assert m.get_nonzero_cell_count_in_row(1) == 2 and m.get_nonzero_cell_count_in_column(1) == 1
    assert m.get_nonzero_cell_count_in_row(2) == 0 and m.get_nonzero_cell_count_in_column(3) == 0
    m.mul_item_value(0, 1, 2.0)
    assert m.get(0, 1) == 3.0 and m.get_idx(1) == 3.0
    i = mat_cls()
    i.create_identity(3)
    assert i.is_identity() and i.is_square() and not mat_cls().is_identity()
    assert i.is_equal(i) and not i.is_equal(mat_cls()) and i.is_same_size(mat_cls(3, 3, 0.0))
    i.init(2, 2)
    assert i.is_all_zero() and len(i) == 4
    i.fill_all_ones()
    assert i.sum_items() == 4
    assert mat_cls().find_min(0, 0) == float(np.finfo(dtype).max)
    empty = tx.mat_double().get_ndarray()
    assert empty.shape == (0, 0) and empty.dtype == np.float64
    k = mat_cls(2, 3, 0.0)
    for idx in range(6):
        k.set_idx(idx, idx + 1)
    a = k.get_ndarray()
    assert a.dtype == dtype and a.tolist() == [[1, 2, 3], [4, 5, 6]]
    a[0, 0] = 9
    assert k.get(0, 0) == 1


OUT_OF_RANGE_MAT = [
    ("get", (2, 0)),
    ("get", (0, 3)),
    ("set", (1, 3, 1.0)),
    ("mul_item_value", (2, 0, 2.0)),
    ("get_idx", (6,)),
    ("set_idx", (6, 1.0)),
    ("calc_sum_of_row", (2,)),
    ("calc_sum_of_column", (3,)),
]


@pytest.mark.parametrize("kind", KINDS, ids=KIND_IDS)
@pytest.mark.parametrize("name,args", OUT_OF_RANGE_MAT)
def test_matrix_index_errors(kind, name, args):
    m = kind[1](2, 3, 1.0)
    with pytest.raises(IndexError):
        getattr(m, name)(*args)
    assert m.get_ndarray().tolist() == [[1, 1, 1], [1, 1, 1]]
    with pytest.raises(TypeError):
        m.get(-1, 0)


def test_numeric_classes_registered_in_order():
    names = (["mdn_array_" + s for s in ("s8", "int", "float", "double")] + ["num_string", "name_string", "us_string"]
             + [p + s for p in ("vec_", "mat_", "sp_cell_", "mat_cell_", "sp_vec_", "sp_mat_") for s in ("float", "double")]
             + [s + "_vector" for s in ("s8", "u8", "int", "u32", "s64", "u64", "float", "double")])
    assert [k for k in vars(tx) if k in names] == names


def test_numpy_without_its_c_interface_raises_system_error():
    # Each export first checks numpy's C interface; without it the export would read through a null pointer.
    out = run_python("""
        from numpy_api_check import print_calls_without_interface
        import dulmet.talvex as tx
        exports = [lambda: tx.vec_double().get_ndarray(), lambda: tx.mat_float().get_ndarray(),
                   lambda: tx.mdn_array_int(tx.mdn_shape(2)).get_ndarray()]
        print_calls_without_interface(exports)
        print([export().shape for export in exports])
    """).splitlines()
    assert out[:-1] == ["FAILURE obtaining numpy _ARRAY_API pointer."] * 12
    assert out[-1] == "[(0,), (0, 0), (2,)]"


def test_numpy_that_cannot_be_imported_raises_its_import_error():
    out = run_python("""
        import sys
        import dulmet.talvex as tx
        sys.modules["numpy.core.multiarray"] = None
        try:
            tx.vec_double().get_ndarray()
        except ImportError as error:
            print("numpy.core.multiarray" in str(error))
    """)
    assert out == "True\n"
