"""The manager's inputs and answers across runs: the input given last is the one solved (files read
again at every run), a refused input leaves no earlier answer, stop()/init() sequences give a manager
that answers in full, the SAT engines' witness records carry the run's status, and log lines reach
the log file by stop(). Every answer is checked against brute force."""
import gc
import glob
import itertools
import os

import pytest

import dulmet.talvex as tx
from hb_encoder.linear_parser import LinearModel
from sat_check import brute_force_sat, fill, named_interpreter, satisfies

# CNF: a and c are satisfiable with disjoint models (no model of a satisfies c), b is unsatisfiable.
CNF = {
    "a": (3, [[1, 2], [-1, 3], [-2, -3]]),
    "b": (2, [[1, 2], [-1, 2], [1, -2], [-1, -2]]),
    "c": (3, [[-1], [-2], [3]]),
}
# WCNF: (variables, hard clauses, [(weight, soft clause)]); c has contradicting hard clauses.
WCNF = {
    "a": (3, [[1, 2], [2, 3]], [(4, [-1]), (3, [-2]), (2, [-3])]),
    "b": (3, [[1], [2, 3]], [(1, [-1]), (5, [-2]), (5, [-3])]),
    "c": (1, [[1], [-1]], [(1, [-1])]),
}
# Integer programs: maximise cost . x subject to rows (coefficients, upper side), 0 <= x <= 6.
LP = {
    "a": ([3, 2], [([1, 1], 4), ([1, 3], 6)]),
    "b": ([1, 2], [([2, 1], 5), ([0, 1], 2)]),
    "c": ([1, 1], [([1, 1], 2), ([-1, -1], -3)]),
}
UPPER = 6


def sat_expected(problem):
    n, clauses = problem
    return 10 if brute_force_sat(clauses, n) else 20


def maxsat_optimum(problem):
    n, hard, soft = problem
    best = None
    for bits in itertools.product((False, True), repeat=n):
        model = [(i + 1) if bits[i] else -(i + 1) for i in range(n)]
        if satisfies(hard, model):
            cost = sum(w for w, c in soft if not satisfies([c], model))
            best = cost if best is None else min(best, cost)
    return best


def lp_optimum(problem):
    cost, rows = problem
    best = None
    for x in itertools.product(range(UPPER + 1), repeat=len(cost)):
        if all(sum(a * v for a, v in zip(r, x)) <= rhs for r, rhs in rows):
            value = sum(c * v for c, v in zip(cost, x))
            best = value if best is None else max(best, value)
    return best


def write_cnf(path, problem):
    n, clauses = problem
    with open(path, "w") as f:
        f.write("p cnf %d %d\n" % (n, len(clauses)) + "".join(" ".join(map(str, c)) + " 0\n" for c in clauses))


def write_wcnf(path, problem):
    n, hard, soft = problem
    top = sum(w for w, _ in soft) + 1
    with open(path, "w") as f:
        f.write("p wcnf %d %d %d\n" % (n, len(hard) + len(soft), top))
        f.writelines("%d %s 0\n" % (top, " ".join(map(str, c))) for c in hard)
        f.writelines("%d %s 0\n" % (w, " ".join(map(str, c))) for w, c in soft)


def write_lp(path, problem):
    cost, rows = problem
    names = ["x%d" % k for k in range(len(cost))]

    def terms(coefficients):
        return " + ".join("%d %s" % (a, v) for a, v in zip(coefficients, names) if a != 0)

    with open(path, "w") as f:
        f.write("Maximize\n obj: %s\nSubject To\n" % terms(cost))
        f.writelines(" r%d: %s <= %d\n" % (k, terms(r), rhs) for k, (r, rhs) in enumerate(rows))
        f.write("Bounds\n" + "".join(" %s <= %d\n" % (v, UPPER) for v in names))
        f.write("General\n %s\nEnd\n" % " ".join(names))


def cnf_storage(problem):
    return fill(tx.cnf_storage(), problem[1])


def wcnf_storage(problem):
    _, hard, soft = problem
    s = tx.wcnf_storage()
    for c in hard:
        s.add_hard_clause(tx.int_vector(c))
    for w, c in soft:
        s.add_soft_clause(tx.int_vector(c), w)
    return s


