"""The formula_encoder class through the manager: variables, mapping, storage and refusals."""
import gc
import itertools
import json
import re
import subprocess
import sys
import textwrap

import pytest

import dulmet.talvex as tx
from hb_encoder import Model
from child_check import child_env, run_python
from hb_check import hard_clauses
from pb_check import satisfiable
from sat_check import new_manager
from test_zavi import zavi  # noqa: F401 (fixture)


@pytest.fixture
def encoder():
    m = new_manager({"log_console_enable": "true"})
    enc = m.create_formula_encoder("model")
    assert enc is not None
    yield enc
    del enc
    m.stop()
    del m
    gc.collect()


def test_variables_number_from_one_in_both_dimension_forms(encoder):
    assert encoder.get_business_vars_count() == 1
    assert encoder.get_cnf_storage() is None
    encoder.create_variables("x", [2, 3])
    encoder.create_variables("y", tx.int_vector([4]))
    mapping = encoder.get_var_mapping()
    assert isinstance(mapping, tx.var_mapping)
    names = sorted(mapping.get_var_map().items(), key=lambda item: item[1])
    assert names == [("dummy_var[0]", 0), ("x[0,0]", 1), ("x[0,1]", 2), ("x[0,2]", 3), ("x[1,0]", 4),
                     ("x[1,1]", 5), ("x[1,2]", 6), ("y[0]", 7), ("y[1]", 8), ("y[2]", 9), ("y[3]", 10)]
    assert encoder.get_business_vars_count() == 11
    assert encoder.get_var_mapping() is mapping


def test_empty_run_gives_a_shared_weighted_storage(encoder):
    encoder.create_variables("x", [2])
    encoder.set_another_witness(tx.int_vector([1, -2, 5]))
    assert encoder.generate_cnf() is True
    storage = encoder.get_cnf_storage()
    assert isinstance(storage, tx.wcnf_storage)
    assert encoder.get_cnf_storage() is storage
    assert list(storage.get_input_lits()) == [1, 0, -2, 0]
    encoder.reset()
    assert encoder.get_cnf_storage() is storage and list(storage.get_input_lits()) == []


def test_bad_arguments_raise_type_errors(encoder):
    for call in (lambda: encoder.create_variables("x", "ab"), lambda: encoder.add_constraint(1, "Foralls: {}"),
                 lambda: encoder.add_soft_constraint("x", "Foralls: {}", 1.5, False),
                 lambda: encoder.set_witness([1, 2])):
        with pytest.raises(TypeError):
            call()


def test_refused_variable_is_reported_and_not_added(encoder, capfd):
    capfd.readouterr()
    encoder.create_variables("bx", [2])
    encoder.create_variables("v", [0])
    out = capfd.readouterr().out
    assert "Variable <bx> refused" in out and "Variable <v> refused: dimension 0 is 0" in out
    assert encoder.get_business_vars_count() == 1


@pytest.mark.parametrize("dims,text", [
    ([-1], "Variable <x> of shape [-1] is refused: dimension 0 is -1."),
    ([3, -3], "Variable <x> of shape [3, -3] is refused: dimension 1 is -3."),
    ([0, -2], "Variable <x> of shape [0, -2] is refused: dimension 1 is -2."),
    ([10 ** 6, 10 ** 6], "Variable <x> of shape [1000000, 1000000] is refused: its elements would be numbered "
                         "beyond 2147483647."),
    # 2^31 elements after dummy_var: the last would be number 2^31.
    ([65536, 32768], "Variable <x> of shape [65536, 32768] is refused: its elements would be numbered beyond "
                     "2147483647."),
    ([2 ** 31 - 1] + [2 ** 31 - 1] * 8, "Variable <x> of shape [" + ", ".join(["2147483647"] * 9) + "] is "
                                        "refused: its elements would be numbered beyond 2147483647."),
])
def test_shapes_that_cannot_be_numbered_raise_value_error(encoder, dims, text):
    for given in (dims, tx.int_vector(dims)):
        with pytest.raises(ValueError) as caught:
            encoder.create_variables("x", given)
        assert str(caught.value) == text
        assert encoder.get_business_vars_count() == 1
    encoder.create_variables("x", [2])
    assert encoder.get_business_vars_count() == 3


