"""One text per run: an input that gives its text once (a pipe on the standard input, a process
substitution, a FIFO, a socket, /dev/stdin named from Python) is read once, and every engine of the
run solves that same text, for every pair of engines that a run can give one input. Each answer is
that of the same text read from a regular file, and that of an independent check (models against
the clauses, unsatisfiable by construction, optima by enumeration). A later run on a pipe already
read is refused with a line that says why; an input named without the extension its reader needs
is told how to name it; a time limit that counts from the reading ends a wait for an input that
never comes, one that counts from the search does not."""
import itertools
import os
import random
import re
import signal
import socket
import subprocess
import sys
import threading
import time

import pytest

from child_check import HANG_GUARD, catches, descriptors_naming, wait_for_event

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
TVX = os.path.join(BUILD, "tvx")
QUIET = ["-c=(no)", "-log_file_enable=false"]

# ---- Models and their independent answers ------------------------------------------------------


def pigeons(holes):
    """The clauses of holes + 1 pigeons in `holes` holes: unsatisfiable by construction."""
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(holes + 1)]
    clauses += [[-var(p, h), -var(q, h)] for h in range(holes) for p in range(holes + 1) for q in range(p)]
    return (holes + 1) * holes, clauses


def planted(n, m, seed):
    """m random 3-clauses over n variables that a hidden model satisfies: satisfiable by construction."""
    rng = random.Random(seed)
    hidden = [rng.choice((-1, 1)) * v for v in range(1, n + 1)]
    clauses = []
    while len(clauses) < m:
        c = [rng.choice((-1, 1)) * v for v in rng.sample(range(1, n + 1), 3)]
        if any(l in hidden for l in c):
            clauses.append(c)
    return n, clauses


def cnf_text(model):
    n, clauses = model
    return f"p cnf {n} {len(clauses)}\n" + "".join(" ".join(map(str, c)) + " 0\n" for c in clauses)


def satisfies(clauses, literals):
    true = set(literals)
    return all(any(l in true for l in c) for c in clauses)


UNSAT = pigeons(4)
SAT = planted(40, 150, 7)

# MaxSAT: hard clauses, (weight, soft clause); the optimum by enumeration of all 2^n assignments.
WCNF_N = 10
_rng = random.Random(3)
WCNF_HARD = [c for c in planted(WCNF_N, 14, 5)[1]]
WCNF_SOFT = [(_rng.randint(1, 9), [_rng.choice((-1, 1)) * _rng.randint(1, WCNF_N)]) for _ in range(12)]
WCNF_TEXT = (f"p wcnf {WCNF_N} {len(WCNF_HARD) + len(WCNF_SOFT)} 100\n" +
             "".join("100 " + " ".join(map(str, c)) + " 0\n" for c in WCNF_HARD) +
             "".join(f"{w} {c[0]} 0\n" for w, c in WCNF_SOFT))


def wcnf_cost(literals):
    if not satisfies(WCNF_HARD, literals):
        return None
    return sum(w for w, c in WCNF_SOFT if not satisfies([c], literals))


def all_models(n):
    for bits in itertools.product((False, True), repeat=n):
        yield [v if bits[v - 1] else -v for v in range(1, n + 1)]


WCNF_OPTIMUM = min(c for c in map(wcnf_cost, all_models(WCNF_N)) if c is not None)

# Pseudo-Boolean: minimise the objective subject to >= rows over x1..x8.
OPB_N = 8
OPB_OBJECTIVE = [3, -2, 4, 1, -1, 2, 5, -3]
OPB_ROWS = [([1, 1, 1, 0, 0, 0, 0, 0], 2), ([0, 0, 1, 1, 1, 0, 0, 0], 1), ([0, 0, 0, 0, 1, 1, 1, 1], 2),
            ([-1, -1, 0, 0, 0, 0, 0, -1], -2)]
OPB_TEXT = (f"* #variable= {OPB_N} #constraint= {len(OPB_ROWS)}\n" +
            "min: " + " ".join(f"{c:+d} x{i + 1}" for i, c in enumerate(OPB_OBJECTIVE)) + " ;\n" +
            "".join(" ".join(f"{a:+d} x{i + 1}" for i, a in enumerate(row) if a) + f" >= {rhs} ;\n"
                    for row, rhs in OPB_ROWS))


