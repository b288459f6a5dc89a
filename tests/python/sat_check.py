"""Helpers of the manager and storage tests: independent SAT answers and a DADE probe."""
import functools
import gc
import itertools

import pytest

import dulmet.talvex as tx


def satisfies(clauses, model):
    """True when the model (a list whose item i is the literal of variable i+1) satisfies every clause."""
    value = {abs(lit): lit > 0 for lit in model if lit != 0}
    return all(any(value.get(abs(lit)) == (lit > 0) for lit in clause) for clause in clauses)


def brute_force_sat(clauses, n):
    """True when some assignment of the n variables satisfies all clauses."""
    for bits in itertools.product((False, True), repeat=n):
        model = [(i + 1) if bits[i] else -(i + 1) for i in range(n)]
        if satisfies(clauses, model):
            return True
    return False


def fill(storage, clauses):
    for clause in clauses:
        storage.add_clause(tx.int_vector(clause))
    return storage


def named_interpreter(m, family, count):
    """A witness interpreter naming SAT variables 1..count family[0]..family[count-1], handed to m."""
    names = tx.var_mapping()
    for k in range(count):
        names.add_var("%s[%d]" % (family, k), k + 1)
    wi = tx.witness_interpreter()
    wi.set_var_mapping(names)
    wi.build_mapping_tables(True)
    m.set_witness_interpreter(wi)
    return wi


def new_manager(extra=None):
    params = {"dade.algorithm_enable": "true"}
    params.update(extra or {})
    m = tx.manager()
    assert m.init(params)
    return m


@functools.lru_cache(maxsize=1)
def dade_solves():
    """True when DADE answers a tiny satisfiable storage with status 10 (it is built and enabled)."""
    m = new_manager({"log_console_enable": "false"})
    m.set_input_cnf_storage(fill(tx.cnf_storage(), [[1, 2], [-1]]))
    status = m.run()
    m.stop()
    del m
    return status == 10


def read_config(path):
    """Parameter name -> value text (quotes removed) of a saved configuration file."""
    values = {}
    with open(path) as f:
        for line in f:
            if line.startswith("#") or " = " not in line:
                continue
            name, rest = line.rstrip("\n").split(" = ", 1)
            values[name] = rest.split("\t", 1)[0].strip('"')
    return values


@pytest.fixture
def manager():
    """An initialised manager with DADE enabled, stopped and released after the test."""
    dade_solves()  # the probe needs its own manager, so it runs before this one exists
    m = new_manager()
    yield m
    m.stop()
    del m
    gc.collect()


@pytest.fixture
def dade():
    if not dade_solves():
        pytest.skip("DADE cannot solve through the manager in this build")