def test_constraint_file_without_log_file_gives_no_encoder(capfd, tmp_path):
    (tmp_path / "blocker").write_text("a file where the log folder would go")
    m = new_manager({"encd.hard_constr_to_file": "true", "log_file_folder": str(tmp_path / "blocker" / "logs")})
    capfd.readouterr()
    assert m.create_formula_encoder("enc") is None
    out = capfd.readouterr().out
    assert "formula encoder failed to initialize." in out
    assert "Unable to initialize formula encoder <enc>!" in out
    assert m.get_formula_encoder("enc") is None
    m.stop()


def test_constraints_compile_into_the_storage(encoder, capfd):
    encoder.create_variables("x", [2, 3])
    encoder.add_constraint("bx.or_s([x(i, 0), x(i, 1)])", "Foralls: {i: range(0, 2)}")
    encoder.add_soft_constraint("x[1, 2]", "Foralls: {}", 4, True)
    assert encoder.generate_cnf() is True
    storage = encoder.get_cnf_storage()
    assert list(storage.get_input_lits()) == [1, 2, 0, 4, 5, 0]
    assert storage.get_soft_clauses_count() == 1


# Soft weights on the encoder's road, beside the hard x[0] and solved by ZAVI, whose cost is then the
# weight itself. 2**63 - 1 is held, and ZAVI refuses the cost sum it makes (its own rule, 101); a
# negative weight or one above 2**63 - 1 raises ValueError naming it and adds nothing. Before, every
# weight went to the storage as a double: 2**53 + 1 came back as 2**53, 2**63 - 2 to 2**63 were refused
# there unseen (True, ZAVI 30 at cost 0), and 2**64 and negative weights raised pybind's plain TypeError.
SOFT_WEIGHTS = [("2**53+1", 2**53 + 1, None), ("2**63-2", 2**63 - 2, None), ("2**63-1", 2**63 - 1, None),
                ("2**63", 2**63, "above"), ("2**64", 2**64, "above"), ("-1", -1, "negative"), ("-7", -7, "negative")]
_REASONS = {"above": "a weight above 9223372036854775807 cannot be held", "negative": "a weight must not be negative"}


def check_soft_weight(m, capfd, weight, refusal, add_soft, build):
    """add_soft(weight) makes the soft clause ~x[0] beside the hard x[0]; build() returns the built storage."""
    if refusal is not None:
        reason = r"weight %s is refused: %s$" % (re.escape(str(weight)), _REASONS[refusal])
        with pytest.raises(ValueError, match=reason):
            add_soft(weight)
        assert build().get_soft_clauses_count() == 0
        return
    add_soft(weight)
    m.set_input_cnf_storage(build())
    capfd.readouterr()
    status = m.run()
    out = capfd.readouterr().out
    assert "the clause is refused" not in out
    if weight == 2**63 - 1:
        assert status == 101 and "The soft weights sum to 9223372036854775807 or more" in out
    else:
        assert status == 30 and m.get_witness_data(tx.algorithm_type.zavi).get_optimum_value() == weight


@pytest.mark.parametrize("weight,refusal", [r[1:] for r in SOFT_WEIGHTS], ids=[r[0] for r in SOFT_WEIGHTS])
def test_soft_weights_reach_the_engine_exactly_or_raise_value_error(zavi, capfd, weight, refusal):
    enc = zavi.create_formula_encoder("weights")
    enc.create_variables("x", [1])
    enc.add_constraint("x[0]", "Foralls: {}")

    def build():
        assert enc.generate_cnf() is True
        return enc.get_cnf_storage()

    check_soft_weight(zavi, capfd, weight, refusal, lambda w: enc.add_soft_constraint("~x[0]", "Foralls: {}", w, False),
                      build)
    del enc