def opb_value(literals):
    x = [1 if v in literals else 0 for v in range(1, OPB_N + 1)]
    if any(sum(a * v for a, v in zip(row, x)) < rhs for row, rhs in OPB_ROWS):
        return None
    return sum(c * v for c, v in zip(OPB_OBJECTIVE, x))


OPB_OPTIMUM = min(v for v in map(opb_value, all_models(OPB_N)) if v is not None)

# min x subject to x >= 1 and x >= 5: the whole model's optimum is 5, its first row alone gives 1.
LP_OPTIMUM = 5.0
LP_TEXT = "Minimize\n obj: x\nSubject To\n c1: x >= 1\n c2: x >= 5\nEnd\n"
MPS_TEXT = ("NAME m\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n x obj 1 c1 1\n x c2 1\nRHS\n"
            " rhs c1 1 c2 5\nENDATA\n")
# The same with an integer column y without bounds, which HiGHS's MPS reader takes as binary (with
# a warning that reads the text again); y changes nothing of the optimum.
MPS_INT_TEXT = ("NAME m\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n MARKER 'MARKER' 'INTORG'\n y obj 0 c1 1\n"
                " MARKER 'MARKER' 'INTEND'\n x obj 1 c1 1\n x c2 1\nRHS\n rhs c1 1 c2 5\nENDATA\n")
ZTLP_TEXT = ("p rows=2  columns=1  cells=2  objectives=1  lhs=2 \nt 0 1\nc 0  \t\"x\"\nr 0 [1 G +inf] \t\"c1\"\na 0 0 1\n"
             "r 1 [5 G +inf] \t\"c2\"\na 1 0 1\n")

# ---- What a run answers ------------------------------------------------------------------------

TAGS = {"vaza": "VAZA", "dade": "DADE", "rure": "RURE", "zavi": "ZAVI", "keld": "KELD", "vevo": "VEVO"}
LINE = re.compile(r"^\(\d\d:\d\d:\d\d\.\d+\)\{\w+\}\|\[(\w+)\] (.*)$")


def answers(out):
    """Per engine: its result status and its model (the literals of its "v" lines); the objective
    vevo found, the LP storages read and the warnings about the model file (their names left out)
    and the exit code."""
    found = {"models": {}, "results": {}, "storages": [], "warnings": [], "objective": None, "exit": None}
    for line in out.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        tag, text = m.groups()
        r = re.match(r"\s*(\w+) algorithm result = (?:\w+ \()?(\d+)", text)
        if r and r.group(1) == TAGS.get(tag):
            found["results"][tag] = int(r.group(2))
        if text.startswith("v ") and tag in TAGS:
            found["models"].setdefault(tag, []).extend(int(t) for t in text[2:].split() if t != "0")
        if text.startswith("Model file <"):
            found["warnings"].append(re.sub(r"<[^>]*>", "<>", text))
        if "LP storage : <" in text:
            found["storages"].append(re.sub(r"<[^>]*>", "<>", text.split("LP storage : ", 1)[1]))
        o = re.search(r"model objective value = ([-+.\de]+)", text)
        if o and tag == "vevo":
            found["objective"] = float(o.group(1))
        e = re.search(r"Application exit code = (\d+)", text)
        if e:
            found["exit"] = int(e.group(1))
    return found


def check_cnf_unsat(a, engines):
    assert all(a["results"].get(e) == 20 for e in engines), a["results"]


def check_cnf_sat(a, engines):
    assert all(a["results"].get(e) == 10 for e in engines), a["results"]
    assert all(satisfies(SAT[1], a["models"].get(e, [])) for e in engines), a["models"]


def check_wcnf(a, engines):
    assert a["results"].get("zavi") == 30, a["results"]
    assert wcnf_cost(a["models"]["zavi"]) == WCNF_OPTIMUM


