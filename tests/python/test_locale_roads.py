"""Every road that reads or writes a number, or compares a keyword, answers under a host's locale as
under the C locale. A child process sets a comma locale (German) or a Turkish one with
locale.setlocale before or after the import, runs a table of roads (model files of every format on
every reader, readModel/writeModel, a configuration file, init, set_params, JSON, save_config_file
with every double default, the WCNF writer, solution files and log lines) and prints what each road
gave; each must equal what the C locale gives, and the caller's locale must be left as it was. The
locales are made with localedef into the test's own folder (LOCPATH), so no root is needed."""
import json
import os
import shutil
import subprocess
import sys

import pytest

CHILD = r'''
import glob
import json
import locale
import os
import re
import sys

category, name, when = sys.argv[1], sys.argv[2], sys.argv[3]


def set_locale():
    if category != "C":
        locale.setlocale(getattr(locale, category), name)


if when == "before":
    set_locale()
import dulmet.talvex as tx
from dulmet.talvex import pbct, vevo
if when == "after":
    set_locale()
caller = locale.setlocale(locale.LC_ALL)

FILES = {
    # max 2.5x + 1.5y, x + y <= 4.5, x + 3y <= 6, x <= 3, y >= .5: optimum 9 at (3, 1)
    "m.mps": "NAME m\nOBJSENSE\n    MAX\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x obj 2.5 c1 1\n x c2 1\n"
             " y obj 1.5 c1 1\n y c2 3\nRHS\n rhs c1 4.5 c2 6\nBOUNDS\n UP bnd x 3\n LO bnd y .5\nENDATA\n",
    "m.lp": "Maximize\n obj: 2.5 x + 1.5 y\nSubject To\n c1: x + y <= 4.5\n c2: x + 3 y <= 6\nBounds\n"
            " x <= 3\n .5 <= y\nEnd\n",
    "m.ztlp": "p name=m\np rows=2  columns=2  cells=4  objectives=2  lhs=0  rhs=2  bounds=2  SENSE=MAX \n"
              "t 0 2.5\nt 1 1.5\n"
              "r 0 [-inf L 4.5] \t\"c1\"\nr 1 [-inf L 6] \t\"c2\"\nc 0 [0 3] \t\"x\"\nc 1 [0.5 +inf] \t\"y\"\n"
              "a 0 0 1\na 0 1 1\na 1 0 1\na 1 1 3\n",
    # The same minimised, in fixed format with a blank in a name: HiGHS's fixed-format reader.
    "f.mps": "NAME          FIXED\nROWS\n N  obj\n L  c1\n L  c2\nCOLUMNS\n"
             "    x 1       obj       -2.5           c1        1\n    x 1       c2        1\n"
             "    y         obj       -1.5           c1        1\n    y         c2        3\n"
             "RHS\n    rhs       c1        4.5            c2        6\n"
             "BOUNDS\n UP bnd       x 1       3\n LO bnd       y         .5\nENDATA\n",
    # Keywords in capitals and lower case: integer markers, bound types, infinities, senses, sections.
    "k.mps": "NAME k\nOBJSENSE\n    MAXIMIZE\nROWS\n N obj\n L c1\nCOLUMNS\n    marker 'marker' 'intorg'\n"
             " x obj 1 c1 2\n    marker 'marker' 'intend'\n y obj 1 c1 1\nRHS\n rhs c1 3.5\nBOUNDS\n"
             " ui bnd x 10\n up bnd y 0.75\nENDATA\n",
    "k.lp": "MAXIMIZE\n obj: x + 2 y + 3 b + s\nSUBJECT TO\n c1: x + y + b + s <= 10.5\nBOUNDS\n"
            " 0 <= x <= 2.5\n y <= INFINITY\n s <= 4.5\n -INF <= t <= 1\n -Infinity <= u <= 2\nBINARIES\n b\n"
            "INTEGERS\n y\n"
            "SEMI-CONTINUOUS\n s\nEND\n",
    "w.wcnf": "p wcnf 3 5 20\n20 1 2 0\n20 -1 -2 0\n2.5 -1 0\n1.25 -2 0\n0.5 3 0\n",
    "z.wcnf": "p wcnf 3 5 20\n20 1 2 0\n20 -1 -2 0\n5 -1 0\n3 -2 0\n1 3 0\n",
    "o.opb": "* #variable= 3 #constraint= 2\nmin: +3 x1 +2 ~x2 -4 x3 ;\n+1 x1 +1 x2 >= 1 ;\n-1 x2 +1 x3 >= 0 ;\n",
    "in.cfg": "dade.var_decay = 0.85\nzavi.global_time_limit = \"30.5\"\n",
}
for file_name, text in FILES.items():
    with open(file_name, "w", encoding="ascii") as f:
        f.write(text)


def text_of(path):
    with open(path, encoding="latin-1") as f:
        return f.read()


out = {}
m = tx.manager()
m.init({"c": "in.cfg", "log_console_enable": "false", "log_file_folder": "logs", "dade.max_var_decay": "0.975"})
m.set_params({"dade.clause_decay": "0.625"})
out["json"] = m.set_params_from_json('{"dade.garbage_frac": 0.375, "dade.simp_garbage_frac": "0.25"}')
run = 0
for model in ("m.mps", "m.lp", "m.ztlp", "f.mps", "k.mps", "k.lp"):
    for zt_reader in ("true", "false"):
        if model.endswith(".ztlp") and zt_reader == "false":
            continue
        run += 1
        folder = "sol%d" % run
        m.set_params({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": zt_reader,
                      "vevo.write_solution_file": folder + "/sol.txt"})
        m.set_lp_file(model)
        status = m.run()
        solution = [text_of(p) for p in sorted(glob.glob(folder + "/*"))]
        out["%s %s" % (model, zt_reader)] = [status, solution]
m.set_params({"vevo.algorithm_enable": "false", "zavi.algorithm_enable": "true",
              "zavi.witness_in_result_file": "true"})
for model, universal in (("w.wcnf", "true"), ("z.wcnf", "true"), ("z.wcnf", "false")):
    m.set_params({"zavi.univ_wcnf_parser_use": universal, "zavi.wbo_formula_type": "0"})
    m.set_cnf_file(model)
    out["%s %s" % (model, universal)] = [m.run(), text_of("zavi_result.w")]
m.set_params({"zavi.wbo_formula_type": "1"})
m.set_cnf_file("o.opb")
out["o.opb zavi"] = [m.run(), text_of("zavi_result.w")]
constraints = pbct.PBParser().parse_file("o.opb")
out["o.opb pbct"] = [str(c) for c in constraints]

h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
for model in ("m.mps", "m.lp", "f.mps", "k.mps", "k.lp"):
    status = h.readModel(model)
    h.run()
    written = []
    for target in ("w.lp", "w.mps"):
        h.writeModel(target)
        written.append(text_of(target))
    h.writeSolution("hsol.txt", 1)
    out["readModel " + model] = [str(status), h.getObjectiveValue(), written, text_of("hsol.txt")]

w = tx.wcnf_storage()
w.add_hard_clause([1, 2])
w.add_soft_clause([-1], 2.5)
w.add_soft_clause([-2], 0.125)
w.save_to_file("written", tx.input_sat_format.wcnf, tx.var_mapping())
out["wcnf writer"] = [text_of(p) for p in sorted(glob.glob("written*"))]

m.save_config_file("saved.cfg", False)
out["save_config_file"] = text_of("saved.cfg")
m.stop()
lines = []
for path in sorted(glob.glob("logs/*.log")):
    for line in text_of(path).splitlines():
        found = re.search(r"\|\[\w+\] (.*(objective value|result|weight|scaled).*)", line)
        if found:
            # Durations differ from run to run; limits and every other number stand.
            lines.append(re.sub(r"(time|duration) = [\d.,]+ \((ms|mks|sec)\)", r"\1", found.group(1)))
out["log lines"] = lines
out["caller's locale"] = [caller, locale.setlocale(locale.LC_ALL)]
print(json.dumps(out))
'''

