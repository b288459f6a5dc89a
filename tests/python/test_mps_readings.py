"""MPS texts as files from other tools hold them, each run by tvx on both roads (the system's reader
and HiGHS's free-format reader, and HiGHS's fixed-format reader for a text in the fixed layout):
one optimum on every reader, the peers' (cbc and glpsol) where they agree, and the warning a reader
gives of what it skips or does not take as written."""
import os
import re
import subprocess

import pytest

from reader_roads import TVX

ROADS = {"system": ["-vevo.use_zt_reader=true"], "HiGHS free": ["-vevo.use_zt_reader=false"],
         "HiGHS fixed": ["-vevo.use_zt_reader=false", "-vevo.mps_parser_type_free=false"]}

HIGHS_INSTANCES = os.path.join(os.path.dirname(__file__), "..", "..", "third_party", "highs", "check", "instances")


def solve(path, *args):
    done = subprocess.run([TVX, "-c=(no)", "-log_file_enable=false", "-lp=" + path, "-vevo.algorithm_enable=true"]
                          + list(args), capture_output=True, text=True, timeout=60)
    value = re.search(r"model objective value = (\S+)", done.stdout)
    columns = re.search(r"colums = (\d+)", done.stdout)
    return done.returncode, float(value.group(1)) if value and done.returncode == 30 else None, \
        int(columns.group(1)) if columns else None, done.stdout


def line(f2, f3, f4, f5="", f6=""):
    """A COLUMNS, RHS or RANGES line in the fixed layout: fields at columns 5, 15, 25, 40, 50."""
    text = "    %-8s  %-8s  %-12s" % (f2, f3, f4)
    return (text + "   %-8s  %s" % (f5, f6) if f5 else text).rstrip() + "\n"


def bound(kind, group, column, value=""):
    return (" %-2s %-8s  %-8s  %s" % (kind, group, column, value)).rstrip() + "\n"


# max x over c1: x <= 11, in the fixed layout (rows, columns, RHS and BOUNDS lines added by each case).
def model(rows="", columns="", rhs="", bounds="", sense="OBJSENSE\n    MAX\n"):
    return ("NAME          m\n" + sense + "ROWS\n N  obj\n" + rows + " L  c1\nCOLUMNS\n" + line("x", "obj", "1", "c1", "1")
            + columns + "RHS\n" + line("rhs", "c1", "11") + rhs + ("BOUNDS\n" + bounds if bounds else "") + "ENDATA\n")


GLPSOL_FREE = ("* Problem:    g\n* Class:      LP\nNAME g\nROWS\n N R0000000\n L c1\nCOLUMNS\n x R0000000 -1 c1 1\n"
               " e c1 0 $ empty column\nRHS\n RHS1 c1 1\nBOUNDS\n UP BND1 e 3\nENDATA\n")
GLPSOL_FIXED = ("* Problem:    g\n* Class:      LP\nNAME          g\nROWS\n N  R0000000\n L  c1\nCOLUMNS\n"
                "    x         R0000000            -1   c1                   1\n"
                "    e         c1                   0   $ empty column\n"
                "RHS\n    RHS1      c1                   1\nBOUNDS\n UP BND1      e                    3\nENDATA\n")

