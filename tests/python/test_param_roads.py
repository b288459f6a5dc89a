"""A value text reads alike on every parameter road (the command line, a configuration file, init,
set_params and set_params_from_json), and logging parameters set between runs act from the next
run. Each road's result is read back from the parameter listing a run writes (show_parameters)."""
import json
import os
import re
import subprocess
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")

# (parameter, value text, value listed after it, or None when the text is refused and the default
# stays). Defaults: 3600, 0, false and the empty text.
CASES = [
    ("dade.search_time_limit", "2.5", "2.5"),
    ("dade.search_time_limit", "+2.5", "2.5"),
    ("dade.search_time_limit", " 2.5 ", "2.5"),
    ("dade.search_time_limit", "0x3", "3"),
    ("dade.search_time_limit", "1e1", "10"),
    ("dade.search_time_limit", "inf", "864000"),  # clamped to the maximum
    ("dade.search_time_limit", '"2.5"', "2.5"),
    ("dade.search_time_limit", "2,5", None),
    ("dade.search_time_limit", "abc", None),
    ("dade.grow_clauses", "3", "3"),
    ("dade.grow_clauses", " 3 ", "3"),
    ("dade.grow_clauses", '"3"', "3"),
    ("dade.grow_clauses", "+3", None),
    ("dade.grow_clauses", "0x3", None),
    ("dade.grow_clauses", "3.0", None),
    ("dade.grow_clauses", "inf", None),
    ("show_var_mapping", " YES ", "true"),
    ("show_var_mapping", '"true"', "true"),
    ("show_var_mapping", "maybe", None),
    ("input_solut_file", "plain", "plain"),
    ("input_solut_file", '"a b"', "a b"),
    ("input_solut_file", '"q\\"x"', 'q"x'),
]
DEFAULTS = {"dade.search_time_limit": "3600", "dade.grow_clauses": "0", "show_var_mapping": "false",
            "input_solut_file": ""}
QUIET = {"log_file_enable": "false", "show_parameters": "true"}

CHILD = r'''
import json
import os
import sys

import dulmet.talvex as tx

cases, defaults, quiet = json.load(open("cases.json"))
m = tx.manager()
m.init(dict(quiet))


def mark(text):
    sys.stdout.flush()
    os.write(1, ("@@ %s\n" % text).encode())


for i, (name, text, _) in enumerate(cases):
    for road in ("init", "set_params", "json"):
        m.set_params({name: defaults[name]})
        if road == "init":
            m.stop()
            m.init(dict(quiet, **{name: text}))
        elif road == "set_params":
            m.set_params({name: text})
        else:
            m.set_params_from_json(json.dumps({name: text}))
        mark("%d %s" % (i, road))
        m.run()
mark("end")
m.stop()
'''


def listed(output, name):
    """The value a parameter listing shows for name (the last listing in output)."""
    found = re.findall(r"\|\[core\] \[\s*\d+\] %s\s+= ?(.*)" % re.escape(name), output)
    assert found, "no listing line for %s" % name
    # A number or flag is the first word; a text (of an empty default, so without a changed mark)
    # the rest of the line.
    return found[-1].strip() if name == "input_solut_file" else (found[-1].split() or [""])[0]


def tvx_listing(tmp_path, args):
    done = subprocess.run([TVX] + args + ["-%s=%s" % kv for kv in QUIET.items()], cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)
    return done.stdout


def test_value_texts_read_alike_on_every_road(tmp_path):
    (tmp_path / "cases.json").write_text(json.dumps([CASES, DEFAULTS, QUIET]))
    (tmp_path / "child.py").write_text(CHILD)
    env = dict(os.environ)
    child = subprocess.run([sys.executable, "child.py"], cwd=tmp_path, env=env, capture_output=True, text=True,
                           timeout=240)
    assert child.returncode == 0, child.stderr[-2000:]
    pieces = re.split(r"^@@ (.*)$", child.stdout, flags=re.M)
    by_road = {pieces[k]: pieces[k + 1] for k in range(1, len(pieces) - 1, 2)}
    faults = []
    for i, (name, text, expected) in enumerate(CASES):
        want = DEFAULTS[name] if expected is None else expected
        cfg = tmp_path / ("case%d.cfg" % i)
        cfg.write_text("%s = %s\n" % (name, text))
        got = {
            "command line": listed(tvx_listing(tmp_path, ["-c=(no)", "-%s=%s" % (name, text)]), name),
            "configuration file": listed(tvx_listing(tmp_path, ["-c=" + str(cfg)]), name),
        }
        for road in ("init", "set_params", "json"):
            got[road] = listed(by_road["%d %s" % (i, road)], name)
        wrong = {road: value for road, value in got.items() if value != want}
        if wrong:
            faults.append("%s = %r: expected %r, got %r" % (name, text, want, wrong))
    assert not faults, "\n".join(faults)


def log_lines(folder):
    lines = []
    for entry in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, entry)) as f:
            lines += f.read().splitlines()
    return lines


def test_logging_parameters_set_between_runs_act_from_the_next_run(tmp_path, capfd):
    import dulmet.talvex as tx

    m = tx.manager()
    m.init({"log_file_folder": "first", "log_console_output_level": "info"})
    capfd.readouterr()
    m.run()
    first_console = capfd.readouterr().out
    m.set_params({"log_console_output_level": "warning", "log_file_output_level": "warning",
                  "log_file_folder": "second"})
    m.run()
    second_console = capfd.readouterr().out
    m.set_params({"log_console_output_level": "info", "log_file_output_level": "info", "log_console_enable": "false"})
    m.run()
    third_console = capfd.readouterr().out
    m.stop()
    capfd.readouterr()
    warning = "No engine is enabled: nothing to solve."
    assert "{INFOR}" in first_console and warning in first_console
    # The second run shows warnings only, on the console and in its own log file in the new folder.
    assert warning in second_console and "{INFOR}" not in second_console, second_console
    second_file = log_lines(str(tmp_path / "second"))
    third_start = next(k for k, line in enumerate(second_file) if "solving started" in line)
    second_run = second_file[:third_start]
    assert any(warning in line for line in second_run), second_file
    assert all("{WARNG}" in line for line in second_run), second_run
    # The first file keeps the first run's lines; the third run writes info lines to the second file
    # again and none to the console.
    first_file = log_lines(str(tmp_path / "first"))
    assert sum(warning in line for line in first_file) == 1
    assert any(warning in line for line in second_file[third_start:])
    assert any("{INFOR}" in line for line in second_file[third_start:])
    assert third_console == ""