# (LC_* category, locale name, set before or after the import)
MODES = [
    ("LC_ALL", "de_DE.UTF-8", "before"),
    ("LC_ALL", "de_DE.UTF-8", "after"),
    ("LC_NUMERIC", "de_DE.UTF-8", "before"),
    ("LC_CTYPE", "tr_TR.UTF-8", "before"),
    ("LC_ALL", "tr_TR.ISO-8859-9", "after"),
]
LOCALES = [("de_DE", "UTF-8", "de_DE.UTF-8"), ("tr_TR", "UTF-8", "tr_TR.UTF-8"),
           ("tr_TR", "ISO-8859-9", "tr_TR.ISO-8859-9")]


@pytest.fixture(scope="module")
def locale_dir(tmp_path_factory):
    if shutil.which("localedef") is None:
        pytest.skip("localedef is not installed (Debian's libc-bin and locales packages), so no locale can be made")
    folder = tmp_path_factory.mktemp("locales")
    for source, charmap, name in LOCALES:
        made = subprocess.run(["localedef", "-i", source, "-f", charmap, str(folder / name)],
                              capture_output=True, text=True, timeout=120)
        if not (folder / name).is_dir():
            pytest.skip("localedef cannot make %s here (is Debian's locales package installed?): %s"
                        % (name, (made.stderr or made.stdout).strip()[:200]))
    return folder


