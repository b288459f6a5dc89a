"""KELD's load with its defaults (the model's text shown): the text is built only when a log output
takes it, and then it lists each row's cells (that the load's time then follows the model's entries
is measured in bench/timing/suite_times.py). Each case runs in a child interpreter (one manager per
process) under a deadline."""
import os

from child_check import run_child

HERE = os.path.dirname(os.path.abspath(__file__))

# A sparse LP of n columns: min sum x subject to x[2i] + 2 x[2i+1] >= 1 for i < n/2.
MODEL = """
def write_model(path, n):
    with open(path, "w") as f:
        f.write("Minimize\\n obj: " + " + ".join("x%d" % j for j in range(n)) + "\\nSubject To\\n")
        for i in range(n // 2):
            f.write(" r%d: x%d + 2 x%d >= 1\\n" % (i, 2 * i, 2 * i + 1))
        f.write("End\\n")
"""

# A small model with the console on: the text shows the objective and each row's cells, and none
# of it with keld.show_input_data false.
SHOWN_TEXT = """
from dulmet import talvex as tx
""" + MODEL + """
write_model("small.lp", 4)
m = tx.manager()
for show in ("true", "false"):
    assert m.init({"keld.algorithm_enable": "true", "keld.show_input_data": show, "log_console_enable": "true",
                   "log_file_enable": "false"})
    m.set_lp_file("small.lp")
    print("run", show, m.run(), flush=True)
    m.stop()
"""


def test_keld_shows_the_rows_cells_when_the_console_takes_the_text(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    code, lines, err = run_child(SHOWN_TEXT, deadline=60)
    assert code == 0, err[-3000:]
    shown = "\n".join(lines[:next(i for i, line in enumerate(lines) if line.startswith("run true"))])
    hidden = "\n".join(lines[next(i for i, line in enumerate(lines) if line.startswith("run true")):])
    for text in ("Objective funct =  x0 + x1 + x2 + x3 ", "[ 0]  x0 + 2 x1   {r0} 1 <= +inf",
                 "[ 1]  x2 + 2 x3   {r1} 1 <= +inf"):
        assert text in shown, shown
        assert text not in hidden, hidden