def test_bad_constraint_text_fails_the_run_with_its_diagnostics(encoder, capfd):
    encoder.create_variables("x", [2, 3])
    encoder.add_constraint("bx.or_s(x[0, 0], x[0, 1])", "Foralls: {}")
    encoder.add_constraint("bx.or_s([x(i, 0)", "Foralls: {}")
    encoder.add_constraint("bx.or_s(x(i - 1, 0), x(i, 1))", "Foralls: {i: range(0, 2)}")
    capfd.readouterr()
    assert encoder.generate_cnf() is False
    out = capfd.readouterr().out
    assert "Constraint [1] <bx.or_s([x(i, 0)> is refused: the text has syntax errors." in out
    assert "Constraint [2] <bx.or_s(x(i - 1, 0), x(i, 1))> is refused" in out
    assert "2 of 3 constraints failed and add no clauses." in out
    assert list(encoder.get_cnf_storage().get_input_lits()) == [1, 2, 0]


@pytest.mark.parametrize("kept", [False, True], ids=["dropped", "kept"])
def test_a_failed_run_stands_until_the_constraints_change(capfd, kept):
    m = new_manager({"log_console_enable": "true", "encd.clear_compiles_after_generat": str(not kept).lower()})
    try:
        enc = m.create_formula_encoder("model")
        enc.create_variables("x", [3])
        enc.add_constraint("x[0]", "Foralls: {}")
        enc.add_constraint("x[5]", "Foralls: {}")
        enc.add_soft_constraint("~x[1]", "Foralls: {}", 3, False)
        assert enc.generate_cnf() is False
        first = enc.get_cnf_storage()
        assert list(first.get_input_lits()) == [1, 0] and first.get_soft_clauses_count() == 1
        capfd.readouterr()
        assert enc.generate_cnf() is False
        out = capfd.readouterr().out
        second = enc.get_cnf_storage()
        assert list(second.get_input_lits()) == [1, 0] and second.get_soft_clauses_count() == 1
        if kept:
            # The kept constraints are compiled again from their texts and fail the same way.
            assert ("Constraint [1] <x[5]> is refused: its element x(5) does not resolve: no element of a declared "
                    "array (index 5 of <x> is out of range 0..2)." in out)
            assert second is not first
            enc.add_constraint("~x[2]", "Foralls: {}")
            assert enc.generate_cnf() is False and list(enc.get_cnf_storage().get_input_lits()) == [1, 0, -3, 0]
        else:
            assert "formula encoder : the previous run failed and no constraint was added since." in out
            assert second is first
            enc.add_constraint("~x[2]", "Foralls: {}")
            assert enc.generate_cnf() is True
            assert list(enc.get_cnf_storage().get_input_lits()) == [-3, 0]
            assert enc.generate_cnf() is True                       # a run that did not fail: nothing stands
            enc.add_constraint("x[7]", "Foralls: {}")
            assert enc.generate_cnf() is False and enc.generate_cnf() is False
        enc.reset()
        if not kept:
            assert enc.generate_cnf() is True and list(enc.get_cnf_storage().get_input_lits()) == []
        del enc
    finally:
        m.stop()
        del m
        gc.collect()


# After its manager: none left, or a later manager (whose services are not the encoder's own).
GONE = {"no manager": "talvex: no manager exists",
        "a later manager": "talvex: the manager that made this formula encoder is gone"}


