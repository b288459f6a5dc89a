import contextlib
import gc
import itertools
import os
import random
import resource
import signal

import numpy as np
import pytest

import dulmet.talvex as tx
from sat_check import brute_force_sat, dade, fill, manager, satisfies  # noqa: F401 (fixtures)


def pigeonhole(pigeons, holes):
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(pigeons)]
    for h in range(holes):
        for p, q in itertools.combinations(range(pigeons), 2):
            clauses.append([-var(p, h), -var(q, h)])
    return clauses, pigeons * holes


def random_formula(seed, n=8, m=30):
    rng = random.Random(seed)
    return [[rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), 3)] for _ in range(m)], n


FORMULAS = [
    ("chain", [[1, 2], [-1, 3], [-3, -2], [2, 3]], 3),
    ("all_signs_of_three", [[a * 1, b * 2, c * 3] for a in (1, -1) for b in (1, -1) for c in (1, -1)], 3),
    ("pigeonhole_3_2",) + pigeonhole(3, 2),
    ("pigeonhole_3_3",) + pigeonhole(3, 3),
] + [("random_%d" % s,) + random_formula(s, m=28 + s) for s in range(6)]


def check_answer(manager, clauses, n, status):
    expected = brute_force_sat(clauses, n)
    assert status == (10 if expected else 20)
    w = manager.get_witness_data(tx.algorithm_type.dade)
    if expected:
        assert w.get_res_status() == tx.result_status.sat and w.check_witness()
        assert satisfies(clauses, list(w.get_witness()))


@pytest.mark.parametrize("name,clauses,n", FORMULAS, ids=[f[0] for f in FORMULAS])
@pytest.mark.parametrize("storage_class", [tx.cnf_storage, tx.wcnf_storage], ids=["cnf", "wcnf_hard"])
def test_storage_road_against_brute_force(manager, dade, name, clauses, n, storage_class):
    storage = storage_class()
    for c in clauses:
        if storage_class is tx.wcnf_storage:
            storage.add_hard_clause(c)
        else:
            storage.add_clause(tx.int_vector(c))
    manager.set_input_cnf_storage(storage)
    check_answer(manager, clauses, n, manager.run())


@pytest.mark.parametrize("name,clauses,n", FORMULAS[:4], ids=[f[0] for f in FORMULAS[:4]])
def test_dimacs_file_road(manager, dade, name, clauses, n):
    with open("f.cnf", "w") as f:
        f.write("p cnf %d %d\n" % (n, len(clauses)))
        for c in clauses:
            f.write(" ".join(map(str, c)) + " 0\n")
    manager.set_cnf_file("f.cnf")
    check_answer(manager, clauses, n, manager.run())


EMPTY_CLAUSE_FORMULAS = [
    ("empty_alone", [[]], 1),
    ("empty_last", [[1, 2], [-1, 2], []], 2),
    ("empty_first", [[], [1], [-2]], 2),
    ("two_empty", [[1], [], []], 1),
]


def write_dimacs(name, clauses, n, weighted):
    with open(name, "w") as f:
        f.write("p %s %d %d\n" % ("wcnf" if weighted else "cnf", n, len(clauses)))
        for c in clauses:
            f.write(("h " if weighted else "") + " ".join(map(str, c + [0])) + "\n")


@pytest.mark.parametrize("name,clauses,n", EMPTY_CLAUSE_FORMULAS, ids=[f[0] for f in EMPTY_CLAUSE_FORMULAS])
@pytest.mark.parametrize("weighted", [False, True], ids=["cnf", "wcnf"])
def test_empty_clause_same_answer_from_python_and_file(manager, dade, name, clauses, n, weighted):
    storage = tx.wcnf_storage() if weighted else tx.cnf_storage()
    for c in clauses:
        if weighted:
            storage.add_hard_clause(c)
        else:
            storage.add_clause(tx.int_vector(c))
    storage.set_variable_count(n)
    storage.set_clause_count(len(clauses))
    assert storage.get_received_clauses_count() == len(clauses)
    manager.set_input_cnf_storage(storage)
    from_python = manager.run()
    check_answer(manager, clauses, n, from_python)
    file_name = "f.wcnf" if weighted else "f.cnf"
    write_dimacs(file_name, clauses, n, weighted)
    manager.set_input_cnf_storage(None)
    manager.set_cnf_file(file_name)
    assert manager.run() == from_python == 20


