"""Every kind of number a file or a call can hold, in every place of a small MIP, on every road into
and out of the LP solver: the system's MPS and LP readers, HiGHS's free and fixed MPS, LP and EMS
readers, passModel, HiGHS's MPS, LP and EMS writers (read back) and a solve. Under the sanitizer
job no road may give a report (a number converted to an integer that cannot hold it, say), and
each road answers the model as the number's plain text says, as passModel of the number does, or
refuses it as passModel does.

The model: min cx x + cy y + constant subject to r0: ax x + y >= 1 (or <= the upper side when that
is the place, or ranged), x integer in [0, 10], y in [0, 10]. Each place takes one number; a bound
of 1e20 or more in magnitude is infinite on every road, as a side is."""
import functools
import math
import re

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo

# The kinds: beyond 32 bits, beyond exact integers, beyond 64 bits, around the infinite bound,
# huge, denormal, a negative zero and the texts of infinity and of no number.
KINDS = ["2147483647", "2147483648", "2147483649", "-2147483648", "-2147483649", "9007199254740993",
         "-9007199254740992", "9223372036854775808", "-9223372036854775809", "1e19", "1e20", "1e21", "1e+30",
         "-1e+30", "1e300", "4.9e-324", "-4.9e-324", "2.2250738585072009e-308", "1e-310", "-0", "inf", "-inf",
         "nan"]
PLACES = ["cost of x", "cost of y", "lower of x", "upper of x", "lower of y", "upper of y", "lower side",
          "upper side", "range", "matrix value", "constant"]
BASE = {"cost of x": "1", "cost of y": "1", "lower of x": "0", "upper of x": "10", "lower of y": "0",
        "upper of y": "10", "lower side": "1", "upper side": None, "range": None, "matrix value": "1",
        "constant": "0"}
OK = (vevo.VevoStatus.kOk, vevo.VevoStatus.kWarning)


def model(place, text):
    """The model's entries as texts, with `text` in `place`."""
    m = dict(BASE)
    m[place] = text
    if place == "upper side":
        m["lower side"] = None
    return m


def number(text):
    return float(text)


def negated(text):
    return text[1:] if text.startswith("-") else "-" + text


def range_sides(m):
    """The row's sides as numbers (a range on a >= row adds its magnitude to the lower side)."""
    lower = -math.inf if m["lower side"] is None else number(m["lower side"])
    upper = math.inf if m["upper side"] is None else number(m["upper side"])
    if m["range"] is not None:
        upper = lower + abs(number(m["range"]))
    return lower, upper


def mps_text(m, fixed=False):
    """The model in free MPS, or in the fixed layout's fields (None when a text is wider than its
    field of 12 columns, which the fixed layout cannot hold)."""
    texts = [t for t in m.values() if t is not None]
    if fixed and any(len(t) > 12 for t in texts + [negated(m["constant"])]):
        return None

    def line(*fields):
        if not fixed:
            return " " + " ".join(f for f in fields if f) + "\n"
        kind, name, row, value = (list(fields) + [""] * 4)[:4]
        return (" %-2s %-8s  %-8s  %s" % (kind, name, row, value)).rstrip() + "\n"
    def marker(word):
        # The fixed layout's fifth field begins in column 40.
        return "    MARKER    'MARKER'%s%s\n" % (" " * 17 if fixed else " ", word)
    sense = "L" if m["lower side"] is None else "G"
    side = m["upper side"] if sense == "L" else m["lower side"]
    out = "NAME          KINDS\nROWS\n N  obj\n %s  r0\nCOLUMNS\n" % sense
    out += marker("'INTORG'")
    out += line("", "x", "obj", m["cost of x"]) + line("", "x", "r0", m["matrix value"])
    out += marker("'INTEND'")
    out += line("", "y", "obj", m["cost of y"]) + line("", "y", "r0", "1")
    out += "RHS\n" + line("", "RHS", "r0", side) + line("", "RHS", "obj", negated(m["constant"]))
    if m["range"] is not None:
        out += "RANGES\n" + line("", "RNG", "r0", m["range"])
    out += "BOUNDS\n"
    out += "".join(line(kind, "BND", col, m[place]) for kind, col, place in (
        ("LI", "x", "lower of x"), ("UI", "x", "upper of x"), ("LO", "y", "lower of y"), ("UP", "y", "upper of y")))
    return out + "ENDATA\n"