def run_child(tmp_path, locale_dir, category, name, when):
    work = tmp_path / ("%s_%s_%s" % (category, name, when))
    work.mkdir()
    (work / "child.py").write_text(CHILD)
    env = dict(os.environ, LOCPATH=str(locale_dir))
    for key in ("LANG", "LANGUAGE") + tuple(k for k in os.environ if k.startswith("LC_")):
        env.pop(key, None)
    done = subprocess.run([sys.executable, "child.py", category, name, when], cwd=work, env=env,
                          capture_output=True, text=True, timeout=240)
    assert done.returncode == 0, done.stderr[-3000:]
    return json.loads(done.stdout.strip().splitlines()[-1])


def test_every_road_answers_under_a_host_locale_as_under_c(tmp_path, locale_dir):
    plain = run_child(tmp_path, locale_dir, "C", "C", "before")
    # The C run itself answers as the models say: the optimum 9 on every LP road, the roads alike; the
    # keywords of k.mps make x an integer (1.75 at x = 1, y = .75), those of k.lp give 21.5.
    for model in ("m.mps true", "m.mps false", "m.lp true", "m.lp false", "m.ztlp true", "k.mps true",
                  "k.lp true", "k.lp false"):
        assert plain[model][0] == 30, (model, plain[model])
    assert "Objective 9\n" in plain["m.mps true"][1][0] and plain["m.mps true"][1] == plain["m.lp false"][1]
    assert plain["m.ztlp true"][1] == plain["m.mps true"][1]
    assert "Objective -9\n" in plain["f.mps false"][1][0] and plain["readModel f.mps"][1] == -9
    assert plain["readModel m.mps"][1] == 9 and plain["readModel m.lp"][1] == 9
    assert "Objective 1.75\n" in plain["k.mps true"][1][0] and "Objective 21.5\n" in plain["k.lp true"][1][0]
    assert plain["k.lp true"][1] == plain["k.lp false"][1] and plain["readModel k.lp"][1] == 21.5
    assert plain["json"] is True
    for text in ("dade.var_decay = 0.850000", "dade.max_var_decay = 0.975000", "dade.clause_decay = 0.625000",
                 "dade.garbage_frac = 0.375000", "dade.simp_garbage_frac = 0.250000",
                 "zavi.global_time_limit = 30.500000"):
        assert text in plain["save_config_file"], text
    for category, name, when in MODES:
        got = run_child(tmp_path, locale_dir, category, name, when)
        caller = got.pop("caller's locale")
        assert caller[0] == caller[1] and caller[0] != "C", (category, name, when, caller)
        expected = dict(plain)
        expected.pop("caller's locale")
        differing = sorted(road for road in expected if got.get(road) != expected[road])
        assert not differing, "%s=%s set %s the import: %s differ from the C locale's answers:\n%s" % (
            category, name, when, differing,
            "\n".join("%s:\n  C:      %r\n  locale: %r" % (r, expected[r], got.get(r)) for r in differing))