def linear_model(m, problem, keep):
    cost, rows = problem
    lm = LinearModel(m, "model")
    x = lm.create_variable("x", tx.var_type.integer, [len(cost)], 0, UPPER)
    for r, rhs in rows:
        lm.add_constraint(sum(a * x[k] for k, a in enumerate(r)) <= rhs)
    lm.add_target(sum(c * x[k] for k, c in enumerate(cost)))
    lm.set_maximization(True)
    lm.apply_storage()
    keep.append(lm)


def check_sat(m, engine, problem, status):
    record = m.get_witness_data(getattr(tx.algorithm_type, engine))
    assert record is not None, "a SAT engine gives a witness record after every run"
    assert int(record.get_res_status()) == status, "the record carries the run's status"
    witness = list(record.get_witness())
    if status == 10:
        assert len(witness) == problem[0] and satisfies(problem[1], witness), witness
    else:
        assert witness == [], "no model, no literals"


def check_maxsat(m, problem, status):
    record = m.get_witness_data(tx.algorithm_type.zavi)
    assert record is not None, "ZAVI gives a witness record after every run, as the SAT engines do"
    assert int(record.get_res_status()) == status, "the record carries the run's status"
    if status == 101:
        assert list(record.get_witness()) == [], "no answer of an earlier model"
    if status != 30:
        return
    n, hard, soft = problem
    witness = list(record.get_witness())
    assert len(witness) == n and satisfies(hard, witness), witness
    assert record.get_optimum_value() == maxsat_optimum(problem)
    assert record.get_optimum_value() == sum(w for w, c in soft if not satisfies([c], witness))


def check_lp(m, problem, status):
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    if status == 101:
        assert solution is None, "a refused run gives no LP answer"
        return
    if status != 30:
        return
    cost, rows = problem
    x = list(solution.get_full_x())
    assert len(x) == len(cost) and all(abs(v - round(v)) < 1e-6 for v in x), x
    assert all(sum(a * v for a, v in zip(r, x)) <= rhs + 1e-6 for r, rhs in rows)
    assert abs(solution.get_objective_value() - lp_optimum(problem)) < 1e-6
    assert abs(sum(c * v for c, v in zip(cost, x)) - lp_optimum(problem)) < 1e-6


ENGINES = {
    # tag: (parameters, problems, file writer, extension, storage maker, expected status, checker)
    "vaza": ({"vaza.algorithm_enable": "true"}, CNF, write_cnf, "cnf", cnf_storage, sat_expected, check_sat),
    "dade": ({"dade.algorithm_enable": "true"}, CNF, write_cnf, "cnf", cnf_storage, sat_expected, check_sat),
    "rure": ({"rure.algorithm_enable": "true"}, CNF, write_cnf, "cnf", cnf_storage, sat_expected, check_sat),
    "zavi": ({"zavi.algorithm_enable": "true", "zavi.use_c_solver": "false"}, WCNF, write_wcnf, "wcnf",
             wcnf_storage, lambda p: 20 if maxsat_optimum(p) is None else 30, None),
    "vevo": ({"vevo.algorithm_enable": "true", "witness_interpreter_use": "true"}, LP, write_lp, "lp", None,
             lambda p: 20 if lp_optimum(p) is None else 30, None),
}

# Steps: ("file", path stem, problem), ("storage", problem), ("missing",), ("bad",) (a file that is
# no model of its kind), and ("cycle", step):
# stop(); init(); stop(); init(), then the step's input given again. A run follows every step.
SEQUENCES = {
    "a_file_then_another_file": [("file", "one", "a"), ("file", "two", "b")],
    "a_file_rewritten_is_read_again": [("file", "one", "a"), ("file", "one", "c")],
    "a_file_after_a_storage": [("storage", "a"), ("file", "one", "b")],
    "a_storage_after_a_file": [("file", "one", "b"), ("storage", "a")],
    "a_missing_file_after_a_file": [("file", "one", "a"), ("missing",), ("file", "one", "c")],
    "a_refused_file_first": [("bad",), ("file", "one", "a")],
    "a_missing_file_after_a_storage": [("storage", "a"), ("missing",)],
    "a_storage_after_a_storage": [("storage", "a"), ("storage", "c")],
    "stop_init_stop_init_then_run": [("file", "one", "b"), ("cycle", ("file", "one", "a")),
                                     ("cycle", ("storage", "c"))],
}


