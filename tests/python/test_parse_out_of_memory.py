"""A formula parse that runs out of memory inside the ANTLR runtime's table insertions leaves none of
the runtime's locks held, however the process came to load the runtime: as the module's dependency,
through ctypes before the module is imported, or preloaded. A preloaded library of the tests
(libtvx_parse_alloc_fault.so) fails one allocation that the encoding's thread makes while it holds
one of the runtime's table locks; the encoding fails that constraint, and an encoding on another
thread then parses to its answer. The same holds with a second copy of the module loaded beside it
(module_copy.py), whose load finds the runtime bound by the first. Each case runs in a child
interpreter under a deadline."""
import os

import pytest

from child_check import SANITIZER, run_child
import module_copy

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
FAULT_LIBRARY = os.path.join(BUILD, "tests", "formula_parser", "libtvx_parse_alloc_fault.so")
RUNTIME = "libantlr4-runtime.so.4.9"

pytestmark = [
    pytest.mark.skipif(bool(SANITIZER), reason="the sanitizer's runtime, preloaded first, keeps its own operator "
                                              "new before the fault library's: no failure can be injected"),
    pytest.mark.skipif(not os.path.exists(FAULT_LIBRARY), reason="the fault library is not built in " + BUILD),
]

# The armed encoding parses texts of forms new to the process (each adds states and edges to the
# shared tables under their locks); the encoding on another thread parses other new forms.
CHILD = """
import ctypes, os, sys, threading
if %(loading)r == "ctypes":
    ctypes.CDLL(%(runtime)r)
fault = ctypes.CDLL(%(fault)r)
%(before)s
from dulmet import talvex as tx
%(after)s
m = tx.manager()
assert m.init({"log_console_enable": "false", "log_file_enable": "false"})

def encode(name, texts):
    e = m.create_formula_encoder(name)
    e.create_variables("x", [8, 3])
    for text in texts:
        e.add_constraint(text, "Foralls: {}")
    return e.generate_cnf(), e.get_cnf_storage().get_hard_clauses_count()

assert fault.tvx_fault_arm(%(fail_at)d) == 1
armed = encode("armed", ["bx.or_s([x(0, 0), ~x(1, 2), x(2, 1)])", "bx.and_s([bx.or_s([x(3, 0), x(4, 1)]), ~x(5, 2)])"])
injected = fault.tvx_fault_disarm()
later = []
other = threading.Thread(target=lambda: later.append(encode("later", [
    "FormulaPB(Sum(*[x(i, 0).to_pb() for i in range(0, 8)]), pb.Comparator_type.LEQ, 2).to_bx(manager)",
    "bx.xor_s([x(6, 0), bx.and_s([x(7, 1), ~x(6, 2)])])"])), daemon=True)
other.start()
other.join(20)
if other.is_alive():
    print("hung", flush=True)
    os._exit(3)
print(repr((armed, injected, later[0])), flush=True)
"""

LOADINGS = {
    "dependency": {},
    "ctypes": {},
    "preloaded": {"LD_PRELOAD": RUNTIME},
}
LOADINGS.update({"copy_" + name: {} for name in module_copy.LOADINGS})


def run_case(loading, fail_at, monkeypatch, folder):
    preload = " ".join([FAULT_LIBRARY] + [v for v in LOADINGS[loading].values()])
    monkeypatch.setenv("LD_PRELOAD", preload)
    before, after = "", ""
    if loading.startswith("copy_"):
        before, after = module_copy.loading_code(loading[len("copy_"):], module_copy.make_copy(folder))
    code, lines, err = run_child(CHILD % dict(loading=loading, runtime=RUNTIME, fault=FAULT_LIBRARY,
                                              fail_at=fail_at, before=before, after=after), deadline=60)
    assert code == 0, (lines[-5:], err[-3000:])
    return eval(lines[-1])


@pytest.mark.parametrize("fail_at", [0, 3, 11])
@pytest.mark.parametrize("loading", sorted(LOADINGS))
def test_a_parse_out_of_memory_in_the_runtime_leaves_no_lock_held(monkeypatch, tmp_path, loading, fail_at):
    # The same encodings with no failure: the answers a parse after the failure must give.
    (reference_ok, _), _, reference_later = run_case(loading, -1, monkeypatch, tmp_path)
    assert reference_ok is True and reference_later[0] is True
    armed, injected, later = run_case(loading, fail_at, monkeypatch, tmp_path)
    assert injected == 1, "no allocation was made under the runtime's table locks"
    assert armed[0] is False, armed
    assert later == reference_later
