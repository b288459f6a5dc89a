"""Keeps the documentation true: every fenced Python example in README.md and docs/*.md runs, and
every `build/tvx` command line in their shell blocks ends with the exit status the text states.

Conventions of the documents:
- A ```python block runs as a whole program in a scratch folder that holds links to build/, samples/
  and examples/ (so relative paths read as in the repository). A block right after a line
  `<!-- fragment -->` is a fragment and is not run.
- When a ```python block is followed by a line `Output:` and a fenced block, the program's standard
  output, less the system's log lines, must be that block, line by line (trailing blanks ignored).
- In a ```sh block, a line starting with `build/tvx ` is run in the same kind of folder; it must end
  with a comment `# exit N` giving its exit status.
"""
import os
import re
import shlex
import subprocess
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
DOCS = [os.path.join(ROOT, "README.md")] + sorted(
    os.path.join(ROOT, "docs", n) for n in os.listdir(os.path.join(ROOT, "docs")) if n.endswith(".md"))

FENCE = re.compile(r"^```(\w*)\s*$")
EXIT = re.compile(r"#\s*exit\s+(\d+)\s*$")
LOG_LINE = re.compile(r"^\(\d\d:\d\d:\d\d\.\d+\)\{")


def blocks(path):
    """(language, first line number, lines, fragment mark, expected output or None) per fenced block."""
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
        found.append([lang, start + 1, lines[start:end], prev == "<!-- fragment -->", None])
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
        for lang, line, text, fragment, expected in blocks(path):
            if fragment:
                continue
            if kind == "python" and lang == "python":
                out.append(pytest.param(text, expected, id="%s:%d" % (name, line)))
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


@pytest.mark.parametrize("text,expected", cases("python"))
def test_python_example_runs(text, expected, scratch):
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.join(BUILD, "python"), ROOT]))
    proc = subprocess.run([sys.executable, "-c", "\n".join(text)], cwd=scratch, env=env, capture_output=True,
                          text=True, timeout=300)
    assert proc.returncode == 0, proc.stderr[-3000:]
    if expected is not None:
        got = [t.rstrip() for t in proc.stdout.rstrip("\n").split("\n") if not LOG_LINE.match(t)]
        assert got == [t.rstrip() for t in expected], proc.stdout


@pytest.mark.parametrize("cmd", cases("sh"))
def test_command_line_has_its_stated_exit_status(cmd, scratch):
    m = EXIT.search(cmd)
    assert m, "a build/tvx line states its exit status with '# exit N'"
    args = shlex.split(cmd[:m.start()])
    proc = subprocess.run(args, cwd=scratch, capture_output=True, timeout=300)
    assert proc.returncode == int(m.group(1)), proc.stdout.decode(errors="replace")[-3000:]