def lp_text(m):
    """The model in the LP format; a range is written as the two sides it gives. None for a
    constant of `inf` or `nan`, which the LP format reads as a column's name."""
    if m["constant"].lstrip("-") in ("inf", "nan"):
        return None
    def term(text, name):
        return ("- " + text[1:] if text.startswith("-") else "+ " + text) + " " + name
    lower, upper = range_sides(m)
    row = term(m["matrix value"], "x") + " + y"
    if m["range"] is not None:
        rows = " r0: %s >= %r\n r1: %s <= %r\n" % (row, lower, row, upper)
    elif m["lower side"] is None:
        rows = " r0: %s <= %s\n" % (row, m["upper side"])
    else:
        rows = " r0: %s >= %s\n" % (row, m["lower side"])
    return ("Minimize\n obj: %s %s %s\nSubject To\n%sBounds\n %s <= x <= %s\n %s <= y <= %s\nGeneral\n x\nEnd\n" % (
        term(m["cost of x"], "x"), term(m["cost of y"], "y"), term(m["constant"], ""), rows, m["lower of x"],
        m["upper of x"], m["lower of y"], m["upper of y"]))


def solver():
    """A quiet solver; without the feasibility jump heuristic, whose fixed effort is most of the
    run on these models under the sanitizers."""
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
    assert h.setOptionValue("mip_heuristic_run_feasibility_jump", False) == vevo.VevoStatus.kOk
    return h


def answer(h):
    """What a run of a read or passed model gives: its optimum, the model status without one, or
    None for a refusal."""
    if h.run() not in OK:
        return None
    status = h.getModelStatus()
    if status == vevo.VevoModelStatus.kOptimal:
        return round(h.getInfo().objective_function_value, 6)
    return "no optimum"


def passed(m):
    """The model passed as numbers."""
    h = solver()
    lower, upper = range_sides(m)
    if m["range"] is None and m["lower side"] is None:
        lower = -math.inf
    status = h.passModel(2, 1, 2, int(vevo.MatrixFormat.kColwise), 1, number(m["constant"]),
                         [number(m["cost of x"]), number(m["cost of y"])],
                         [number(m["lower of x"]), number(m["lower of y"])],
                         [number(m["upper of x"]), number(m["upper of y"])], [lower], [upper], [0, 1], [0, 0],
                         [number(m["matrix value"]), 1.0], [1, 0])
    return h if status in OK else None


def passmodel_road(m, stem):
    h = passed(m)
    return None if h is None else answer(h)


def highs_reader_road(suffix, fixed=False):
    def run(m, stem):
        text = lp_text(m) if suffix == "lp" else mps_text(m, fixed)
        if text is None:
            return "not held"
        path = stem + "." + suffix
        with open(path, "w") as f:
            f.write(text)
        h = solver()
        if fixed:
            assert h.setOptionValue("mps_parser_type_free", False) == vevo.VevoStatus.kOk
        return answer(h) if h.readModel(path) in OK else None
    return run


def writer_road(suffix):
    """passModel, HiGHS's writer and its reader: the model read back answers as the one passed."""
    def run(m, stem):
        h = passed(m)
        if h is None:
            return None
        path = stem + "." + suffix
        if h.writeModel(path) not in OK:
            return None
        back = solver()
        return answer(back) if back.readModel(path) in OK else None
    return run


def system_reader_road(suffix):
    def run(m, stem):
        path = stem + "." + suffix
        text = lp_text(m) if suffix == "lp" else mps_text(m)
        if text is None:
            return "not held"
        with open(path, "w") as f:
            if text is None:
                return "not held"
            f.write(text)
        manager = tx.manager()
        assert manager.init({"log_file_enable": "false", "log_console_enable": "false",
                             "vevo.algorithm_enable": "true"})
        manager.set_lp_file(path)
        status = manager.run()
        solution = manager.get_lp_solution(tx.algorithm_type.vevo)
        del manager
        if status == 101:
            return None
        return round(solution.get_objective_value(), 6) if status == 30 else "no optimum"
    return run