@pytest.mark.parametrize("after", sorted(GONE))
def test_an_encoder_outliving_its_manager_raises_on_every_method(after):
    """Every method of an encoder of each kind (made by create_formula_encoder, handed out again by
    get_formula_encoder) raises once its manager is gone; a later manager's own encoder works."""
    out = run_python("""
        import gc
        import dulmet.talvex as tx
        from sat_check import new_manager
        m = new_manager({"log_console_enable": "false"})
        made = m.create_formula_encoder("t")
        made.create_variables("x", [2])
        encoders = [made, m.get_formula_encoder("t")]
        del made, m
        gc.collect()
        if %r == "a later manager":
            m = new_manager({"log_console_enable": "false"})
        ints = tx.int_vector([1])
        for enc in encoders:
            calls = [lambda: enc.add_constraint("x[0]", "Foralls: {}"), lambda: enc.generate_cnf(),
                     lambda: enc.create_variables("y", [2]), lambda: enc.create_variables("y", tx.int_vector([2])),
                     lambda: enc.add_soft_constraint("x[0]", "Foralls: {}", 1, False), lambda: enc.add_target("x[0]"),
                     lambda: enc.get_cnf_storage(), lambda: enc.get_var_mapping(), lambda: enc.get_model_name(),
                     lambda: enc.get_business_vars_count(), lambda: enc.set_force_wcnf_mode(True),
                     lambda: enc.set_witness(ints), lambda: enc.set_another_witness(ints),
                     lambda: enc.check_another_witness(), lambda: enc.run_print("f.py"), lambda: enc.reset(),
                     lambda: enc.save_metrics_json("m.json"), lambda: enc.save_metrics_csv("m.csv"),
                     lambda: enc.append_hard_constraint_str_to_file("x[0]", "Foralls: {}"),
                     lambda: enc.append_soft_constraint_str_to_file("x[0]", "Foralls: {}", 1, False),
                     lambda: enc.add_to_file_constraint("f.py", "x[0]", "Foralls: {}")]
            for call in calls:
                try:
                    call()
                    print("no error")
                except RuntimeError as error:
                    print(error)
        # The later manager's own encoder, of the same name, works.
        if %r == "a later manager":
            enc = m.create_formula_encoder("t")
            enc.create_variables("x", [2])
            enc.add_constraint("x[0]", "Foralls: {}")
            print(enc.generate_cnf(), list(enc.get_cnf_storage().get_input_lits()))
    """ % (after, after))
    lines = out.splitlines()
    assert lines[:42] == [GONE[after]] * 42
    assert lines[42:] == (["True [1, 0]"] if after == "a later manager" else [])


@pytest.mark.threads
def test_a_run_returns_when_its_manager_goes_away_meanwhile():
    # stop and del of the manager in the main thread while generate_cnf runs in another one.
    out = run_python("""
        import threading, time
        from sat_check import new_manager
        m = new_manager({"log_console_enable": "false"})
        enc = m.create_formula_encoder("t")
        enc.create_variables("x", [400])
        for _ in range(20):
            enc.add_constraint("bx.or_s([x[i], ~x[i + 1]])", "Foralls: {i: range(0, 399)}")
        result = []
        def run():
            try:
                result.append(enc.generate_cnf())
            except RuntimeError as error:
                result.append(str(error))
        worker = threading.Thread(target=run)
        worker.start()
        time.sleep(0.05)
        m.stop()
        del m
        worker.join(30)
        print(worker.is_alive(), result)
        try:
            enc.generate_cnf()
        except RuntimeError as error:
            print(error)
    """, timeout=60).splitlines()
    # the stop reaches the run (False), or came before it began or after it ended
    assert out[0] in ("False [False]", "False [True]", "False ['talvex: no manager exists']")
    assert out[1] == "talvex: no manager exists"


DEEP_TEXTS = """
    from sat_check import new_manager
    m = new_manager({"log_console_enable": "true"})
    terms = ["x[0]", "x[1]"] * 15000
    for name, text in [("negations", "~" * 30000 + "x[0]"), ("negations_201", "~" * 201 + "x[0]"),
                       ("nots", "not " * 30000 + "x[0]"), ("brackets", "(" * 30000 + "x[0]" + ")" * 30000),
                       ("mixed", "~(" * 120 + "x[0]" + ")" * 120), ("minus", "-" * 30000 + "x[0]"),
                       ("chain", " | ".join(terms)), ("sum", "FormulaPB(" + " + ".join(terms) + ", pb.LEQ, 1)"),
                       ("brackets_150", "(" * 150 + "x[0]" + ")" * 150), ("list", "bx.or_s(" + ", ".join(terms) + ")")]:
        enc = m.create_formula_encoder(name)
        enc.create_variables("x", [2])
        enc.add_constraint(text, "Foralls: {}")
        print("result", name, enc.generate_cnf(), flush=True)
"""


def test_deep_nesting_and_long_chains_fail_the_constraint_instead_of_the_stack():
    out = run_python(DEEP_TEXTS, timeout=120)
    results = dict(re.findall(r"result (\w+) (True|False)", out))   # the native log shares the stream
    assert results == {"negations": "False", "negations_201": "False", "nots": "False", "brackets": "False",
                       "mixed": "False", "minus": "False", "chain": "False", "sum": "False",
                       "brackets_150": "True", "list": "True"}
    assert out.count("is refused: brackets and prefix operators are nested deeper than 200 levels.") == 6
    assert out.count("is refused: more than 2000 binary operators are chained.") == 2
    assert "Constraint [0] <~~~" in out