def check_opb(a, engines):
    assert a["results"].get("zavi") == 30, a["results"]
    assert opb_value(a["models"]["zavi"]) == OPB_OPTIMUM


def check_lp(a, engines):
    assert a["results"].get("vevo") == 30 and a["objective"] == LP_OPTIMUM, a
    assert a["storages"] and all("[rows=2; cols=1]; cells=2" in s for s in a["storages"]), a["storages"]


def check_mps_int(a, engines):
    assert a["results"].get("vevo") == 30 and a["objective"] == LP_OPTIMUM, a
    assert a["warnings"] == ["Model file <>: 1 integer column without bounds is read by HiGHS's reader as binary, "
                             "with bounds [0, 1]."]


WITNESS = ["-vaza.witness_output=true", "-dade.witness_output=true", "-rure.witness_output=true",
           "-zavi.witness_output=true", "-zavi.witness_binary_format=false"]
OPB = ["-zavi.wbo_formula_type=1"]
HIGHS = ["-vevo.use_zt_reader=false"]
OWN_READERS = ["-vaza.univ_cnf_parser_use=false", "-dade.univ_cnf_parser_use=false", "-rure.univ_cnf_parser_use=false",
               "-zavi.univ_wcnf_parser_use=false"]


def enable(*engines):
    return [f"-{e}.algorithm_enable=true" for e in engines]


# (format, extension, text, engines, their further options, the independent check)
SAT_SETS = [("vaza", "dade"), ("vaza", "rure"), ("dade", "rure"), ("vaza", "dade", "rure")]
FORMATS = ([("cnf unsat", "cnf", cnf_text(UNSAT), s, [], check_cnf_unsat) for s in SAT_SETS] +
           [("cnf unsat", "cnf", cnf_text(UNSAT), ("vaza", "dade", "rure"), OWN_READERS, check_cnf_unsat),
            ("cnf unsat", "cnf", cnf_text(UNSAT), ("dade", "zavi"), [], check_cnf_unsat),
            ("cnf sat", "cnf", cnf_text(SAT), ("vaza", "dade", "rure"), WITNESS, check_cnf_sat),
            # A SAT engine reads the text and refuses it, or reads its hard part; ZAVI solves it.
            ("wcnf", "wcnf", WCNF_TEXT, ("vaza", "zavi"), WITNESS, check_wcnf),
            ("wcnf", "wcnf", WCNF_TEXT, ("vaza", "zavi"), WITNESS + OWN_READERS, check_wcnf),
            ("opb", "opb", OPB_TEXT, ("dade", "zavi"), WITNESS + OPB, check_opb)] +
           [(kind, ext, text, ("keld", "vevo"), road, check_lp)
            for kind, ext, text in (("lp", "lp", LP_TEXT), ("mps", "mps", MPS_TEXT)) for road in ([], HIGHS)] +
           [("mps, unbounded integer", "mps", MPS_INT_TEXT, ("keld", "vevo"), HIGHS, check_mps_int),
            ("ztlp", "ztlp", ZTLP_TEXT, ("keld", "vevo"), [], check_lp)])


def format_id(f):
    road = " highs" if f[4] == HIGHS else " own readers" if OWN_READERS[0] in f[4] else ""
    return f"{f[0]} {'+'.join(f[3])}{road}"


def option(ext):
    return "-lp=" if ext in ("lp", "mps", "ztlp") else "-cnf="


def pipe_name(ext):
    """The name a pipe of this process is given under: /dev/stdin itself where the reader's choice
    does not hang on the name, else a link whose name has the format's extension."""
    if ext in ("cnf", "opb"):
        return "/dev/stdin"
    os.symlink("/dev/stdin", "in." + ext)
    return "in." + ext


def tvx(args, **kw):
    done = subprocess.run([TVX] + QUIET + args, capture_output=True, text=True, timeout=60, **kw)
    return done.stdout


def through_pipe(args, ext, text):
    return tvx(args + [option(ext) + pipe_name(ext)], input=text)