ROADS = {"system MPS reader": system_reader_road("mps"), "system LP reader": system_reader_road("lp"),
         "HiGHS's free MPS reader": highs_reader_road("mps"),
         "HiGHS's fixed MPS reader": highs_reader_road("mps", fixed=True), "HiGHS's LP reader": highs_reader_road("lp"),
         "HiGHS's MPS writer": writer_road("mps"), "HiGHS's LP writer": writer_road("lp"),
         "HiGHS's EMS writer and reader": writer_road("ems")}
READER_ROADS = [road for road in ROADS if "writer" not in road]


def expected(m, road):
    """The answer the road is to give: passModel's, with the rules of the files' roads. A cost that
    is not a finite number has one verdict on every road: every reader refuses the file ("the cost
    of column <x> is inf, not a finite number"), as passModel and the calls that take costs refuse
    it; the system's MPS road lowers a lower bound above the upper bound to the upper bound."""
    if road == "system MPS reader":
        m = dict(m)
        for col in ("x", "y"):
            lower, upper = number(m["lower of " + col]), number(m["upper of " + col])
            if lower >= 1e20:
                lower = math.inf
            if lower > upper:
                m["lower of " + col] = m["upper of " + col]
    return passmodel_answer(tuple(sorted(m.items(), key=lambda item: item[0])))


@functools.lru_cache(maxsize=None)
def passmodel_answer(items):
    return passmodel_road(dict(items), None)


def differences(place, road, texts, folder):
    run = ROADS[road]
    differ = []
    for k, text in enumerate(texts):
        m = model(place, text)
        # A file of its own for each: an existing file truncated costs a flush.
        got = run(m, str(folder / ("k%d" % k)))
        want = expected(m, road)
        if got != "not held" and got != want:
            differ.append("%s: gives %r, not %r" % (text, got, want))
    return differ


@pytest.mark.parametrize("road", sorted(ROADS))
@pytest.mark.parametrize("place", PLACES)
def test_every_number_kind_answers_as_its_text_says(tmp_path, place, road):
    differ = differences(place, road, list(KINDS), tmp_path)
    assert not differ, "\n".join(differ)


@pytest.fixture
def logged_solver():
    """A solver whose log lines reach the console, through the manager's log."""
    manager = tx.manager()
    assert manager.init({"log_file_enable": "false"})
    h = vevo.LinearSolver()
    yield h
    manager.stop()


# As cbc's -export writes a MIP, in the fixed layout's fields.
CBC_EXPORT = """NAME          BLANK
ROWS
 N  OBJROW
 L  R0000000
COLUMNS
    MARKER    'MARKER'                 'INTORG'
    C0000000  OBJROW    -1.            R0000000  1.
    MARKER    'MARKER'                 'INTEND'
RHS
    RHS       R0000000  %s
BOUNDS
 %s BOUND     C0000000  %s
ENDATA
"""


# (bound type, value, the column's bounds read, a "not integer" warning): cbc's -export writes
# an unbounded integer column's upper bound as 1e+30.
INTEGER_BOUNDS = [("UI", "1e+30", (0, math.inf), False), ("UI", "3e9", (0, 3e9), False),
                  ("LI", "-3e9", (-3e9, math.inf), False), ("LI", "-1e+30", (-math.inf, math.inf), False),
                  ("UI", "9223372036854775808", (0, 2.0 ** 63), False), ("UI", "2.5", (0, 2.5), True),
                  ("UI", "4294967296.5", (0, 4294967296.5), True)]


@pytest.mark.parametrize("fixed", [False, True], ids=["free", "fixed"])
@pytest.mark.parametrize("kind, value, bounds, warned", INTEGER_BOUNDS)
def test_integer_bounds_beyond_32_bits_are_read_as_numbers(tmp_path, capfd, logged_solver, fixed, kind, value, bounds,
                                                           warned):
    """max c with c <= 5e9: the bound read as written (1e+30 as infinite), and a fraction warned by
    the free format reader (the fixed format reader gives no such warning)."""
    warned = warned and not fixed
    path = tmp_path / "cbc.mps"
    path.write_text(CBC_EXPORT % ("5e9", kind, value))
    h = logged_solver
    assert h.setOptionValue("mps_parser_type_free", not fixed) == vevo.VevoStatus.kOk
    assert h.readModel(str(path)) in OK
    lp = h.getLp()
    assert (lp.col_lower_[0], lp.col_upper_[0]) == bounds
    assert h.run() == vevo.VevoStatus.kOk
    if bounds[0] <= 5e9 <= bounds[1]:
        assert h.getInfo().objective_function_value == -5e9
    out = capfd.readouterr().out
    assert ("is %s: not integer" % ("%g" % float(value))) in out if warned else "not integer" not in out, out


