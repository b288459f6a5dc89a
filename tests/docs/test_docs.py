"""Keeps the documentation true: every fenced Python example in README.md and docs/*.md runs, and
every `build/tvx` command line in their shell blocks ends with the exit status the text states.

Conventions of the documents:
- A ```python block runs as a whole program in a scratch folder that holds links to build/, samples/
  and examples/ (so relative paths read as in the repository). A block right after a line
  `<!-- fragment -->` is a fragment and is not run.
- When a ```python block is followed by a line `Output:` and a fenced block, the program's standard
  output, less the system's log lines, must be that block, line by line, blanks at line ends included.
- A ```python block right after a line `<!-- ctrl-c, exit N -->` runs in a process group of its own:
  one second after its first line of output the group gets SIGINT, as a terminal's Ctrl-C sends it
  to every process of the job, and the program must end with exit status N.
- In a ```sh block, a line starting with `build/tvx ` is run in the same kind of folder; it must end
  with a comment `# exit N` giving its exit status.
"""
import os
import re
import shlex
import signal
import subprocess
import sys
import tempfile
import threading
import time

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
DOCS = [os.path.join(ROOT, "README.md")] + sorted(
    os.path.join(ROOT, "docs", n) for n in os.listdir(os.path.join(ROOT, "docs")) if n.endswith(".md"))

FENCE = re.compile(r"^```(\w*)\s*$")
EXIT = re.compile(r"#\s*exit\s+(\d+)\s*$")
LOG_LINE = re.compile(r"^\(\d\d:\d\d:\d\d\.\d+\)\{")
CTRL_C = re.compile(r"^<!-- ctrl-c, exit (\d+) -->$")


def blocks(path):
    """(language, first line number, lines, fragment mark, expected output or None, exit status after
    Ctrl-C or None) per fenced block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    found = []
    k = 0
    while k < len(lines):
        m = FENCE.match(lines[k])
        if not m:
            k += 1
            continue
        lang, start = m.group(1), k + 1
        end = start
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        prev = next((lines[p].strip() for p in range(k - 1, -1, -1) if lines[p].strip()), "")
        ctrl_c = CTRL_C.match(prev)
        found.append([lang, start + 1, lines[start:end], prev == "<!-- fragment -->", None,
                      int(ctrl_c.group(1)) if ctrl_c else None])
        k = end + 1
    # An "Output:" line between a python block and the next block makes the next one its output.
    for a, b in zip(found, found[1:]):
        if a[0] == "python" and not a[3]:
            between = lines[a[1] - 1 + len(a[2]) + 1:b[1] - 2]
            if [t.strip() for t in between if t.strip()] == ["Output:"]:
                a[4] = b[2]
                b[0] = "output"
    return [tuple(x) for x in found]


def cases(kind):
    out = []
    for path in DOCS:
        name = os.path.relpath(path, ROOT)
        for lang, line, text, fragment, expected, ctrl_c in blocks(path):
            if fragment:
                continue
            if kind == "python" and lang == "python":
                out.append(pytest.param(text, expected, ctrl_c, id="%s:%d" % (name, line)))
            if kind == "sh" and lang == "sh":
                for off, cmd in enumerate(text):
                    if cmd.startswith("build/tvx "):
                        out.append(pytest.param(cmd, id="%s:%d" % (name, line + off)))
    return out


@pytest.fixture
def scratch(tmp_path):
    os.symlink(BUILD, tmp_path / "build")
    for d in ("samples", "examples"):
        os.symlink(os.path.join(ROOT, d), tmp_path / d)
    return tmp_path


def test_documents_exist():
    assert os.path.exists(os.path.join(ROOT, "README.md"))
    assert len(DOCS) > 1


def run_with_ctrl_c(args, cwd, env):
    """Runs args in a process group of its own and sends the group SIGINT one second after the first
    line of output; (exit status, standard output, standard error)."""
    with tempfile.TemporaryFile(mode="w+") as errors:
        proc = subprocess.Popen(args, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=errors, text=True,
                                start_new_session=True)
        deadline = threading.Timer(300, os.killpg, (proc.pid, signal.SIGKILL))   # the workers too
        deadline.start()
        try:
            first = proc.stdout.readline()
            time.sleep(1.0)
            try:
                os.killpg(proc.pid, signal.SIGINT)
            except ProcessLookupError:          # the program has ended already
                pass
            out = proc.communicate()[0]
        finally:
            deadline.cancel()
            if proc.poll() is None:
                os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
        errors.seek(0)
        return proc.returncode, first + out, errors.read()


@pytest.mark.parametrize("text,expected,ctrl_c", cases("python"))
def test_python_example_runs(text, expected, ctrl_c, scratch):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.join(BUILD, "python"), ROOT]))
    args = [sys.executable, "-c", "\n".join(text)]
    if ctrl_c is None:
        proc = subprocess.run(args, cwd=scratch, env=env, capture_output=True, text=True, timeout=300)
        code, out, err = proc.returncode, proc.stdout, proc.stderr
    else:
        code, out, err = run_with_ctrl_c(args, scratch, env)
    assert code == (ctrl_c or 0), err[-3000:]
    if expected is not None:
        got = [t for t in out.rstrip("\n").split("\n") if not LOG_LINE.match(t)]
        assert got == expected, out


@pytest.mark.parametrize("cmd", cases("sh"))
def test_command_line_has_its_stated_exit_status(cmd, scratch):
    m = EXIT.search(cmd)
    assert m, "a build/tvx line states its exit status with '# exit N'"
    args = shlex.split(cmd[:m.start()])
    proc = subprocess.run(args, cwd=scratch, capture_output=True, timeout=300)
    assert proc.returncode == int(m.group(1)), proc.stdout.decode(errors="replace")[-3000:]


LINK = re.compile(r"\]\(([^)\s]+)\)")


def anchors(path):
    """The heading anchors of a page, as a Markdown renderer makes them: lower case, punctuation
    dropped, blanks as hyphens, a repeated heading numbered -1, -2, ..."""
    seen, out = {}, set()
    in_fence = False
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith("```"):
                in_fence = not in_fence
            if in_fence or not re.match(r"#{1,6} ", line):
                continue
            slug = re.sub(r"[^\w\- ]", "", line.lstrip("#").strip().lower()).replace(" ", "-")
            n = seen.get(slug, 0)
            seen[slug] = n + 1
            out.add(slug if n == 0 else "%s-%d" % (slug, n))
    return out


@pytest.mark.parametrize("path", DOCS, ids=lambda p: os.path.relpath(p, ROOT))
def test_links_reach_their_page_and_heading(path):
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"```.*?```", "", f.read(), flags=re.S)
    broken = []
    for target in LINK.findall(text):
        if re.match(r"\w+:", target):
            continue
        page, _, anchor = target.partition("#")
        page = os.path.normpath(os.path.join(os.path.dirname(path), page)) if page else path
        if not os.path.exists(page):
            broken.append(target)
        elif anchor and page.endswith(".md") and anchor not in anchors(page):
            broken.append(target)
    assert not broken, broken



PARAM_LINE = re.compile(r"\[ *\d+\] (\S+) += (\S*) +(?:\((\S*)\)\*)? *(?:\[([^\],]+), ([^\]]+)\])?\s*$")
TABLE_HEAD = "| parameter | default | range | meaning |"


def defined_parameters():
    """name -> (default text, (min, max) or None) of every parameter, as the running program defines
    them (what -show_parameters=true logs)."""
    with tempfile.TemporaryDirectory() as folder:
        proc = subprocess.run([os.path.join(BUILD, "tvx"), "-c=(no)", "-show_parameters=true",
                               "-log_file_enable=false"], cwd=folder, capture_output=True, text=True,
                              timeout=60)
    found = {}
    for line in proc.stdout.split("\n"):
        m = PARAM_LINE.search(line)
        if m and "[core] [" in line:
            name, value, default, low, high = m.groups()
            found[name] = (value if default is None else default,
                           (float(low), float(high)) if low is not None else None)
    assert len(found) > 500, proc.stdout[-3000:]
    return found


def parameter_rows():
    """(page, line, names, default cell, range cell) of every row of the pages' parameter tables."""
    rows = []
    for path in DOCS:
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        inside = False
        for k, line in enumerate(lines, start=1):
            if line == TABLE_HEAD:
                inside = True
            elif inside and line.startswith("| `"):
                cells = line.split("|")
                rows.append((os.path.relpath(path, ROOT), k, re.findall(r"`([a-z_0-9.]+)`", cells[1]),
                             cells[2].strip(), cells[3].strip()))
            elif not line.startswith("|"):
                inside = False
    return rows