def native_encoder_run(m):
    """The formula_encoder of a manager: x of shape [3, 2], a clause over i and a unit."""
    encoder = m.create_formula_encoder("metrics")
    encoder.create_variables("x", [3, 2])
    encoder.add_constraint("bx.or_s(x[i, 0], ~x[i, 1])", "Foralls: {i: range(0, 3)}")
    encoder.add_constraint("x[1, 1]", "Foralls: {}")
    assert encoder.generate_cnf() is True
    return encoder, encoder.get_cnf_storage()


def model_run(use_formula_encoder):
    """A Model with the same constraints, in encoder or container mode."""
    def run(m):
        model = Model(m, "metrics", use_formula_encoder=use_formula_encoder)
        x = model.create_variables("x", i=3, j=2)
        i = model.get_indexes(["i"])
        model.add_constraint(x[i, 0] | ~x[i, 1], i=range(3))
        model.add_constraint(x[1, 1])
        assert model.build_cnf() is True
        return model, model.get_cnf_storage()
    return run


# Every encoder with the two saves: the metrics of the run (a store at encd.metrics_log_level), or
# False and no file where no formula encoder runs.
METRICS_ENCODERS = [("formula_encoder", native_encoder_run, True), ("Model, encoder mode", model_run(True), True),
                    ("Model, container mode", model_run(False), False)]
CONSTRAINT_KEYS = ["id", "constraint", "foralls", "duration", "var_metrics", "clause_metrics"]


@pytest.mark.parametrize("level", ["none", "generation_info", "debug"])
@pytest.mark.parametrize("name,run,gathers", METRICS_ENCODERS, ids=[e[0] for e in METRICS_ENCODERS])
def test_saved_metrics_read_back_with_the_keys_and_counts_of_the_run(tmp_path, name, run, gathers, level):
    m = new_manager({"log_console_enable": "false", "encd.metrics_log_level": level})
    owner, storage = run(m)
    json_path, csv_path = tmp_path / "m.json", tmp_path / "m.tsv"
    json_written, csv_written = owner.save_metrics_json(str(json_path)), owner.save_metrics_csv(str(csv_path))
    clauses = hard_clauses(storage)
    del owner, storage
    m.stop()
    del m
    gc.collect()
    if not gathers:
        assert (json_written, csv_written) == (False, False)
        assert not json_path.exists() and not csv_path.exists()
        return
    assert (json_written, csv_written) == (True, True)
    document, text = json.loads(json_path.read_text()), csv_path.read_text()
    if level == "none":
        assert (document, text) == (None, "\n")
        return
    assert list(document) == ["constraints_info", "common_info"] + (["variables"] if level == "debug" else [])
    constraints, common = document["constraints_info"], document["common_info"]
    keys = set(CONSTRAINT_KEYS) | ({"common_clauses", "common_extra_vars", "ast", "template", "iteration"}
                                   if level == "debug" else set())
    assert [set(c) for c in constraints] == [keys] * 2
    assert [c["id"] for c in constraints] == [0, 1]
    assert len(clauses) == 4                                    # three points of the clause and the unit
    assert common["number_of_constraints"] == 2 and common["number_of_clauses"] == len(clauses)
    assert common["clauses_sizes"] == sorted({len(c) for c in clauses}, reverse=True)
    assert common["business_vars"] == 6
    assert common["used_business_vars"] == sum(len(c) for c in clauses)
    if level == "debug":
        assert document["variables"] == {"x": {"dims": [3, 2], "count": 6}}
    lines = text.split("\n")
    assert lines[-1] == "" and len(lines) == 1 + 2 + 1          # the header, a row per constraint
    header = lines[0].split("\t")
    assert header[:4] == ["id", "constraint", "foralls", "time_execute"] and header[-1] == ""
    assert [row.split("\t")[0] for row in lines[1:3]] == ["0", "1"]
    assert "clauses_sizes_2" in header and "clauses_sizes_1" in header