def test_empty_soft_clause_keeps_its_weight(manager):
    w = tx.wcnf_storage()
    w.add_hard_clause([1])
    w.add_soft_clause([], 3)
    w.add_soft_clause([-1], 2)
    w.set_variable_count(1)
    w.set_clause_count(3)
    assert w.get_soft_clauses_count() == 2 and w.get_max_weight() == 3
    c = w.get_soft_clause(0)
    assert (c.weight, list(c.lits)) == (3, [])
    assert w.save_to_file("soft", tx.input_sat_format.wcnf, None)
    body = sorted(l.split() for l in open("soft.wcnf") if not l.startswith(("c", "p")))
    assert body == [["2", "-1", "0"], ["3", "0"], ["h", "1", "0"]]


def named_problem():
    """x[0..2] one-hot, y[i,j] = x[i] for j in {0, 1}, aux t forced true; names map to SAT variables 1..."""
    names = ["x[0]", "x[1]", "x[2]", "y[0,0]", "y[0,1]", "y[1,0]", "y[1,1]", "y[2,0]", "y[2,1]", "t"]
    v = {name: i + 1 for i, name in enumerate(names)}
    clauses = [[v["x[0]"], v["x[1]"], v["x[2]"]], [-v["x[0]"], -v["x[1]"]], [-v["x[0]"], -v["x[2]"]],
               [-v["x[1]"], -v["x[2]"]], [-v["x[0]"]], [-v["x[2]"]], [v["t"]]]
    for i in range(3):
        for j in range(2):
            y, x = v["y[%d,%d]" % (i, j)], v["x[%d]" % i]
            clauses += [[-y, x], [y, -x]]
    return names, v, clauses


def test_named_values_through_interpreter(manager, dade):
    names, v, clauses = named_problem()
    mapping = tx.var_mapping()
    for name, index in v.items():
        mapping.add_var(name, index)
    wi = tx.witness_interpreter()
    wi.set_var_mapping(mapping)
    wi.set_auxiliary_vars(["t"])
    assert wi.build_mapping_tables(True)
    manager.set_witness_interpreter(wi)
    assert manager.set_params({"witness_interpreter_use": "true"})
    manager.set_input_cnf_storage(fill(tx.cnf_storage(), clauses))
    assert manager.run() == 10
    w = manager.get_witness_data(tx.algorithm_type.dade)
    assert satisfies(clauses, list(w.get_witness()))
    x = wi.get_sat_var_values("x")
    assert x.get_data() == [0, 1, 0]
    y = wi.get_sat_var_values("y")
    assert y.get_dimension() == 2 and y.get_data() == [0, 0, 1, 1, 0, 0]
    assert wi.check_auxiliary_var_name("t") and wi.get_sat_var_values("t") is None
    assert wi.get_sat_var_values("nothing") is None
    # the same answer applied by hand to a fresh interpreter
    other = tx.witness_interpreter()
    other.set_var_mapping(mapping)
    assert other.build_mapping_tables(False)
    assert other.apply_sat_witness(w)
    assert other.get_sat_var_values("x").get_data() == [0, 1, 0]


def test_wcnf_adapters(manager):
    w = tx.wcnf_storage()
    assert w.get_min_weight() == 2.0**64 and w.get_max_weight() == 0
    w.add_soft_clause([1], 0)
    assert w.get_soft_clauses_count() == 0 and not w.get_fractional_mode()
    w.add_soft_clause([3, -7], 2.5)
    assert w.get_soft_clauses_count() == 1 and w.get_fractional_mode()
    assert w.get_received_variable_max_value() >= 7 and w.get_hard_clauses_count() == 0
    w.add_soft_clause([2], 4)
    assert (w.get_min_weight(), w.get_max_weight()) == (2.5, 4)
    w.add_hard_clause([1, 2])
    w.add_hard_clause([])
    assert list(w.get_input_lits()) == [1, 2, 0, 0]
    assert w.get_hard_clauses_count() == 2 and w.get_all_clauses_count() == 4
    c = w.get_soft_clause(0)
    assert (c.weight, list(c.lits)) == (2.5, [3, -7])
    c.lits = tx.int_vector([9])
    assert list(w.get_soft_clause(0).lits) == [3, -7]  # a copy
    with pytest.raises(TypeError):
        w.add_hard_clause([2**31])


