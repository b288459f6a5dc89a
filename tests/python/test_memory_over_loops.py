"""Memory over loops in one process: many small runs through one manager on every engine, many
managers made, run and deleted, a LinearSolver solving again and again, formula encoders, pbct
encodings and hb_encoder models built and dropped, log lines from Python. Whatever an iteration
takes it gives back: between an early point of the loop and its end, the heap in use (mallinfo2, in
every arena) grows by less than a few hundred bytes an iteration and resident memory by less than a
few MB. The log folder is made impossible (a file named `logs` stands in its place) except where a
row says otherwise: the lines no log file takes must not pile up either. Each road runs in a child
interpreter."""
import os
import sys
import textwrap

import pytest
from child_check import SANITIZER, run_python

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = os.path.join(HERE, "..", "..", "samples")

CHILD = """
import ctypes, os, shutil, sys
sys.path.insert(0, %(root)r)
from dulmet import talvex as tx
from dulmet.talvex import vevo

class mallinfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in ("arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks",
                                                     "fsmblks", "uordblks", "fordblks", "keepcost")]

libc = ctypes.CDLL("libc.so.6")
libc.mallinfo2.restype = mallinfo2

def heap():
    info = libc.mallinfo2()
    return info.uordblks + info.hblkhd

def resident():
    for line in open("/proc/self/status"):
        if line.startswith("VmRSS:"):
            return int(line.split()[1]) * 1024

SAMPLES = %(samples)r
QUIET = {"log_console_enable": "false"}

def engine_run(m, engine, path):
    assert m.init(dict(QUIET, **{engine + ".algorithm_enable": "true"}))
    if path.endswith(".lp"):
        m.set_lp_file(os.path.join(SAMPLES, path))
    else:
        m.set_cnf_file(os.path.join(SAMPLES, path))
    status = m.run()
    m.stop()
    return status
"""

