"""The readers of every model format and of the configuration file, as roads a test takes to read a
text: each road reads a file and gives its answer (None when it refuses the file), its log and the
log's bytes."""
import os
import re
import subprocess

import dulmet.talvex as tx
from dulmet.talvex import vevo

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
QUIET = ["-c=(no)", "-log_file_enable=false"]


def tvx_road(*args):
    def run(path):
        option = "-lp=" if path.rsplit(".", 1)[1] in ("lp", "mps", "ztlp") else "-cnf="
        done = subprocess.run([TVX] + QUIET + [option + path] + list(args), capture_output=True, timeout=60)
        out = done.stdout.decode("utf-8", "surrogateescape")
        # OPB's objective as the file writes it, else the LP objective or the last MaxSAT bound.
        value = re.findall(r"OPB objective value = (\S+)", out) or re.findall(
            r"(?:model objective value|bound) = (\S+)", out)
        # An answer's value stands with an optimum (30) only.
        return (None if done.returncode == 101 else (done.returncode, value[-1:] if done.returncode == 30 else [])), out, \
            done.stdout
    return run


def pbparser_road(path, capfd):
    parser = tx.pbct.PBParser()
    try:
        read = parser.parse_file(path)
        answer = (len(read), [str(w) for w in parser.get_obj_constraint().get_weighted_literals()])
    except ValueError as e:
        answer = None
        print("ValueError:", e)
    raw = capfd.readouterr().out.encode("utf-8", "surrogateescape")
    return answer, raw.decode("utf-8", "surrogateescape"), raw


def read_model_road(path, capfd):
    m = tx.manager()  # HiGHS's log lines reach the console through the manager's log
    assert m.init({"log_file_enable": "false"})
    h = vevo.LinearSolver()
    answer = None
    if h.readModel(path) == vevo.VevoStatus.kOk and h.run() == vevo.VevoStatus.kOk:
        answer = round(h.getInfo().objective_function_value, 9)
    m.stop()
    del h, m
    raw = capfd.readouterr().out.encode("utf-8", "surrogateescape")
    return answer, raw.decode("utf-8", "surrogateescape"), raw


def config_road(path):
    done = subprocess.run([TVX, "-c=" + path, "-log_file_enable=false", "-show_parameters=true"], capture_output=True,
                          timeout=60)
    out = done.stdout.decode("utf-8", "surrogateescape")
    values = tuple(re.search(r"\] %s +=[ \t]+(\S*)" % re.escape(name), out).group(1)
                   for name in ("zavi.global_time_limit", "dade.verbose_level", "log_file_folder"))
    return values, out, done.stdout


LP_ROADS = [("system reader", tvx_road("-vevo.algorithm_enable=true")),
            ("HiGHS's reader", tvx_road("-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false")),
            ("KELD", tvx_road("-keld.algorithm_enable=true")),
            ("LinearSolver.readModel", read_model_road)]
ROADS = {
    "cnf": [("framework reader", tvx_road("-dade.algorithm_enable=true")),
            ("DADE's reader", tvx_road("-dade.algorithm_enable=true", "-dade.univ_cnf_parser_use=false")),
            ("VAZA's reader", tvx_road("-vaza.algorithm_enable=true", "-vaza.univ_cnf_parser_use=false")),
            ("RURE's reader", tvx_road("-rure.algorithm_enable=true", "-rure.univ_cnf_parser_use=false"))],
    "wcnf": [("framework reader", tvx_road("-zavi.algorithm_enable=true")),
             ("ZAVI's reader", tvx_road("-zavi.algorithm_enable=true", "-zavi.univ_wcnf_parser_use=false"))],
    "opb": [("ZAVI's reader", tvx_road("-zavi.algorithm_enable=true", "-zavi.wbo_formula_type=1")),
            ("PBParser", pbparser_road)],
    "lp": LP_ROADS,
    "mps": LP_ROADS,
    "ztlp": [("system reader", tvx_road("-vevo.algorithm_enable=true"))],
    "cfg": [("configuration reader", config_road)],
}


def reader(run, capfd):
    """The road as a call on a path alone."""
    return (lambda p: run(p, capfd)) if run in (pbparser_road, read_model_road) else run


def write(name, text):
    with open(name, "wb") as f:
        f.write(text.encode("utf-8", "surrogateescape"))
    return name


def assert_no_raw_byte(raw, road):
    """Every line is printable ASCII: no byte outside it but the tab (the log escapes the others)."""
    for line in raw.split(b"\n"):
        assert not re.search(rb"[^\t\x20-\x7e]", line), (road, repr(line))