def through_process_substitution(args, ext, text):
    with open("whole." + ext, "w") as f:
        f.write(text)
    if ext in ("cnf", "opb"):
        script = f'exec "$0" "$@" {option(ext)}<(cat whole.{ext})'
    else:  # a link with the extension to the substitution's descriptor
        os.symlink("/dev/fd/3", "in." + ext)
        script = f'exec "$0" "$@" {option(ext)}in.{ext} 3< <(cat whole.{ext})'
    done = subprocess.run(["bash", "-c", script, TVX] + QUIET + args, capture_output=True, text=True, timeout=60)
    return done.stdout


def through_fifo(args, ext, text):
    with open("whole." + ext, "w") as f:
        f.write(text)
    os.mkfifo("q." + ext)
    writer = subprocess.Popen(["timeout", "30", "sh", "-c", f"cat whole.{ext} > q.{ext}"])
    try:
        return tvx(args + [option(ext) + "q." + ext])
    finally:
        writer.kill()
        writer.wait(30)


def through_socket(args, ext, text):
    ours, theirs = socket.socketpair()
    def send():
        ours.sendall(text.encode())
        ours.shutdown(socket.SHUT_WR)
    sender = threading.Thread(target=send, daemon=True)
    sender.start()
    try:
        return tvx(args + [option(ext) + pipe_name(ext)], stdin=theirs)
    finally:
        theirs.close()
        sender.join(30)
        ours.close()


SETTER = """
import sys
import dulmet.talvex as tx
params = dict(a[1:].split("=", 1) for a in sys.argv[2:])
m = tx.manager()
assert m.init(params)
(m.set_lp_file if sys.argv[1].rsplit(".", 1)[-1] in ("lp", "mps", "ztlp") else m.set_cnf_file)(sys.argv[1])
status = m.run()
sys.stdout.flush()
print("(00:00:00.000){NOTIC}|[appt] Application exit code = %d" % status)
"""


def through_python_setter(args, ext, text):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.join(BUILD, "python"), ROOT]))
    done = subprocess.run([sys.executable, "-c", SETTER, pipe_name(ext)] + QUIET + args, input=text,
                          capture_output=True, text=True, timeout=60, env=env)
    assert done.returncode == 0, done.stderr[-3000:]
    return done.stdout


KINDS = [("pipe", through_pipe), ("process substitution", through_process_substitution), ("fifo", through_fifo),
         ("socket", through_socket), ("python setter on /dev/stdin", through_python_setter)]

_file_answers = {}


def from_regular_file(args, ext, text):
    key = (tuple(args), ext, text)
    if key not in _file_answers:
        with open("file." + ext, "w") as f:
            f.write(text)
        _file_answers[key] = answers(tvx(args + [option(ext) + "file." + ext]))
        os.remove("file." + ext)
    return _file_answers[key]


@pytest.mark.parametrize("kind, through", KINDS, ids=[k[0] for k in KINDS])
@pytest.mark.parametrize("name, ext, text, engines, extra, check", FORMATS, ids=[format_id(f) for f in FORMATS])
def test_every_engine_of_a_run_solves_the_one_text_read(name, ext, text, engines, extra, check, kind, through):
    args = enable(*engines) + extra
    expected = from_regular_file(args, ext, text)
    check(expected, engines)
    got = answers(through(args, ext, text))
    assert got == expected


# ---- A later run, and waits that never end ------------------------------------------------------

LATER_RUN = """
import sys
import dulmet.talvex as tx
m = tx.manager()
assert m.init({"log_file_enable": "false", "c": "(no)", "vaza.algorithm_enable": "true",
               "dade.algorithm_enable": "true"})
m.set_cnf_file(sys.argv[1])
print("run", m.run(), flush=True)
if len(sys.argv) > 2:  # a FIFO: a new writer gives the second run its text
    import subprocess
    writer = subprocess.Popen(["timeout", "30", "sh", "-c", 'sleep 0.3; cat "$1" > "$2"', "sh", sys.argv[2],
                               sys.argv[1]])
print("run", m.run(), flush=True)
"""


