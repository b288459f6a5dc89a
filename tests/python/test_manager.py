import ctypes
import gc

import pytest

import dulmet.talvex as tx
from sat_check import dade, fill, manager, new_manager, read_config  # noqa: F401 (fixtures)


ENUMS = [
    (tx.result_status, [("unknown", 0), ("sat", 10), ("unsat", 20), ("unsat_core", 21), ("optimum", 30),
                        ("error", 101), ("timeout", 102), ("abort", 103)]),
    (tx.log_level_type, [("unknown", 0), ("alert", 1), ("critical", 2), ("error", 3), ("warning", 4),
                         ("notice", 5), ("info", 6), ("debug", 7), ("trace", 8), ("console_only", 9),
                         ("file_only", 10)]),
    (tx.input_sat_format, [("cnf", 0), ("wcnf", 1)]),
    (tx.algorithm_type, [("vaza", 0), ("dade", 1), ("rure", 2), ("zavi", 3), ("keld", 4), ("vevo", 5),
                         ("scip", 6)]),
    (tx.ineq_type, [("equality", 0), ("less_equal", 1), ("greater_equal", 2), ("objective", 3), ("unknown", 4)]),
    (tx.var_type, [("floating", 0), ("binary", 2), ("integer", 1), ("semi", 3), ("semi_integer", 4)]),
    (tx.var_scope_type, [("positive", 0), ("negative", 1), ("free", 2), ("fixed", 3), ("boxed", 4)]),
]


@pytest.mark.parametrize("enum,members", ENUMS, ids=lambda e: getattr(e, "__name__", ""))
def test_enumerations_are_strict_and_ordered(enum, members):
    assert [(k, int(v)) for k, v in enum.__members__.items()] == members
    for name, number in members:
        value = getattr(enum, name)
        assert value != number and int(value) == number and enum(number) == value
        assert str(value) == "%s.%s" % (enum.__name__, name)
        assert not isinstance(getattr(tx, name, None), enum)  # values are not exported
    other = ENUMS[0][0] if enum is not ENUMS[0][0] else ENUMS[2][0]
    assert getattr(enum, members[0][0]) != getattr(other, list(other.__members__)[0])


def test_constants():
    assert tx.no_index == 2**64 - 1
    assert tx.infin == float("inf")


def test_exported_c_functions_are_in_the_module():
    lib = ctypes.CDLL(tx.__file__)
    for name in ("factory_create", "factory_destroy", "set_app_name", "set_cnf_file_name", "factory_init",
                 "run", "factory_stop", "show_version"):
        assert hasattr(lib, name), name


NO_MANAGER_CALLS = [
    ("log", lambda: tx.log("x")),
    ("logl", lambda: tx.logl("x", tx.log_level_type.info)),
    ("log_encoder", lambda: tx.log_encoder("x", tx.log_level_type.info)),
    ("cnf_storage", lambda: tx.cnf_storage()),
    ("wcnf_storage", lambda: tx.wcnf_storage()),
]


@pytest.mark.parametrize("name,call", NO_MANAGER_CALLS, ids=[c[0] for c in NO_MANAGER_CALLS])
def test_no_manager_raises(name, call):
    gc.collect()
    with pytest.raises(RuntimeError, match="talvex: no manager exists"):
        call()
    m = tx.manager()
    call()
    del m
    gc.collect()
    with pytest.raises(RuntimeError, match="talvex: no manager exists"):
        call()


def test_second_manager_is_refused_and_the_first_keeps_working(dade):
    gc.collect()
    first = tx.manager()
    with pytest.raises(RuntimeError, match="talvex: a manager already exists"):
        tx.manager()
    assert first.init({"dade.algorithm_enable": "true"})
    with pytest.raises(RuntimeError, match="talvex: a manager already exists"):
        tx.manager()
    first.set_input_cnf_storage(fill(tx.cnf_storage(), [[1, 2], [-1]]))
    assert first.run() == 10
    first.stop()
    del first
    gc.collect()
    again = new_manager()
    again.set_input_cnf_storage(fill(tx.cnf_storage(), [[1], [-1]]))
    assert again.run() == 20
    again.stop()


LOG_CALLS = [
    (lambda s: tx.log(s), "[pyth]"),
    (lambda s: tx.logl(s, tx.log_level_type.warning), "[pyth]"),
    (lambda s: tx.log_encoder(s, tx.log_level_type.error), "[penc]"),
]


@pytest.mark.parametrize("call,tag", LOG_CALLS)
def test_log_text_is_never_a_format(manager, capfd, call, tag):
    capfd.readouterr()
    call("value %s%n%d end")
    out = capfd.readouterr().out
    line = [l for l in out.splitlines() if "value" in l]
    assert line and tag in line[0] and line[0].endswith("value %s%n%d end")


def test_log_cuts_long_text(manager, capfd):
    capfd.readouterr()
    tx.log("a" * 2042 + "b" * 1000)
    out = capfd.readouterr().out
    text = [l for l in out.splitlines() if "aaaa" in l][0].split("[pyth] ", 1)[1]
    assert 0 < len(text) <= 2042 and text == "a" * len(text)