def test_generate_cnf_under_address_space_limits_ends_with_an_answer():
    # The stage threads start under an address-space limit a little above what the process holds, at
    # steps where some threads get their stacks but too little is left after them. A thread's
    # thread-local data (of the libraries loaded with the module) is taken when it starts, where a
    # lack of memory refuses the thread: the run ends with True, or with False and an error line,
    # and never with an abort: the C library's "cannot allocate memory for thread-local data" (exit
    # 127) or "failed to register TLS destructor", or std::terminate from a parser's exit step.
    code = """
        import resource, sys
        import dulmet.talvex as tx
        m = tx.manager()
        m.init({"log_console_enable": "true", "log_file_enable": "false"})
        enc = m.create_formula_encoder("model")
        n = 20000
        enc.create_variables("x", [n + 1])
        for i in range(n):
            enc.add_constraint("bx.or_s([~x[%d], ~x[%d]])" % (i, i + 1), "Foralls: {}")
        with open("/proc/self/statm") as f:
            vm = int(f.read().split()[0]) * resource.getpagesize()
        soft, hard = resource.getrlimit(resource.RLIMIT_AS)
        resource.setrlimit(resource.RLIMIT_AS, (vm + (ROOM << 20), hard))
        ok = enc.generate_cnf()
        resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
        print("result", ok, flush=True)
    """
    outcomes = {}
    for room in range(600, 1101, 10):
        done = subprocess.run([sys.executable, "-c", textwrap.dedent(code.replace("ROOM", str(room)))],
                              capture_output=True, text=True, env=child_env(), timeout=120)
        out = done.stdout + done.stderr
        assert done.returncode == 0 and "terminate called" not in out, (room, done.returncode, out[-2000:])
        assert "result True" in out or ("result False" in out and "{ERROR}" in out), (room, out[-2000:])
        outcomes[room] = "result True" in out
    assert True in outcomes.values(), outcomes


INVALID = "Invalid var index (-1)"


def refused_once(encoder, capfd, text, foralls="Foralls: {}", resolution=(INVALID,)):
    """Runs the one constraint text, which must be refused; returns its one refusal line. The failing
    element's resolution lines stand once each before the refusal, whatever the points."""
    encoder.add_constraint(text, foralls)
    capfd.readouterr()
    assert encoder.generate_cnf() is False
    errors = [line for line in capfd.readouterr().out.splitlines() if "{ERROR}" in line]
    # the resolution's lines, one line for the constraint, one for the run
    assert [e.split("] ", 1)[1] for e in errors[:-2]] == list(resolution), errors[:6]
    assert "1 of 1 constraints failed and add no clauses." in errors[-1], errors[:6]
    assert ("Constraint [0] <%s> is refused: " % text) in errors[-2], errors[-2]
    return errors[-2]


# A comprehension over z (5 elements) that leaves it, below or above, by 1 to 2^31 elements, on each
# road that compiles an element: a bx operation, a pseudo-Boolean sum and a bare Sum. Each fails at
# its first element outside z, at once and with one line. Before, every element was expanded and then
# logged twice at generation (300 000 elements took 18 s; range(-2**31, 4) did not end), and a
# comprehension that a constant or a bound made harmless was accepted.
LEAVING_FORMS = {"bx": "bx.or_s([z(k) for k in range(%d, %d)])",
                 "pb": "FormulaPB(Sum(*[z(k) for k in range(%d, %d)]), pb.LEQ, 1)",
                 "pb_loose": "FormulaPB(Sum(*[z(k) for k in range(%d, %d)]), pb.LEQ, 100)",
                 "bx_with_one": "bx.or_s(bx.one, bx.or_s([z(k) for k in range(%d, %d)]))",
                 "sum": "Sum(*[z(k) for k in range(%d, %d)])"}
LEAVING_RANGES = [(-1, 5, "z(-1)", "index <-1> is -1"), (-10 ** 3, 5, "z(-1000)", "is -1000"),
                  (-10 ** 6, 5, "z(-1000000)", "is -1000000"),
                  (-2 ** 31, 4, "z(-2147483648)", "the value leaves the 32-bit range"),
                  (0, 6, "z(5)", "index 5 of <z> is out of range 0..4"), (0, 5 + 10 ** 3, "z(5)", "out of range"),
                  (0, 5 + 10 ** 6, "z(5)", "out of range"), (0, 2 ** 31 - 1, "z(5)", "out of range")]