@pytest.mark.parametrize("kind", ["pipe", "fifo"])
def test_a_later_run_on_a_pipe_already_read_is_refused(kind):
    """A pipe gives its text once: the manager's second run is refused, never the empty formula;
    a FIFO waits for a new writer, whose text the second run reads."""
    with open("whole.cnf", "w") as f:
        f.write(cnf_text(UNSAT))
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.join(BUILD, "python"), ROOT]))
    if kind == "pipe":
        done = subprocess.run([sys.executable, "-c", LATER_RUN, "/dev/stdin"], input=cnf_text(UNSAT),
                              capture_output=True, text=True, timeout=60, env=env)
        runs = [101]
    else:
        os.mkfifo("q.cnf")
        writer = subprocess.Popen(["timeout", "30", "sh", "-c", "cat whole.cnf > q.cnf"])
        done = subprocess.run([sys.executable, "-c", LATER_RUN, "q.cnf", "whole.cnf"], capture_output=True,
                              text=True, timeout=60, env=env)
        writer.wait(30)
        runs = [20]
    assert done.returncode == 0, done.stderr[-3000:]
    assert [l for l in done.stdout.splitlines() if l.startswith("run ")] == ["run 20"] + [f"run {r}" for r in runs]
    if kind == "pipe":
        assert "no text left on </dev/stdin>: a pipe gives its text once, and an earlier read took it" in done.stdout
        assert "File size = 0 bytes" not in done.stdout


# (limit, engine options, FIFO name, whether the limit counts from the reading): those that do first,
# since each run's time is taken when the runs before it in this list have ended.
LIMITS = [
    ("zavi.global_time_limit, wcnf", ["-zavi.algorithm_enable=true", "-zavi.global_time_limit=1"], "q.wcnf", True),
    ("zavi.global_time_limit, opb", ["-zavi.algorithm_enable=true", "-zavi.global_time_limit=1"] + OPB, "q.opb",
     True),
    ("vevo.time_limit", ["-vevo.algorithm_enable=true", "-vevo.time_limit=1"], "q.lp", True),
    ("dade.search_time_limit", ["-dade.algorithm_enable=true", "-dade.search_time_limit=1"], "q.cnf", False),
    ("vaza.search_time_limit", ["-vaza.algorithm_enable=true", "-vaza.search_time_limit=1"], "q.cnf", False),
    ("rure.search_time_limit", ["-rure.algorithm_enable=true", "-rure.search_time_limit=1"], "q.cnf", False),
    ("vevo.pmip_time_limit", ["-vevo.algorithm_enable=true", "-vevo.pmip_use=true", "-vevo.pmip_time_limit=1"],
     "q.lp", False),
]


@pytest.mark.parametrize("stalls", [False, True], ids=["no writer", "a writer that stalls mid-text"])
def test_each_engines_time_limit_against_an_input_that_never_comes(stalls, tmp_path):
    """Every engine's time limit of 1 s with a FIFO that gets no writer (or one that sends part of
    the text and holds it open), all at once: a limit that counts from the reading ends the wait at
    1 s, as a stop does (103, the line naming it) or, vevo's, as its time limit does (102, "The model
    file <q.lp> was not read whole within vevo.time_limit (1 s)"); the others wait on until SIGTERM,
    sent once each has waited on its FIFO for twice its limit (103, without the limit's line)."""
    runs = []
    for name, args, fifo, _ in LIMITS:
        folder = tmp_path / name.replace(" ", "_").replace(",", "")
        folder.mkdir()
        os.mkfifo(folder / fifo)
        holder = None
        if stalls:
            # A group of its own: its end ends the shell and its sleep with it.
            holder = subprocess.Popen(["timeout", "600", "sh", "-c", 'exec > "$1"; printf "p "; sleep 600', "sh",
                                       str(folder / fifo)], start_new_session=True)
        tvx_run = subprocess.Popen([TVX] + QUIET + args + [option(fifo.split(".")[1]) + fifo],
                                   cwd=folder, stdout=subprocess.PIPE, text=True)
        runs.append((tvx_run, holder, str(folder / fifo)))
    for (name, args, fifo, from_reading), (tvx_run, holder, path) in zip(LIMITS, runs):
        if not from_reading:
            wait_for_event(lambda: tvx_run.poll() is not None or (catches(tvx_run.pid, signal.SIGTERM) and
                                                                  descriptors_naming(path, tvx_run.pid)),
                           "%s waiting on its FIFO" % name)
            time.sleep(2)  # twice the limit, which must not end this wait
            tvx_run.send_signal(signal.SIGTERM)
        try:
            out, _ = tvx_run.communicate(timeout=HANG_GUARD)
        finally:
            if tvx_run.poll() is None:
                tvx_run.kill()
                tvx_run.wait()
            if holder is not None:
                os.killpg(holder.pid, signal.SIGKILL)
                holder.wait(HANG_GUARD)
        limit = name.split(",")[0]
        code = 102 if limit == "vevo.time_limit" else 103
        assert "Application exit code = %d" % code in out, (name, out[-3000:])
        assert tvx_run.returncode == code, (name, out[-3000:])
        if from_reading:
            line = (f"The model file <{fifo}> was not read whole within {limit} (1 s): the run ends at its time limit."
                    if code == 102 else f"no more text on <{fifo}> within {limit} (1 s), after 2 bytes" if stalls
                    else f"no writer on <{fifo}> within {limit} (1 s)")
            assert line in out, (name, out[-3000:])
        else:
            assert "SIGTERM (15) received" in out and f"within {limit}" not in out, (name, out[-3000:])