def test_soft_weights_must_be_finite_and_indexes_in_range(manager, capfd):
    w = tx.wcnf_storage()
    w.add_soft_clause([1], 2)
    for weight in (float("nan"), float("inf"), -float("inf")):
        with pytest.raises(ValueError):
            w.add_soft_clause([2], weight)
    assert w.get_soft_clauses_count() == 1 and w.get_max_weight() == 2
    assert "is not a finite number" in capfd.readouterr().out
    w.add_hard_clause([1, 2])
    for get, count in ((w.get_soft_clause, 1), (w.get_input_lit, 3)):
        get(count - 1)
        for index in (count, 10**6):
            with pytest.raises(IndexError):
                get(index)
    # A weight that is no real number, numpy's complex scalars included, is refused, not cut to its real part.
    for weight in ("2", 3 + 1j, np.complex64(3 + 1j), np.complex128(3), None):
        with pytest.raises(TypeError, match="a soft clause weight must be a number"):
            w.add_soft_clause([2], weight)
    w.add_soft_clause([2], np.float32(0.5))
    assert w.get_soft_clauses_count() == 2 and w.get_soft_clause(1).weight == 0.5


def test_wcnf_save_to_file(manager):
    w = tx.wcnf_storage()
    w.add_hard_clause([1, -2])
    w.add_soft_clause([2], 3)
    w.set_variable_count(2)
    w.set_clause_count(2)
    assert w.save_to_file("out", tx.input_sat_format.wcnf, None)
    body = [l.split() for l in open("out.wcnf") if not l.startswith(("c", "p"))]
    assert ["3", "2", "0"] in body
    assert [l[1:] for l in body if l != ["3", "2", "0"]] == [["1", "-2", "0"]]
    assert not tx.cnf_storage().save_to_file("x.cnf", tx.input_sat_format.cnf, None)


def _tautology_model(manager, encoder):
    from hb_encoder import Model
    model = Model(manager, "m", use_formula_encoder=encoder)
    x = model.create_variables("x", i=2)
    model.add_constraint(x[0] | ~x[0])  # holds at every point: no clause left
    assert model.build_cnf()
    return model


def _variables_only(storage, count):
    storage.set_variable_count(count)
    return storage


# Each way to a storage of variables without a clause (a model whose constraints all hold at every point,
# in both modes; a storage of each kind): the file is written, the formula of no clauses, and reads back as
# one every assignment satisfies. It was written nothing and refused with False. A storage of neither variables nor clauses is refused, with its line.
NO_CLAUSE_LEFT = [
    ("model, container mode", lambda m: _tautology_model(m, False).save_to_file("out"), "out.cnf", "p cnf 2 0"),
    ("model, encoder mode", lambda m: _tautology_model(m, True).save_to_file("out"), "out.cnf", "p cnf 2 0"),
    ("cnf_storage", lambda m: _variables_only(tx.cnf_storage(), 3).save_to_file("out", tx.input_sat_format.cnf,
                                                                                None), "out.cnf", "p cnf 3 0"),
    ("wcnf_storage", lambda m: _variables_only(tx.wcnf_storage(), 2).save_to_file("out", tx.input_sat_format.wcnf,
                                                                                  None), "out.wcnf", "p wcnf 2 0"),
    ("nothing at all", lambda m: tx.cnf_storage().save_to_file("out", tx.input_sat_format.cnf, None), None,
     "CNF storage is empty {vars(0) or clauses(0), or input_lits(0) is zero}."),
]


@pytest.mark.parametrize("name, save, path, header", NO_CLAUSE_LEFT, ids=[c[0] for c in NO_CLAUSE_LEFT])
def test_a_storage_of_no_clause_is_written_as_the_formula_of_none(manager, dade, capfd, name, save, path, header):
    written = save(manager)
    if path is None:
        assert written is False and not [f for f in os.listdir(".") if f.startswith("out")]
        assert header in capfd.readouterr().out
        return
    assert written is True
    lines = open(path).read().split("\n")
    assert lines[1:] == [header, ""], lines
    # DADE, the manager's engine, reads the hard clauses: none, so every assignment is a model.
    manager.set_cnf_file(path)
    assert manager.run() == 10