@pytest.mark.parametrize("form", sorted(LEAVING_FORMS))
@pytest.mark.parametrize("begin,end,first,why", LEAVING_RANGES, ids=["%d..%d" % r[:2] for r in LEAVING_RANGES])
def test_a_comprehension_leaving_its_family_fails_at_its_first_element_outside(encoder, capfd, form, begin, end,
                                                                               first, why):
    encoder.create_variables("z", [5])
    line = refused_once(encoder, capfd, LEAVING_FORMS[form] % (begin, end))
    assert ("its element %s does not resolve: " % first) in line and why in line, line
    assert list(encoder.get_cnf_storage().get_input_lits()) == []


# Under "for all" ranges an element is checked at the first point as it is compiled, and at every point
# as the clauses are generated, where the first point that fails ends the generation (one line, on one
# thread and on four).
@pytest.mark.parametrize("threads", [1, 4])
@pytest.mark.parametrize("text,foralls,part,resolution", [
    ("bx.or_s([x(i, k) for k in range(-1000000, 4)])", "Foralls: {i: range(0, 3)}",
     "its element x(i,-1000000) does not resolve: index <-1000000> is -1000000 at the point i=0", (INVALID,)),
    ("bx.or_s([x(i + k, 0) for k in range(0, 2)])", "Foralls: {i: range(0, 100000)}",
     "its element x(i+1,0) does not resolve: no element of a declared array (index 3 of <x> is out of range 0..2) "
     "at the point i=2",
     (INVALID, "Generating constraint iteration (IS_VAR): invalid index for var: x(i+1,0)")),
    ("FormulaPB(Sum(*[x(i, k) for k in range(0, 100)]), pb.LEQ, 1)", "Foralls: {i: range(0, 3)}",
     "its element x(i,4) does not resolve", (INVALID,)),
    ("x(i + 1, 0)", "Foralls: {i: range(0, 100000)}", "its element x(i+1,0) does not resolve",
     (INVALID, "Generating constraint iteration (IS_VAR arg): invalid index for var: x(i+1,0)")),
])
def test_an_element_leaving_its_family_at_a_point_fails_with_one_line(capfd, threads, text, foralls, part,
                                                                      resolution):
    m = new_manager({"log_console_enable": "true", "encd.multithreading_auto": "false",
                     "encd.generate_constraint_threads": str(threads)})
    try:
        enc = m.create_formula_encoder("points")
        enc.create_variables("x", [3, 4])
        line = refused_once(enc, capfd, text, foralls, resolution)
        assert part in line, line
        del enc
    finally:
        m.stop()
        del m
        gc.collect()


@pytest.mark.threads
def test_the_first_failing_point_names_the_reason_whatever_the_threads(capfd):
    """Points i=2 and i=3 both fail, i=3 at its first element and so sooner than i=2 at its second:
    on several threads the refusal still names i=2, the first failing point in point order (a point
    after a failed one skips its work, one before it does not)."""
    text = "bx.or_s([x(i + k, 0) for k in range(0, 2)])"
    for threads in (2, 4, 8):
        m = new_manager({"log_console_enable": "true", "encd.multithreading_auto": "false",
                         "encd.generate_constraint_threads": str(threads)})
        try:
            for _ in range(10):
                enc = m.create_formula_encoder("points")
                enc.create_variables("x", [3, 4])
                line = refused_once(enc, capfd, text, "Foralls: {i: range(0, 100000)}",
                                       (INVALID, "Generating constraint iteration (IS_VAR): invalid index for var: x(i+1,0)"))
                assert "at the point i=2." in line, (threads, line)
                del enc
        finally:
            m.stop()
            del m
            gc.collect()


# The valid neighbours: comprehensions that reach the first and the last element of their family, also
# under "for all" ranges, encode, and their clauses hold exactly where the constraint does, over every
# assignment of the business variables they read (z(k) is variable 1 + k, x(i, j) is 6 + 4 i + j).
def z(v, k):
    return v[1 + k]


def x(v, i, j):
    return v[6 + 4 * i + j]