def same_value(stated, defined):
    """A default as a page states it (quoted text, a number, a flag, a number with its meaning in
    brackets) against the defined default text."""
    stated = re.sub(r" \(.*\)$", "", stated).strip()
    if stated.startswith('"') and stated.endswith('"'):
        return stated[1:-1] == defined
    try:
        return float(stated) == float(defined)
    except ValueError:
        return stated == defined


def test_parameter_tables_give_each_default_and_range_as_defined():
    """Each parameter table gives, for every parameter of a row in order, its default (one for all
    where they share it) and the [min, max] a value outside is raised or lowered to, or — for one of
    no range (a flag, a text; a row of no number parameter gives one —). A default that HiGHS
    chooses is named as such."""
    defined = defined_parameters()
    rows = parameter_rows()
    assert len({page for page, *_ in rows}) >= 7
    wrong = []
    for page, line, names, default, cell in rows:
        where = "%s:%d %s" % (page, line, names)
        missing = [n for n in names if n not in defined]
        if missing:
            wrong.append("%s: %s not defined" % (where, missing))
            continue
        given = re.findall(r"\[([^\],]+), ([^\]]+)\]|—", cell)
        ranges = [defined[n][1] for n in names]
        if not (given == [("", "")] and all(r is None for r in ranges)):
            stated = [None if a == "" else (float(a), float(b)) for a, b in given]
            if stated != ranges:
                wrong.append("%s: range %s, defined %s" % (where, cell, ranges))
        if default.startswith("HiGHS's"):
            continue
        values = [v.strip() for v in re.split(r",(?![^(]*\))", default)]
        if len(values) == 1:
            values *= len(names)
        if len(values) != len(names) or not all(same_value(v, defined[n][0]) for v, n in zip(values, names)):
            wrong.append("%s: default %s, defined %s" % (where, default, [defined[n][0] for n in names]))
    assert not wrong, "\n".join(wrong)