def test_file_names_with_a_nul_byte_are_refused(manager, dade):
    # A text holding a NUL is refused at the call, as every text of the module is: cut there, the name
    # would be another file's.
    s = fill(tx.cnf_storage(), [[1], [-1]])
    s.set_variable_count(1)
    s.set_clause_count(2)
    write_dimacs("f.cnf", [[1]], 1, False)
    for call in (lambda: s.save_to_file("out\0x", tx.input_sat_format.cnf, None),
                 lambda: manager.save_config_file("c.cfg\0x", True), lambda: manager.set_cnf_file("f.cnf\0x")):
        with pytest.raises(TypeError, match="holds a NUL"):
            call()
    assert sorted(p for p in os.listdir(".") if p != "logs") == ["f.cnf"]


@contextlib.contextmanager
def file_size_limit(limit):
    """Files larger than limit bytes cannot be written meanwhile: a write fails as on a full disk."""
    before = resource.getrlimit(resource.RLIMIT_FSIZE)
    handler = signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, before[1]))
    try:
        yield
    finally:
        resource.setrlimit(resource.RLIMIT_FSIZE, before)
        signal.signal(signal.SIGXFSZ, handler)


def test_failed_writes_return_false_and_keep_the_old_file(manager, capfd):
    s = fill(tx.cnf_storage(), [[i, -(i + 1), i + 2] for i in range(1, 3000)])
    s.set_variable_count(3001)
    s.set_clause_count(2999)
    saves = [("big.cnf", lambda: s.save_to_file("big", tx.input_sat_format.cnf, None)),
             ("params.cfg", lambda: manager.save_config_file("params.cfg", True))]
    for name, save in saves:
        with open(name, "w") as f:
            f.write("old")
        with file_size_limit(1024):
            assert save() is False
        assert open(name).read() == "old"
        assert "the file is not written" in capfd.readouterr().out
        assert save() is True and os.path.getsize(name) > 1024
    assert manager.save_config_file("/dev/full", True) is False
    assert "</dev/full>" in capfd.readouterr().out
    assert sorted(p for p in os.listdir(".") if p != "logs") == ["big.cnf", "params.cfg"]


def test_soft_clause_lits_view():
    c = tx.soft_clause(tx.int_vector([1, 2]), 1.5)
    lits = c.lits
    del c
    gc.collect()
    assert list(lits) == [1, 2]


@pytest.mark.parametrize("klass", [tx.cnf_storage, tx.wcnf_storage])
def test_merge(manager, klass):
    s = klass()
    s.add_clause(tx.int_vector([1, -2]))
    if klass is tx.wcnf_storage:
        s.add_soft_clause([3], 2)
    assert not s.merge(None)
    assert s.merge(s)
    assert list(s.get_input_lits()) == [1, -2, 0, 1, -2, 0]
    assert s.get_received_clauses_count() == (2 if klass is tx.cnf_storage else 4)
    if klass is tx.wcnf_storage:
        assert s.get_soft_clauses_count() == 2
        with pytest.raises(TypeError):
            s.merge(tx.cnf_storage())


def test_storage_details(manager):
    s = tx.cnf_storage()
    assert s.get_model_name() == "cnf" and s.get_format() == tx.input_sat_format.cnf
    assert s.insert_prefatory_value(5) and not s.insert_prefatory_value(-5)
    assert not s.add_prefatory_values(tx.int_vector([]))
    assert list(s.get_prefatory_values()) == [5]
    s.add_clause(tx.int_vector([4, 0, -3]))
    assert s.get_received_clauses_count() == 2 and s.get_received_variable_max_value() == 4
    s.set_model_name("named")
    w = tx.wcnf_storage(s)
    assert (w.get_model_name(), w.get_format(), w.get_soft_clauses_count()) == ("named", tx.input_sat_format.wcnf, 0)
    assert list(w.get_input_lits()) == list(s.get_input_lits())
    manager.set_input_cnf_storage(w)
    assert type(manager.get_input_cnf_storage()) is tx.wcnf_storage
    p = s.get_propagator_data()
    e = tx.linear_expression(tx.name_string("e"), tx.ineq_type.less_equal, 0, 1)
    e.set_one(2)
    assert p.add_linear_expression(e) and not p.add_linear_expression(tx.linear_expression())
    got = p.get_linear_expressions()
    assert len(got) == 1 and got[0].get_name() == "e"
    got[0].set_name("changed")
    assert p.get_linear_expressions()[0].get_name() == "e"


