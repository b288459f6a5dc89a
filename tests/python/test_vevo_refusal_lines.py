"""Every refused call of vevo.LinearSolver (kError) leaves an error line in the solver's log, whether
or not a manager is alive: without one the line goes to the console, with one to the manager's log.
With output_flag off they stay unwritten. Each case runs in a child interpreter, so that
no manager of another test is alive in it."""
import json
import os

import pytest

from child_check import run_child

HERE = os.path.dirname(os.path.abspath(__file__))

# name: the refused call (each returns kError), run in a folder holding calls.lp.
REFUSED = {
    "readModel of a missing file": "h.readModel('missing.lp')",
    "readSolution of a missing file": "h.readSolution('missing.sol', 0)",
    "readSolution of a style it cannot read": "h.readSolution('calls.lp', 1)",
    "readBasis of a missing file": "h.readBasis('missing.bas')",
    "writeModel under a file": "h.writeModel('calls.lp/m.lp')",
    "setOptionValue of an unknown option": "h.setOptionValue('no_such_option', 1)",
    "setOptionValue of a wrong type": "h.setOptionValue('threads', 'many')",
    "changeColCost of a missing column": "h.changeColCost(99, 1.0)",
    "passModel with a NaN cost":
        "h.passModel(1, 0, 0, 1, 1, 0.0, [float('nan')], [0.0], [1.0], [], [], [0], [], [], [])",
    "a solve inside another asking another thread count": "inside_another(h)",
}

CHILD = """
import json, sys
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo
ERR = vevo.VevoStatus.kError
if %r:
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "log_console_enable": "true"})
open("calls.lp", "w").write("Maximize\\n obj: x + y\\nSubject To\\n c1: x + 2 y <= 4\\nBounds\\n x <= 3\\n"
                            "General\\n x y\\nEnd\\n")

def inside_another(h):
    status = []
    def on_event(kind, message, out, inp, data):
        if not status:
            h.readModel("calls.lp")
            h.setOptionValue("threads", 3)
            status.append(h.run())
    outer = vevo.LinearSolver()
    outer.setOptionValue("output_flag", False)
    outer.setOptionValue("threads", 2)
    outer.setOptionValue("presolve", "off")
    outer.readModel("calls.lp")
    outer.setCallback(on_event, None)
    outer.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
    outer.run()
    return status[0]

for name, call in %r.items():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", %r)
    print("<<", name)
    sys.stdout.flush()
    status = eval(call)
    sys.stdout.flush()
    print(">>", json.dumps([name, int(status)]))
    sys.stdout.flush()
"""


def lines_of_each_call(manager, output_flag):
    status, lines, err = run_child(CHILD % (HERE, manager, REFUSED, output_flag), 120)
    assert status == 0, err[-3000:]
    calls, current = {}, None
    for line in lines:
        if line.startswith("<< "):
            current = line[3:]
            calls[current] = []
        elif line.startswith(">> "):
            name, code = json.loads(line[3:])
            assert code == -1, name          # kError
            current = None
        elif current is not None:
            calls[current].append(line)
    assert sorted(calls) == sorted(REFUSED)
    return calls


@pytest.mark.parametrize("manager", [False, True], ids=["no manager", "a manager"])
def test_every_refused_call_leaves_an_error_line(manager):
    for name, lines in lines_of_each_call(manager, True).items():
        errors = [line for line in lines if "{ERROR}" in line and "[vevo]" in line]
        assert errors, (name, lines)


def test_with_output_off_the_refusals_write_nothing():
    assert not any(lines_of_each_call(False, False).values())