@pytest.mark.parametrize("lower, upper, warned", [(-3e9, 3e9, False), (0, 2.0 ** 53, False), (-2.0 ** 63, 0, False),
                                                  (0, 2.5, True), (-4294967296.5, 0, True)])
def test_a_mip_with_integer_bounds_beyond_32_bits_is_written_as_it_is(tmp_path, capfd, logged_solver, lower, upper,
                                                                      warned):
    h = logged_solver
    assert h.passModel(1, 1, 1, int(vevo.MatrixFormat.kColwise), 1, 0.0, [1.0], [lower], [upper], [-math.inf], [1e300],
                       [0], [0], [1.0], [1]) == vevo.VevoStatus.kOk
    path = str(tmp_path / "big_m.mps")
    assert h.writeModel(path) in OK
    out = capfd.readouterr().out
    assert ("not integer" in out) == warned, out
    back = solver()
    assert back.readModel(path) in OK
    assert (back.getLp().col_lower_[0], back.getLp().col_upper_[0]) == (lower, upper)


# (the place of a denormal, the scaling advice logged)
DENORMAL_ADVICE = [("cost", "excessively small costs: consider scaling the costs up by 1e+320 or more, or setting "
                            "option user_cost_scale to 1061 or more"),
                   ("bound", "excessively small bounds: consider scaling the bounds by 1e+320 or more"),
                   ("side", "excessively small bounds: consider scaling the bounds by 1e+320 or more")]


@pytest.mark.parametrize("place, advice", DENORMAL_ADVICE)
def test_a_denormal_value_is_solved_with_a_finite_scaling_advice(capfd, logged_solver, place, advice):
    """min cx + cy with x + y >= s, x integer and y in [0, u], every cost, upper bound or side the
    denormal d in its place (else c = 1, u = 10, s = 0): the advice's exponents are the logarithms
    of d, not of an infinite ratio."""
    d = 5e-324
    h = logged_solver
    cost = [d, d] if place == "cost" else [1.0, 1.0]
    upper = [d, d] if place == "bound" else [10.0, 10.0]
    side = d if place == "side" else 0.0
    assert h.passModel(2, 1, 2, int(vevo.MatrixFormat.kColwise), 1, 0.0, cost, [0.0, 0.0], upper, [side],
                       [math.inf], [0, 1], [0, 0], [1.0, 1.0], [1, 0]) == vevo.VevoStatus.kOk
    assert h.run() == vevo.VevoStatus.kOk
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
    out = capfd.readouterr().out
    assert advice in out, out


# The calls that put one number into a passed model: each takes it as passModel does (the same
# answer), or refuses it with kError and an error line as passModel refuses it, the model then as it
# was. (1.11.0's changeCoeff took inf, -inf and 1e16 with kOk, after which run() refused the model
# and writeModel wrote a file that no reader takes.)
CHANGES = {"changeCoeff": ("matrix value", lambda h, v: h.changeCoeff(0, 0, v)),
           "changeColCost": ("cost of x", lambda h, v: h.changeColCost(0, v)),
           "changeColsCost": ("cost of x", lambda h, v: h.changeColsCost(1, [0], [v])),
           "changeColBounds lower": ("lower of x", lambda h, v: h.changeColBounds(0, v, 10.0)),
           "changeColBounds upper": ("upper of x", lambda h, v: h.changeColBounds(0, 0.0, v))}