@pytest.mark.parametrize("mapping,built,inverse", [
    ({"a": 0, "b": 1}, True, ["a", "b"]),
    ({}, False, []),
    ({"a": 0, "b": 5}, False, []),
    ({"a": 3, "b": 4}, False, []),
])
def test_var_mapping_inverse(mapping, built, inverse):
    v = tx.var_mapping()
    v.set_var_map(mapping)
    assert v.get_var_map() == mapping
    assert v.build_inverse_map() is built
    assert v.get_inverse_map() == inverse
    # Both return what the native call writes into its text argument.
    assert v.get_var_index_name("", 0) == (inverse[0] if inverse else None)
    assert v.get_var_index_name("", len(inverse)) is None
    assert v.to_string("", True) == "".join("%d = %s\n" % (i, n) for i, n in enumerate(inverse))
    assert sorted(v.to_string("", False).splitlines()) == sorted("%s = %d" % (n, i) for n, i in mapping.items())


@pytest.mark.parametrize("names", [{"a": -1}, {1: 2}, {"a": "x"}, {"a": 2 ** 64}, [("a", 1)], {"b": 1, "a": None}])
def test_var_mapping_refuses_other_tables_and_keeps_its_own(names):
    v = tx.var_mapping()
    v.set_var_map({"kept": 3})
    with pytest.raises(TypeError):
        v.set_var_map(names)
    assert v.get_var_map() == {"kept": 3}
    v.set_var_map({"n%d" % i: i for i in range(1000)})
    assert v.get_serial_count() == 1000 and v.get_var_map()["n999"] == 999


@pytest.mark.parametrize("items,ok", [([1, -2, 3], True), ([1, 3], False), ([], False), ([-1], True)])
def test_check_witness(items, ok):
    w = tx.witness_data()
    for i in items:
        w.add_witness_item(i)
    assert w.check_witness() is ok
    assert list(w.get_witness()) == items


def test_witness_index_node():
    n = tx.witness_index_node()
    assert n.value == -1 and n.is_empty() and n.to_string() == "[]<0>=-1"
    m = tx.witness_index_node(tx.int_vector([2, 5]), 3)
    assert not m.is_empty() and m.to_string() == "[2, 5]<3>=-1"
    idx = m.indexes
    del m
    gc.collect()
    assert list(idx) == [2, 5]


# Objects made between a manager's construction and its init read the flags of tables not merged yet as
# their defaults, without a line: a service loop of many managers printed four warnings per manager
# ("Unregistered parameter: <22>", "This parameter <un-known>(22) is missing ...") even with the console
# off. A storage made after init reads the flag set there (show_var_mapping: the names beside the clauses).
BEFORE_INIT = """
import dulmet.talvex as tx
from dulmet.talvex import vevo
from hb_encoder import Model
for k in range(3):
    m = tx.manager()
    made = [tx.cnf_storage(), tx.wcnf_storage(), tx.lp_storage(), tx.var_mapping(), vevo.LinearSolver()]
    assert m.init({"log_file_enable": "false", "log_console_enable": "false", "witness_interpreter_use": "true",
                   "show_var_mapping": "true"})
    model = Model(m, "named")
    x = model.create_variables("x", i=2)
    model.add_constraint(x[0] | ~x[1])
    assert model.build_cnf() and model.save_to_file("named%d" % k)
    m.stop()
    del m, made, model
print("done")
"""


def test_objects_made_before_init_print_no_parameter_warning(tmp_path):
    import subprocess
    import sys
    from child_check import child_env
    done = subprocess.run([sys.executable, "-c", BEFORE_INIT], cwd=tmp_path, capture_output=True, text=True,
                          env=child_env(), timeout=120)
    assert done.returncode == 0, done.stderr[-3000:]
    assert done.stdout.splitlines() == ["done"] and done.stderr == "", (done.stdout[-3000:], done.stderr[-3000:])
    for k in range(3):
        assert "1 -2 0 \t# x[0] ~x[1]" in open(tmp_path / ("named%d.cnf" % k)).read()