HEADERLESS_WCNF = "h 1 2 0\n3 -1 0\n2 -2 0\n"
NAMING = ("A WCNF text without a header (\"h\" lines) is known by the extension .wcnf of its name: give such a pipe "
          "through a FIFO or a link named so (mkfifo q.wcnf, or ln -s /dev/stdin q.wcnf).")
# (road, engine options, option, text, the refusal, the line that says how to name the input)
UNNAMED = [
    ("lp, system reader", enable("vevo"), "-lp=", LP_TEXT, "Such LP parser for extension <> was not created.",
     "An LP input is read by the extension of its name: .mtx, .mps, .mpsc, .lp or .ztlp; give a pipe or a file "
     "without one through a FIFO or a link whose name has one (mkfifo q.lp, or ln -s /dev/stdin q.lp)."),
    ("lp, KELD", enable("keld"), "-lp=", LP_TEXT, "Such LP parser for extension <> was not created.",
     "An LP input is read by the extension of its name: .mtx, .mps, .mpsc, .lp or .ztlp"),
    ("lp, HiGHS's reader", enable("vevo") + HIGHS, "-lp=", LP_TEXT, "Model file /dev/stdin not supported",
     "HiGHS's reader takes a model file by the extension of its name: .lp, .mps or .ems; give a pipe or a file "
     "without one through a FIFO or a link whose name has one (mkfifo q.lp, or ln -s /dev/stdin q.lp)."),
    ("header-less wcnf, framework reader", enable("zavi"), "-cnf=", HEADERLESS_WCNF,
     "header <p cnf> or <p wcnf> not found!", NAMING),
    ("header-less wcnf, ZAVI's own reader", enable("zavi") + ["-zavi.univ_wcnf_parser_use=false"], "-cnf=",
     HEADERLESS_WCNF, "header <p cnf> or <p wcnf> not found (line 1).", NAMING),
]


@pytest.mark.parametrize("road, args, opt, text, refusal, naming", UNNAMED, ids=[u[0] for u in UNNAMED])
def test_an_input_named_without_its_extension_is_told_how_to_name_it(road, args, opt, text, refusal, naming):
    """A pipe named /dev/stdin has no extension: where the reader hangs on one the refusal says how
    to name the input, and the name it advises (a link with the extension) is read as a file is."""
    out = tvx(args + [opt + "/dev/stdin"], input=text)
    assert "Application exit code = 101" in out, out[-3000:]
    assert refusal in out and naming in out, out[-3000:]
    ext = "wcnf" if opt == "-cnf=" else "lp"
    os.symlink("/dev/stdin", "in." + ext)
    with open("file." + ext, "w") as f:
        f.write(text)
    assert answers(tvx(args + [opt + "in." + ext], input=text)) == answers(tvx(args + [opt + "file." + ext]))