@pytest.mark.parametrize("call", sorted(CHANGES))
def test_a_number_put_in_by_a_call_is_taken_as_passmodel_takes_it(tmp_path, capfd, logged_solver, call):
    place, change = CHANGES[call]
    base = passmodel_road(model(place, BASE[place]), None)
    differ = []
    for k, text in enumerate(KINDS):
        want = passmodel_answer(tuple(sorted(model(place, text).items(), key=lambda item: item[0])))
        h = passed(BASE)
        assert h.setOptionValue("output_flag", True) == vevo.VevoStatus.kOk
        capfd.readouterr()
        status = change(h, number(text))
        out = capfd.readouterr().out
        assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
        if want is None:
            # Refused: with an error line, the model unchanged (its answer and its written file).
            if status != vevo.VevoStatus.kError or "ERROR" not in out:
                differ.append("%s: taken with %s, which passModel refuses" % (text, status))
                continue
            path = str(tmp_path / ("k%d.mps" % k))
            back = solver()
            if answer(h) != base or h.writeModel(path) not in OK or back.readModel(path) not in OK or answer(back) != base:
                differ.append("%s: refused, but the model is no longer as it was" % text)
        elif status not in OK or answer(h) != want:
            differ.append("%s: gives %s and %r, not %r" % (text, status, answer(h) if status in OK else None, want))
    assert not differ, "\n".join(differ)


# setSolution in its three forms: a value that is no number is refused with an error line, the
# solver's solution left as it was (1.11.0 took it with kOk and reported the solution valid); any
# other value is taken (the sparse form refuses one outside the column's bounds, as it always did),
# and the run answers the model.
SET_SOLUTIONS = {"setSolution2": lambda h, v: h.setSolution2([v, 1.0]),
                 "setSolution, sparse": lambda h, v: h.setSolution(1, [0], [v]),
                 "setSolution, record": lambda h, v: h.setSolution(solution_record(v))}


def solution_record(v):
    s = vevo.VevoSolution()
    s.col_value = [v, 1.0]
    s.value_valid = True
    return s


@pytest.mark.parametrize("form", sorted(SET_SOLUTIONS))
def test_a_solution_value_of_every_kind_is_taken_or_refused_with_a_line(capfd, logged_solver, form):
    base = passmodel_road(BASE, None)
    differ = []
    for text in KINDS:
        v = number(text)
        h = passed(BASE)
        assert h.setOptionValue("output_flag", True) == vevo.VevoStatus.kOk
        capfd.readouterr()
        status = SET_SOLUTIONS[form](h, v)
        out = capfd.readouterr().out
        assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
        refused = math.isnan(v) or (form == "setSolution, sparse" and not -1e-7 <= v <= 10 + 1e-7)
        if refused:
            if status != vevo.VevoStatus.kError or "ERROR" not in out:
                differ.append("%s: taken with %s" % (text, status))
            elif h.getSolution().value_valid:
                differ.append("%s: refused, but a solution is reported valid" % text)
        elif status not in OK:
            differ.append("%s: refused with %s" % (text, status))
        if answer(h) != base:
            differ.append("%s: the run then answers %r, not %r" % (text, answer(h), base))
    assert not differ, "\n".join(differ)


def test_an_offset_of_every_finite_kind_is_written_in_the_solution_file(tmp_path, logged_solver):
    """changeObjectiveOffset, a run and writeSolution in every style: the written objective is the
    run's (1.11.0 converted the infinite logarithm of 1e300 over the printing tolerance to int in
    highsDoubleToString, undefined behaviour). Offsets that are no finite number are refused."""
    differ = []
    for k, text in enumerate(KINDS):
        v = number(text)
        h = passed(BASE)
        status = h.changeObjectiveOffset(v)
        if not math.isfinite(v):
            if status != vevo.VevoStatus.kError:
                differ.append("%s: taken with %s" % (text, status))
            continue
        assert status == vevo.VevoStatus.kOk and h.run() == vevo.VevoStatus.kOk, text
        objective = h.getInfo().objective_function_value
        for style in (0, 1, 2, 3, 4):
            path = tmp_path / ("k%d_%d.sol" % (k, style))
            if h.writeSolution(str(path), style) != vevo.VevoStatus.kOk:
                differ.append("%s, style %d: not written" % (text, style))
                continue
            found = re.search(r"^(?:c )?Objective(?: value)?:?\s+(\S+)", path.read_text(), re.M)
            # The glpsol styles (2, 3) write 10 digits, as glpsol does.
            rel = 1e-9 if style in (2, 3) else 1e-12
            if found is None or float(found.group(1)) != pytest.approx(objective, rel=rel, abs=1e-300):
                differ.append("%s, style %d: objective %s, not %r" % (text, style, found and found.group(1), objective))
    assert not differ, "\n".join(differ)
