import math

import numpy as np
import pytest

import dulmet.talvex as tx

ZT_VECTORS = ["s8_vector", "u8_vector", "int_vector", "u32_vector", "s64_vector", "u64_vector",
              "float_vector", "double_vector"]


def range_text(i, n):
    return "vector::_M_range_check: __n (which is %d) >= this->size() (which is %d)" % (i, n)


@pytest.mark.parametrize("name", ZT_VECTORS)
def test_framework_vector_common_behaviour(name):
    cls = getattr(tx, name)
    v = cls([3, 1, 2])
    assert len(v) == 3
    v.sort()
    assert [v[i] for i in range(3)] == [1, 2, 3]
    assert list(v) == [1, 2, 3]
    assert 2 in v
    with pytest.raises(IndexError, match=r"which is 3\) >= this->size\(\) \(which is 3\)"):
        v[3]
    with pytest.raises(IndexError):
        v[3] = 1
    with pytest.raises(TypeError):
        v[-1]
    v.assign_from(v)
    assert len(v) == 3
    v.insert_to_end([7, 8])
    assert v.back_pop() == 8
    v.shrink_back(0)
    v.shrink_back(2)
    assert list(v) == [1, 2]
    with pytest.raises(ValueError):
        v.shrink_back(3)
    assert list(v) == [1, 2]
    v.release()
    assert len(v) == 0
    with pytest.raises(IndexError):
        v.back_pop()
    v.insert_to_end([4])
    assert v == cls([4]) and not (v == [4]) and v != [4]
    with pytest.raises(TypeError):
        hash(v)
    assert len(cls(5, 7)) == 5 and cls(5, 7).is_present(7)
    assert len(cls(0, 7)) == 0
    with pytest.raises(TypeError):
        cls(-1, 7)


def test_framework_vector_conversions_and_texts():
    for bad in (lambda: tx.s8_vector([200]), lambda: tx.u8_vector([-1]), lambda: tx.u8_vector(b"ab"),
                lambda: tx.int_vector([2.0]), lambda: tx.u8_vector(tx.int_vector([300]))):
        with pytest.raises(TypeError):
            bad()
    assert list(tx.double_vector([1, 2])) == [1.0, 2.0]
    assert tx.float_vector([0.1])[0] == pytest.approx(0.10000000149011612, abs=0)
    assert list(tx.int_vector(tx.u8_vector([1, 2]))) == [1, 2]
    assert tx.int_vector([1, -2, 3]).to_string(", ") == "1, -2, 3"
    assert tx.s8_vector([-5]).to_string(" ") == "-5"
    assert tx.u8_vector([255]).to_string(" ") == "255"
    assert tx.double_vector([0.5, 2]).to_string(";") == "0.500000;2.000000"
    assert tx.int_vector().to_string(",") == ""
    assert list(tx.s64_vector([1, -1]).__class__([1, -1])) == [1, -1]
    u = tx.u64_vector([2 ** 64 - 1, 0])
    u.sort()
    assert list(u) == [0, 2 ** 64 - 1]
    assert tx.double_vector([0.0]).is_present(-0.0)
    nan = tx.double_vector([math.nan])
    assert not nan.is_present(math.nan)
    assert not (nan == tx.double_vector([math.nan]))
    with pytest.raises(ValueError, match="cannot create std::vector larger than max_size()"):
        tx.u64_vector(2 ** 62, 1)


@pytest.mark.parametrize("cls,cap", [(tx.num_string, 27), (tx.name_string, 122), (tx.us_string, 155)])
def test_fixed_strings_cut_at_capacity(cls, cap):
    text = "x" * 40
    s = cls(text)
    assert len(s) == min(40, cap) and str(s) == text[:cap]
    assert s.max_size() == cap
    assert cls("0123456789" * 30).set("0123456789" * 30, 300) == cap
    full = cls("y" * cap)
    full.push_back("x")
    full.append("x")
    assert len(full) == cap and full.resize(cap + 10) == cap
    assert not cls("ab").set_char(cap + 5, "x", True)