STAYING = [
    ("bx.or_s([z(k) for k in range(0, 5)])", "Foralls: {}", lambda v: any(z(v, k) for k in range(5))),
    ("bx.and_s([z(k) for k in range(1, 5)])", "Foralls: {}", lambda v: all(z(v, k) for k in range(1, 5))),
    ("bx.or_s([~z(4 - k) for k in range(0, 5)])", "Foralls: {}", lambda v: not all(z(v, k) for k in range(5))),
    ("FormulaPB(Sum(*[z(k) for k in range(0, 5)]), pb.LEQ, 1)", "Foralls: {}",
     lambda v: sum(z(v, k) for k in range(5)) <= 1),
    ("FormulaPB(Sum(*[z(k) for k in range(0, 5)]), pb.GEQ, 4)", "Foralls: {}",
     lambda v: sum(z(v, k) for k in range(5)) >= 4),
    ("Sum(*[z(k) for k in range(2, 5)])", "Foralls: {}", lambda v: all(z(v, k) for k in range(2, 5))),
    ("bx.or_s([x(i, k) for k in range(0, 4)])", "Foralls: {i: range(0, 3)}",
     lambda v: all(any(x(v, i, k) for k in range(4)) for i in range(3))),
    ("bx.or_s([x(i + k, 3) for k in range(0, 2)])", "Foralls: {i: range(0, 2)}",
     lambda v: all(x(v, i, 3) or x(v, i + 1, 3) for i in range(2))),
    ("FormulaPB(Sum(*[x(i, k) for k in range(0, 4)]), pb.LEQ, 1)", "Foralls: {i: range(0, 3)}",
     lambda v: all(sum(x(v, i, k) for k in range(4)) <= 1 for i in range(3))),
]


@pytest.mark.parametrize("text,foralls,holds", STAYING, ids=[r[0] for r in STAYING])
def test_a_comprehension_staying_in_its_family_encodes_its_truth_table(encoder, text, foralls, holds):
    encoder.create_variables("z", [5])
    encoder.create_variables("x", [3, 4])
    encoder.add_constraint(text, foralls)
    assert encoder.generate_cnf() is True
    clauses = hard_clauses(encoder.get_cnf_storage())
    family = range(1, 6) if "z(" in text else range(6, 18)
    assert clauses and {abs(lit) for clause in clauses for lit in clause if abs(lit) < 18} <= set(family)
    for bits in itertools.product((False, True), repeat=len(family)):
        fixed = dict(zip(family, bits))
        assert satisfiable(clauses, fixed) == holds(fixed), fixed


# A long text with a fault is refused, and the valid text of its length accepted, on each form of
# refusal: a bad token at the end, at the start, a text cut before its end, in a call's arguments and
# in a sum's list. Before, a bad token at the end of a 100 KB call took 4-8 s (the look-ahead of a
# call's arguments read them all again, token by token) and a cut text grew with the square of its
# length (20 KB: 5 s; the recovery after the first error read to the text's end again at each
# following token). What a refusal costs against a parse of its length, and how that grows with
# the length, is measured in bench/ (docs/benchmarks.md, "refusal against parse").
LONG_FORMS = {"call": "bx.or_s(%s)", "sum": "FormulaPB(Sum(*[%s]), pb.LEQ, 1)"}
LONG_FAULTS = {"bad_end": lambda form, items: form % (items + ", ?"), "bad_start": lambda form, items: form % ("?, " + items),
               "cut": lambda form, items: (form % items)[:-3]}


def test_long_texts_with_a_fault_are_refused_on_each_form():
    m = new_manager({"log_console_enable": "false"})
    try:
        def generates(text):
            enc = m.create_formula_encoder("long")
            enc.create_variables("x", [2])
            enc.add_constraint(text, "Foralls: {}")
            try:
                return enc.generate_cnf()
            finally:
                del enc

        for name, form in LONG_FORMS.items():
            for length in (10000, 40000):
                items = ", ".join(["x[0]", "x[1]"] * (length // 12))
                assert generates(form % items) is True, (name, length)
                for fault, make in LONG_FAULTS.items():
                    assert generates(make(form, items)) is False, (name, fault, length)
    finally:
        m.stop()
        del m
        gc.collect()