def test_init_values_must_be_texts():
    m = tx.manager()
    with pytest.raises(TypeError):
        m.init({"show_parameters": True})
    with pytest.raises(TypeError):
        m.init({1: "true"})
    assert m.init({"log_console_enable": "false", "unknown_parameter_name": "1"})
    assert m.init({"log_console_enable": "true"})  # a second init changes nothing
    assert m.save_config_file("p.cfg", False)
    assert read_config("p.cfg")["log_console_enable"] == "false"
    assert m.set_params({"log_console_enable": "true", "witness_interpreter_use": "true"})
    assert m.save_config_file("p.cfg", False)
    values = read_config("p.cfg")
    assert values["log_console_enable"] == "true" and values["witness_interpreter_use"] == "true"
    m.stop()


@pytest.mark.parametrize("text,result,value", [
    ('{"witness_interpreter_use": true}', True, "true"),
    ('{"un-known": "x"}', False, "false"),
    ("", False, "false"),
])
def test_params_from_json(manager, text, result, value):
    assert manager.set_params_from_json(text) is result
    assert manager.save_config_file("j.cfg", False)
    assert read_config("j.cfg")["witness_interpreter_use"] == value


@pytest.mark.parametrize("text,result,values", [
    ('{"dade.search_time_limit": 5}', True, {"dade.search_time_limit": "5.000000"}),
    ('{"dade.search_time_limit": 6, "no.such": 1}', False, {"dade.search_time_limit": "6.000000"}),
    ('{"dade.search_time_limit": "x", "witness_interpreter_use": true}', False,
     {"dade.search_time_limit": "3600.000000", "witness_interpreter_use": "true"}),
])
def test_params_from_json_takes_numbers_and_reports_refusals(manager, text, result, values):
    assert manager.set_params_from_json(text) is result
    assert manager.save_config_file("j.cfg", False)
    saved = read_config("j.cfg")
    assert {k: saved[k] for k in values} == values


def test_a_json_syntax_error_names_its_position_and_reason(capfd):
    m = new_manager({"log_console_enable": "true", "log_file_enable": "false"})
    try:
        capfd.readouterr()
        assert m.set_params_from_json('{"dade.search_time_limit": 8,}') is False
        assert ("{ERROR}|[core] JSON format error at line 1, column 30: syntax error while parsing object key - "
                "unexpected '}'; expected string literal. Message: {\"dade.search_time_limit\": 8,}"
                in capfd.readouterr().out)
    finally:
        m.stop()
        del m
        gc.collect()


@pytest.mark.parametrize("console", ["false", "true"])
def test_init_warnings_follow_the_console_setting(capfd, console):
    gc.collect()
    capfd.readouterr()
    m = tx.manager()
    try:
        assert m.init({"log_console_enable": console, "no.such": "1", "dade.search_time_limit": "1e9"})
        out = capfd.readouterr().out
        for warning in ("Unregistered parameter: no.such", "is greater than maximum <864000.000000>"):
            assert (warning in out) is (console == "true"), warning
    finally:
        m.stop()
        del m
        gc.collect()


def test_second_init_registers_nothing_and_keeps_the_parameters(dade, capfd):
    gc.collect()
    m = tx.manager()
    try:
        assert m.init({"dade.algorithm_enable": "true", "dade.search_time_limit": "5"})
        m.stop()
        capfd.readouterr()
        assert m.init({"witness_interpreter_use": "true"})
        assert "already exists" not in capfd.readouterr().out
        assert m.save_config_file("p.cfg", False)
        values = read_config("p.cfg")
        assert values["dade.algorithm_enable"] == "true" and values["dade.search_time_limit"] == "5.000000"
        assert values["witness_interpreter_use"] == "true"
        m.set_input_cnf_storage(fill(tx.cnf_storage(), [[1, 2], [-1]]))
        assert m.run() == 10
        assert m.set_params({"dade.search_time_limit": "7"})
        assert m.save_config_file("p.cfg", False)
        assert read_config("p.cfg")["dade.search_time_limit"] == "7.000000"
    finally:
        m.stop()
        del m
        gc.collect()


def test_config_save_and_reload():
    m = new_manager({"witness_interpreter_use": "true", "log_file_folder": "elsewhere"})
    assert m.save_config_file("saved.cfg", True)
    with open("saved.cfg") as f:
        lines = f.read().splitlines()
    assert lines[0] == "# configuration parameters"
    assert all("\t# " in l for l in lines[1:])
    saved = read_config("saved.cfg")
    m.stop()
    del m
    gc.collect()
    m = tx.manager()
    assert m.init({"c": "saved.cfg"})
    assert m.save_config_file("again.cfg", False)
    reloaded = read_config("again.cfg")
    assert reloaded["witness_interpreter_use"] == "true" and reloaded["log_file_folder"] == "elsewhere"
    assert reloaded == saved
    m.stop()