def test_fixed_string_operations():
    assert str(tx.us_string("abcdef", 3)) == "abc"
    assert len(tx.us_string(None)) == 0 and len(tx.us_string(None, 3)) == 0
    s = tx.us_string("ab")
    assert (s[0], s[1], s[2], s[-1]) == ("a", "b", " ", " ")
    s[5] = "x"
    s[1] = "z"
    assert str(s) == "az"
    with pytest.raises(ValueError):
        s[0] = "xy"
    with pytest.raises(TypeError):
        s[-1] = "x"
    assert list(tx.us_string("abc")) == ["a", "b", "c"]
    assert "b" in tx.us_string("abc") and "z" not in tx.us_string("abc")
    e = tx.us_string()
    assert e.setn("ab", 5) == 5 and len(e) == 5 and str(e) == "ab" and e[2] == "\x00"
    assert e.set("ab", 5) == 2 and len(e) == 2
    assert e.setn(None, 4) == 0 and len(e) == 0
    t = tx.us_string("ab")
    assert t.append("cd") is t and str(t) == "abcd"
    r = tx.us_string("ab")
    assert r.resize(4) == 4 and str(r) == "ab"
    r.resize(1)
    assert str(r) == "a"
    c = tx.us_string("ab")
    assert c.set_char(4, "x", True) and len(c) == 5 and str(c) == "ab"
    assert not tx.us_string("ab").set_char(4, "x", False)
    low = tx.us_string("AbC-Z9")
    low.do_lower_case()
    assert str(low) == "abc-z9"
    assert tx.us_string("abc").compare("abd") < 0
    assert tx.us_string("abc").compare("abc") == 0
    assert tx.us_string("abc").compare(tx.us_string("ab")) > 0
    assert tx.us_string("").compare(None) == 0
    assert tx.us_string().begin() == " " and tx.us_string().end() == " " and tx.us_string("abc").end() == "c"
    n = tx.num_string()
    assert n.set_int64(-2 ** 63) is n and str(n) == str(-2 ** 63)
    with pytest.raises(TypeError):
        n.set_uint(-1)
    assert len(tx.us_string("\u00e9")) == 2 and str(tx.us_string("\u00e9")) == "\u00e9"
    # Cut between letters: the letter that would not fit whole is left out.
    assert str(tx.num_string("\u00e9" * 14)) == "\u00e9" * 13


def test_shapes():
    s = tx.mdn_shape(3, 4)
    assert s.get_dimension() == 2 and s.get_item_count() == 12
    assert s.get_ushape() == [3, 4, 1, 1, 1, 1, 1, 1, 1]
    assert s.get_strides() == [4, 1, 0, 0, 0, 0, 0, 0, 0]
    assert s.is_equal(tx.mdn_shape([3, 4, 1, 1, 1, 1, 1, 1, 1]))
    assert str(s) == repr(s) == "[3, 4]"
    assert s.get_shape_info_str("x") == "[3x4]" and s.get_strides_info_str(", ") == "[4, 1]"
    assert s.get_indexes_str(7, ", ") == "[1, 3]" and s.get_indexes_str(12, ", ") == ""
    assert s.get_pos(0, [2, 3, 0, 0, 0, 0, 0, 0, 0])
    assert not s.get_pos(0, [3, 0, 0, 0, 0, 0, 0, 0, 0])
    assert not s.get_pos(0, [0, 0, 1, 0, 0, 0, 0, 0, 0])
    assert list(s.get_indexes_info(11)) == [2, 3] and list(s.get_indexes_info(12)) == []
    assert s.check_dim(1, 3) and not s.check_dim(1, 4) and not s.check_dim(9, 0) and s.get_dim(9) == 0
    assert tx.mdn_shape(a=2, b=3, c=4).get_item_count() == 24
    assert list(tx.mdn_shape(2, 3, 4).get_strides_info()) == [12, 4]
    assert list(tx.mdn_shape(2, 3, 4).get_shape_info()) == [2, 3, 4]
    assert tx.mdn_shape(5).get_strides() == [1, 0, 0, 0, 0, 0, 0, 0, 0]
    one = tx.mdn_shape(1)
    assert one.get_dimension() == 1 and list(one.get_shape_info()) == [] and str(one) == "[1]"
    assert tx.mdn_shape(0).get_item_count() == 0
    # Inner extents of 1 are real axes: every element has its own position.
    inner = tx.mdn_shape(3, 1, 4)
    assert inner.get_dimension() == 3 and inner.get_item_count() == 12
    positions = set()
    for i in range(3):
        for k in range(4):
            assert inner.get_pos(0, [i, 0, k, 0, 0, 0, 0, 0, 0])
            positions.add(inner.get_indexes_str(i * 4 + k, ","))
    assert len(positions) == 12
    assert tx.create_ushape(tx.int_vector([3, 4]), 1) == [3, 4, 1, 1, 1, 1, 1, 1, 1]
    assert tx.create_ushape(tx.int_vector([3, 0, 4]), 1) == [3, 1, 4, 1, 1, 1, 1, 1, 1]
    assert tx.create_ushape(tx.int_vector(list(range(1, 11))), 2) == [2] * 9
    with pytest.raises(TypeError):
        tx.create_ushape([3, 4], 1)
    assert list(tx.create_uinfo([3, 4, 1, 5, 1, 1, 1, 1, 1])) == [3, 4, 1, 5]