# Each road: the code before the loop, one iteration (`i` counts them), the iterations and the
# log folder ("blocked": a file named logs; "made": a log folder is made; "removed": it is
# removed after the first iteration).
ROADS = {
    "dade runs": ("m = tx.manager()", "assert engine_run(m, 'dade', 'queens4.cnf') == 10", 1500, "blocked"),
    "dade runs, log file written": ("m = tx.manager()", "assert engine_run(m, 'dade', 'queens4.cnf') == 10", 1500,
                                    "made"),
    "dade runs, log folder removed": ("m = tx.manager()", "assert engine_run(m, 'dade', 'queens4.cnf') == 10", 1500,
                                      "removed"),
    "dade runs on storages": (
        "m = tx.manager()",
        """
        assert m.init(dict(QUIET, **{"dade.algorithm_enable": "true"}))
        storage = tx.cnf_storage()
        for clause in ([1, 2], [-1, 3], [-3, -2], [2, 3]):
            storage.add_clause(tx.int_vector(clause))
        m.set_input_cnf_storage(storage)
        assert m.run() == 10
        m.stop()
        """, 1500, "blocked"),
    "log lines from Python": ("m = tx.manager()\nassert m.init(QUIET)", "tx.log('a line from Python %d' % i)", 30000,
                              "blocked"),
    "vaza runs": ("m = tx.manager()", "assert engine_run(m, 'vaza', 'queens4.cnf') == 10", 1500, "blocked"),
    "rure runs": ("m = tx.manager()", "assert engine_run(m, 'rure', 'queens4.cnf') == 10", 1000, "blocked"),
    "zavi runs": ("m = tx.manager()", "assert engine_run(m, 'zavi', 'small.wcnf') == 30", 1000, "blocked"),
    "keld runs": ("m = tx.manager()", "assert engine_run(m, 'keld', 'production.lp') == 0", 1000, "blocked"),
    "vevo runs": ("m = tx.manager()", "assert engine_run(m, 'vevo', 'production.lp') == 30", 360, "blocked"),
    "managers made, run and deleted": (
        "", "m = tx.manager()\nassert engine_run(m, 'dade', 'queens4.cnf') == 10\ndel m", 1000, "blocked"),
    "LinearSolver reused": (
        "h = vevo.LinearSolver()\nh.setOptionValue('output_flag', False)",
        "assert h.readModel(os.path.join(SAMPLES, 'production.lp')) == vevo.VevoStatus.kOk\nh.run()", 300, "blocked"),
    "formula encoders built and dropped": (
        "m = tx.manager()\nassert m.init(QUIET)",
        """
        enc = m.create_formula_encoder("grid")
        enc.create_variables("x", [4, 4])
        enc.add_constraint("bx.or_s([x(i, 0), x(i, 1), x(i, 2)])", "Foralls: {i: range(0, 4)}")
        enc.add_constraint("FormulaPB(x[0, 0] + 2 * x[1, 1] + 3 * x[2, 2] + x[3, 3], pb.LEQ, 3)", "Foralls: {}")
        assert enc.generate_cnf()
        del enc
        """, 1500, "blocked"),
    "pbct encodings made and dropped, each encoder": (
        "from dulmet.talvex import pbct as pb\nENCODERS = list(pb.PB_Encoder_type.__members__.values())",
        """
        for encoder in ENCODERS:
            config = pb.PBConfig()
            config.pb_encoder = encoder
            terms = [pb.WeightedLit(lit, weight) for lit, weight in [(1, 3), (-2, 2), (3, 4), (4, 1), (-5, 2)]]
            clauses = pb.VectorClauseDatabase(config)
            pb.pb2cnf(config).encode2(pb.PBConstraint(terms, pb.Comparator_type.BOTH, 7, 3), clauses,
                                      pb.AuxVarManager(10))
            assert clauses.get_clauses()
        """, 1500, "blocked"),
    "hb_encoder models built, run and dropped": (
        "from hb_encoder import Model, SumIt\nm = tx.manager()\n"
        "assert m.init(dict(QUIET, **{'zavi.algorithm_enable': 'true', 'witness_interpreter_use': 'true'}))",
        """
        model = Model(m, "pick")
        x = model.create_variables("x", k=4)
        model.add_constraint(SumIt([x[0], x[1], x[2], x[3]]) >= 2)
        model.add_soft_constraint(SumIt([w * x[k] for k, w in enumerate([4, 1, 3, 2])]), 1, True)
        assert model.build_wcnf() and m.run() == 30
        del model, x
        """, 1000, "blocked"),
}

# Measured from a third of the loop on, once the allocator's arenas and the engines' first runs have
# taken what they keep: a leak of some 300 bytes an iteration shows over the 660 or more iterations
# measured (200 to 240 for the slow roads: 1 KiB there).
HEAP_GROWTH = 200 << 10
RESIDENT_GROWTH = 4 << 20


@pytest.mark.skipif(SANITIZER != "", reason="a sanitizer's allocator keeps freed memory in quarantine and counts "
                                            "its heap apart from mallinfo, so neither count measures a loop there")
@pytest.mark.parametrize("road", sorted(ROADS))
def test_memory_stays_flat_over_a_loop(road):
    setup, step, count, logs = ROADS[road]
    if logs == "blocked":
        open("logs", "w").close()
    early = count // 3
    code = CHILD % {"root": os.path.join(HERE, "..", ".."), "samples": SAMPLES} + setup + "\n" + textwrap.dedent("""
        for i in range(%d):
        %s
            if i == 0 and %r == "removed":
                shutil.rmtree("logs")
            if i == %d:
                early = (heap(), resident())
        print(early[0], early[1], heap(), resident())
        """) % (count, textwrap.indent(textwrap.dedent(step).strip(), "    "), logs, early)
    heap_early, resident_early, heap_late, resident_late = map(int, run_python(code, timeout=300).split())
    assert heap_late - heap_early < HEAP_GROWTH, \
        "heap %d KiB at iteration %d, %d KiB after %d" % (heap_early >> 10, early, heap_late >> 10, count)
    assert resident_late - resident_early < RESIDENT_GROWTH, \
        "resident %d KiB at iteration %d, %d KiB after %d" % (resident_early >> 10, early, resident_late >> 10, count)
    if logs == "made":
        assert os.listdir("logs"), "no log file was written"