@pytest.mark.parametrize("sequence", sorted(SEQUENCES))
@pytest.mark.parametrize("engine", sorted(ENGINES))
def test_a_run_solves_the_input_given_last(engine, sequence):
    params, problems, write, extension, storage, expected, _ = ENGINES[engine]
    params = dict(params, log_console_enable="false", log_file_enable="false")
    gc.collect()
    m = tx.manager()
    keep = []
    kind = "lp" if engine == "vevo" else "cnf"

    def give(step):
        if step[0] == "file":
            path = "%s.%s" % (step[1], extension)
            write(path, problems[step[2]])
            getattr(m, "set_%s_file" % kind)(path)
            return problems[step[2]]
        if step[0] in ("missing", "bad"):
            path = ("no-such." if step[0] == "missing" else "bad.") + extension
            if step[0] == "bad":
                with open(path, "w") as f:
                    f.write("this is no model\n")
            getattr(m, "set_%s_file" % kind)(path)
            return None
        if engine == "vevo":
            linear_model(m, problems[step[1]], keep)
        else:
            m.set_input_cnf_storage(storage(problems[step[1]]))
        return problems[step[1]]

    try:
        assert m.init(params)
        for number, step in enumerate(SEQUENCES[sequence]):
            if step[0] == "cycle":
                m.stop()
                assert m.init(params)
                m.stop()
                assert m.init(params)
                step = step[1]
            problem = give(step)
            status = m.run()
            want = 101 if problem is None else expected(problem)
            assert status == want, "step %d %s: %d, %d expected" % (number, step, status, want)
            if engine in ("vaza", "dade", "rure"):
                check_sat(m, engine, problem, status)
            elif engine == "zavi":
                check_maxsat(m, problem, status)
            else:
                check_lp(m, problem, status)
                # A LinearModel answers only for the run that solved it, and only with a solution.
                for lm in keep:
                    if lm is keep[-1] and step[0] == "storage" and status == 30:
                        assert lm.get_objective_value() == lp_optimum(problem)
                        assert lm.get_result("x").tolist() == list(m.get_lp_solution(tx.algorithm_type.vevo).get_full_x())
                    else:
                        assert lm.get_result("x") is None, "step %d: an answer of an earlier run" % number
                        assert lm.get_objective_value() is None, "step %d: an answer of an earlier run" % number
    finally:
        m.stop()
        del m, keep
        gc.collect()


def log_lines(folder):
    text = ""
    for path in sorted(glob.glob(os.path.join(folder, "**", "*.log"), recursive=True)):
        with open(path) as f:
            text += f.read()
    return text


def test_stop_writes_every_line_of_its_init_to_the_log_file(tmp_path):
    params = {"log_console_enable": "false", "log_file_folder": str(tmp_path / "logs")}
    gc.collect()
    m = tx.manager()
    try:
        for round_number in range(3):
            assert m.init(params)
            tx.logl("warning of round %d" % round_number, tx.log_level_type.warning)
            m.stop()
            assert "warning of round %d" % round_number in log_lines(str(tmp_path / "logs")), round_number
    finally:
        m.stop()
        del m
        gc.collect()


def sat_interpreter_road(m):
    wi = named_interpreter(m, "x", 3)
    m.set_input_cnf_storage(cnf_storage(CNF["c"]))
    first = m.run(), list(wi.get_sat_var_values("x").get_data())
    m.set_input_cnf_storage(fill(tx.cnf_storage(), [[1], [-1]]))
    return first, (m.run(), wi.get_sat_var_values("x"))


def lp_interpreter_road(m):
    keep = []
    linear_model(m, LP["a"], keep)
    lm = keep[0]
    first = m.run(), lm.get_result("x").tolist()
    x = lm._variables["x"]
    lm.add_constraint(x[0] + x[1] >= 2 * UPPER + 1)  # beyond the bounds: infeasible
    lm.apply_storage()
    return first, (m.run(), lm.get_result("x"))


@pytest.mark.parametrize("engine,road,first", [("dade", sat_interpreter_road, (10, [0, 0, 1])),
                                               ("vevo", lp_interpreter_road, (30, [4.0, 0.0]))])
def test_the_interpreter_gives_no_values_of_an_earlier_run(engine, road, first):
    gc.collect()
    m = tx.manager()
    try:
        assert m.init({"%s.algorithm_enable" % engine: "true", "witness_interpreter_use": "true",
                       "log_console_enable": "false", "log_file_enable": "false"})
        assert road(m) == (first, (20, None))
    finally:
        m.stop()
        del m
        gc.collect()