# name -> (text, optimum on every road, the warning every road gives or "")
CASES = {
    # An N row after the objective is a free row: its entries are skipped (HiGHS's reader read an
    # RHS entry of it as the objective's constant: 4; with the objective's own RHS entry it
    # refused the file).
    "an RHS entry of a second N row": (
        model(rows=" N  cost2\n", columns=line("y", "cost2", "3"), rhs=line("rhs", "cost2", "7")), 11,
        "the N row <cost2> after the objective row <obj> is a free row; its entries are skipped"),
    "an RHS entry of a second N row and of the objective": (
        model(rows=" N  cost2\n", rhs=line("rhs", "cost2", "7", "obj", "-1")), 12,
        "the N row <cost2> after the objective row <obj> is a free row"),
    # A set named like a row, the objective or a column: a line is read by its word count.
    "an RHS set named like a row": (model().replace(line("rhs", "c1", "11"), line("c1", "c1", "11")), 11, ""),
    "an RHS set named like the objective": (model().replace(line("rhs", "c1", "11"), line("obj", "c1", "11")), 11, ""),
    "a BOUNDS set named like a column": (model(bounds=bound("UP", "x", "x", "20")), 11, ""),
    # A second BOUNDS set is skipped, as a second RHS set is (both roads merged it: 10; cbc: 11).
    "two BOUNDS sets": (
        model(columns=line("y", "obj", "-1", "c1", "1"), bounds=bound("UP", "b1", "x", "11") + bound("LO", "b2", "y", "1")),
        11, "the BOUNDS set <b2> follows the set <b1>"),
    # glpsol's column without entries, in both its layouts (glpsol: -1; both roads refused them).
    "glpsol's free MPS with a column without entries": (GLPSOL_FREE, -1, ""),
    "glpsol's fixed MPS with a column without entries": (GLPSOL_FIXED, -1, ""),
    # Section words stand at the first column: a column may bear one (HiGHS's reader refused it).
    "a column named OBJSENSE": (
        model(columns=line("OBJSENSE", "obj", "-8", "c1", "1"), bounds=bound("UP", "bnd", "OBJSENSE", "1"),
              sense="").replace(line("x", "obj", "1", "c1", "1"), line("x", "c1", "1")), -8, ""),
    # The sense at the first column of the line after OBJSENSE: maximised on every reader (the
    # system's reader refused it).
    "OBJSENSE over MAX at the first column": (model(sense="OBJSENSE\nMAX\n"), 11, ""),
    # Valid neighbours of the refusals above.
    "the plain model": (model(), 11, ""),
    "one BOUNDS set over two lines": (model(bounds=bound("UP", "b1", "x", "5") + bound("LO", "b1", "x", "1")), 5, ""),
    "a declared row named $r": (model(rows=" L  $r\n", columns=line("y", "obj", "1", "$r", "1"),
                                      rhs=line("rhs", "$r", "7")), 18, ""),
}


@pytest.mark.parametrize("name", list(CASES))
def test_one_optimum_on_every_reader(name, tmp_path):
    text, optimum, warning = CASES[name]
    path = str(tmp_path / "m.mps")
    with open(path, "w") as f:
        f.write(text)
    # Every text but glpsol's free one stands in the fixed layout.
    roads = ["system", "HiGHS free"] + (["HiGHS fixed"] if "NAME          " in text else [])
    for road in roads:
        code, value, _, out = solve(path, *ROADS[road])
        assert (code, value) == (30, optimum), (road, out[-3000:])
        if warning:
            assert re.search(r"\{WARNG\}.*" + re.escape(warning), out), (road, out[-3000:])


def test_silly_names_reads_on_both_roads():
    """HiGHS's own check instance with columns named OBJSENSE, RANGES and RHS: -1 over 5 columns."""
    path = os.path.join(HIGHS_INSTANCES, "silly-names.mps")
    for road in ROADS:
        code, value, columns, out = solve(path, *ROADS[road])
        assert (code, value, columns) == (30, -1.0, 5), (road, out[-3000:])


@pytest.mark.parametrize("layout", ["mps", "lp"])
def test_a_cost_of_1e20_is_named_as_taken_infinite_or_used_as_written(layout, tmp_path):
    """min 1e20 x, x >= 3: the solver takes a cost of infinite_cost (1e20) or more as infinite, with
    a warning naming the column on both roads; raised, the cost is used as written, 3e20 as glpsol
    and cbc answer. A cost below it (9.9e19) gets no warning."""
    texts = {"mps": "NAME m\nROWS\n N obj\n G c1\nCOLUMNS\n x obj {c} c1 1\nRHS\n rhs c1 3\nENDATA\n",
             "lp": "Minimize\n obj: {c} x\nSubject To\n c1: x >= 3\nEnd\n"}
    path = str(tmp_path / ("m." + layout))
    for cost, warned in (("1e20", True), ("9.9e19", False)):
        with open(path, "w") as f:
            f.write(texts[layout].format(c=cost))
        for road in ("system", "HiGHS free"):
            code, value, _, out = solve(path, *ROADS[road])
            line = "are treated as Infinity, the first the cost of column 0"
            assert (re.search(r"\{WARNG\}.*" + line, out) is not None) == warned, (road, out[-3000:])
            if not warned:
                assert (code, value) == (30, 3 * 9.9e19), (road, out[-3000:])
            code, value, _, out = solve(path, "-vevo.infinite_cost=1e300", *ROADS[road])
            assert (code, value) == (30, 3 * float(cost)), (road, out[-3000:])