@pytest.mark.parametrize("name,dtype,size", [("mdn_array_s8", np.int8, 1), ("mdn_array_int", np.int32, 4),
                                             ("mdn_array_float", np.float32, 4),
                                             ("mdn_array_double", np.float64, 8)])
def test_arrays_and_numpy_export(name, dtype, size):
    cls = getattr(tx, name)
    a = cls(tx.mdn_shape(3, 4))
    assert len(a) == 12 and a.get_full_size() == 12 * size and a.get_data() == [0] * 12
    assert a.set(7, [1, 2, 0, 0, 0, 0, 0, 0, 0])
    assert a.get_by_pos(6) == 7 and a.get_by_index(1, 2, 0, 0, 0, 0, 0, 0, 0) == 7
    assert not a.set(7, [1, 2, 1, 0, 0, 0, 0, 0, 0]) and not a.set_by_pos(7, 12) and a.get_by_pos(12) == 0
    arr = a.get_ndarray()
    assert arr.dtype == dtype and arr.shape == (3, 4) and arr[1, 2] == 7
    arr[0, 0] = 5
    assert a.get_by_pos(0) == 0
    b = cls(tx.mdn_shape(4, 3))
    assert not a.add(b) and not a.swap(b)
    inner = cls(tx.mdn_shape(4, 1, 3))
    for p in range(12):
        inner.set_by_pos(p % 100, p)
    exp = inner.get_ndarray()
    assert exp.shape == (4, 1, 3) and list(exp.ravel()) == list(range(12))
    assert cls(tx.mdn_shape(1, 5)).get_ndarray().shape == (1, 5)
    assert cls(tx.mdn_shape(1)).get_ndarray().shape == ()
    assert "item_size = %d" % size in a.to_string() and str(a) == a.to_string()


def test_array_texts_and_conversions():
    d = tx.mdn_array_double(tx.mdn_shape(3, 4))
    assert str(d) == ("{dimension = 2, item_size = 8, item_count = 12, full_size = 96, data_size = 12}; "
                      "shape = [3, 4]; strides = [4, 1]")
    with pytest.raises(TypeError):
        tx.mdn_array_s8(tx.mdn_shape(2)).set_all(200)
    with pytest.raises(TypeError):
        tx.mdn_array_int(tx.mdn_shape(2)).set_all(2.0)
    f = tx.mdn_array_float(tx.mdn_shape(2))
    f.set_all(0.1)
    assert f.get_by_pos(0) == pytest.approx(0.10000000149011612, abs=0)
    assert isinstance(d.get_shape(), tx.mdn_shape) and d.get_shape().is_equal(tx.mdn_shape(3, 4))