def test_storage_and_interpreter_are_shared(manager):
    w = tx.wcnf_storage()
    manager.set_input_cnf_storage(w)
    assert manager.get_input_cnf_storage() is w
    manager.set_input_cnf_storage(None)
    assert manager.get_input_cnf_storage() is None
    wi = tx.witness_interpreter()
    manager.set_witness_interpreter(wi)
    assert manager.get_witness_interpreter() is wi


def test_formula_encoders_are_kept_by_name(manager):
    assert manager.get_formula_encoder("enc") is None
    enc = manager.create_formula_encoder("enc")
    assert isinstance(enc, tx.formula_encoder)
    assert manager.get_formula_encoder("enc") is enc
    assert enc.get_model_name() == "enc"


def test_run_refused_without_init(capfd):
    m = tx.manager()
    assert m.run() == -5
    assert "call init before run" in capfd.readouterr().out
    del m


def test_run_stop_init_run(manager, dade, capfd):
    manager.set_input_cnf_storage(fill(tx.cnf_storage(), [[1, -2], [2]]))
    assert manager.get_witness_data(tx.algorithm_type.dade) is None
    status = manager.run()
    assert type(status) is int and status == 10
    w = manager.get_witness_data(tx.algorithm_type.dade)
    assert w.get_res_status() == tx.result_status.sat
    manager.stop()
    assert manager.get_witness_data(tx.algorithm_type.dade) is w, "the answer stays readable until init"
    assert list(w.get_witness()) == [1, 2]
    capfd.readouterr()
    assert manager.run() == -5
    assert "call init before run" in capfd.readouterr().out
    assert manager.init({"dade.algorithm_enable": "true"})
    assert manager.get_witness_data(tx.algorithm_type.dade) is None
    assert manager.run() == 10


def test_manager_alive_at_exit_is_torn_down(tmp_path):
    import os
    import subprocess
    import sys
    script = ("import dulmet.talvex as tx\n"
              "m = tx.manager()\n"
              "m.init({'dade.algorithm_enable': 'true'})\n"
              "s = tx.cnf_storage()\n"
              "s.add_clause(tx.int_vector([1, -2]))\n"
              "m.set_input_cnf_storage(s)\n"
              "m.run()\n"
              "print('done')\n")
    env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    r = subprocess.run([sys.executable, "-c", script], cwd=tmp_path, env=env, capture_output=True, text=True,
                       timeout=60)
    assert r.returncode == 0 and "done" in r.stdout
    assert "finished. Pid" in r.stdout  # the closing banner of the teardown


@pytest.mark.parametrize("named", ["no_such.cfg", "sub/none.cfg", None], ids=["named", "in_a_folder", "default"])
def test_a_named_configuration_file_that_is_missing_is_warned_about(capfd, tmp_path, named):
    gc.collect()
    capfd.readouterr()
    params = {"log_console_enable": "true", "log_file_folder": "logs", "dade.algorithm_enable": "true"}
    if named is not None:
        params["c"] = named
    m = tx.manager()
    try:
        assert m.init(params)
        m.set_input_cnf_storage(fill(tx.cnf_storage(), [[1, 2], [-1]]))
        assert m.run() == 10   # the missing file is skipped
    finally:
        m.stop()
        del m
        gc.collect()
    out = capfd.readouterr().out
    logs = list((tmp_path / "logs").glob("*.log"))
    assert len(logs) == 1
    log = logs[0].read_text()
    if named is None:
        assert "does not exist; it is skipped" not in out and "does not exist; it is skipped" not in log
    else:
        warning = "Configuration file <" + named + "> does not exist; it is skipped."
        assert "{WARNG}|[core] " + warning in out
        assert warning in log


def test_writers_keep_symbolic_links(tmp_path):
    # Each writer replaced the link by a file and left the target as it was.
    import os
    from hb_encoder import Model
    m = new_manager({"log_console_enable": "false", "log_file_enable": "false", "witness_interpreter_use": "true"})
    try:
        model = Model(m, "linked")
        x = model.create_variables("x", i=2)
        model.add_constraint(x[0] | ~x[1])
        assert model.build_cnf()
        writers = [
            ("p.cfg", lambda path: m.save_config_file(path, False), "dade.algorithm_enable"),
            ("model.cnf", lambda path: model.save_to_file(path), "p cnf"),
        ]
        for name, write, piece in writers:
            (tmp_path / "real").mkdir(exist_ok=True)
            target = tmp_path / "real" / name
            target.write_text("old")
            os.symlink(os.path.join("real", name), tmp_path / ("hop_" + name))
            os.symlink("hop_" + name, tmp_path / name)    # a chain: name -> hop_name -> real/name
            result = write(str(tmp_path / name))
            assert result is None or result is True, name
            assert os.path.islink(tmp_path / name) and os.path.islink(tmp_path / ("hop_" + name)), name
            assert piece in target.read_text(), name
        assert sorted(p.name for p in (tmp_path / "real").iterdir()) == sorted(w[0] for w in writers)
    finally:
        m.stop()
        del m
        gc.collect()
