"""A parser whose guard of the ANTLR runtime's locks could not be set says so: one warning line at
the first parse, with why. A policy that refuses to make the runtime's read-only pages writable (a
seccomp filter of the child interpreter, made before the module is loaded) leaves the runtime's lock
calls unbound; without the filter the guard is on and no such line is written. Before, the module
ran unguarded and said nothing."""
import os

import pytest

from child_check import run_child

RUNTIME = "libantlr4-runtime.so.4.9"
WARNING = ("The parser's lock guard is off: the runtime's lock-call slots cannot be made writable; a parse that runs "
           "out of memory may leave the runtime's lock held, and every later parse waits for it")

# Refuses mprotect(address, length, PROT_READ | PROT_WRITE) with EPERM for an address inside the
# runtime's read-only mappings, and allows every other call.
FILTER = """
import ctypes, struct
ctypes.CDLL(%(runtime)r)
spans = []
with open("/proc/self/maps") as maps:
    for line in maps:
        fields = line.split()
        if len(fields) >= 6 and fields[5].endswith(%(runtime)r) and fields[1].startswith("r-"):
            lo, hi = (int(v, 16) for v in fields[0].split("-"))
            spans.append((lo, hi))
lo, hi = min(s[0] for s in spans), max(s[1] for s in spans)
assert lo >> 32 == (hi - 1) >> 32, "the runtime's mappings cross a 4 GiB line"
LD, JEQ, JGE, RET = 0x20, 0x15, 0x35, 0x06
ALLOW, EPERM = 0x7fff0000, 0x00050001
program = [
    (LD, 0, 0, 4), (JEQ, 0, 10, 0xC000003E),          # x86-64 calls only
    (LD, 0, 0, 0), (JEQ, 0, 8, 10),                    # mprotect
    (LD, 0, 0, 32), (JEQ, 0, 6, 3),                    # PROT_READ | PROT_WRITE
    (LD, 0, 0, 20), (JEQ, 0, 4, lo >> 32),             # the address's high word
    (LD, 0, 0, 16), (JGE, 0, 2, lo & 0xffffffff),      # lo <= address
    (JGE, 1, 0, hi & 0xffffffff),                      # address < hi
    (RET, 0, 0, EPERM),
    (RET, 0, 0, ALLOW),
]
code = b"".join(struct.pack("HBBI", *op) for op in program)
buffer = ctypes.create_string_buffer(code)
fprog = struct.pack("HxxxxxxQ", len(program), ctypes.addressof(buffer))
libc = ctypes.CDLL(None, use_errno=True)
assert libc.prctl(38, 1, 0, 0, 0) == 0                 # PR_SET_NO_NEW_PRIVS
assert libc.prctl(22, 2, ctypes.c_char_p(fprog), 0, 0) == 0, ctypes.get_errno()   # PR_SET_SECCOMP, filter
"""

CHILD = """
import os
%(filter)s
from dulmet import talvex as tx
m = tx.manager()
assert m.init({"log_console_enable": "false", "log_file_enable": "true", "log_file_folder": %(folder)r})
answers = []
for name in ("first", "second"):
    e = m.create_formula_encoder(name)
    e.create_variables("x", [4, 3])
    e.add_constraint("bx.or_s([x(0, 0), ~x(1, 2), x(2, 1)])", "Foralls: {}")
    e.add_constraint("bx.and_s([bx.or_s([x(3, 0), x(2, 1)]), ~x(1, 1)])", "Foralls: {}")
    answers.append((e.generate_cnf(), e.get_cnf_storage().get_hard_clauses_count()))
m.stop()
print(repr(answers), flush=True)
"""


@pytest.mark.parametrize("refused", [True, False], ids=["writes_refused", "writes_allowed"])
def test_a_guard_that_could_not_be_set_is_said_once_at_the_first_parse(tmp_path, refused):
    folder = str(tmp_path / "log")
    os.mkdir(folder)
    code = CHILD % dict(filter=FILTER % dict(runtime=RUNTIME) if refused else "", folder=folder)
    status, lines, err = run_child(code, deadline=60)
    assert status == 0, (lines[-5:], err[-3000:])
    answers = eval(lines[-1])
    assert answers[0] == answers[1] and answers[0][0] is True
    logs = [name for name in os.listdir(folder) if name.endswith(".log")]
    assert len(logs) == 1, logs
    with open(os.path.join(folder, logs[0])) as f:
        warnings = [line for line in f if "lock guard is off" in line]
    assert len(warnings) == (1 if refused else 0), warnings
    if refused:
        assert WARNING in warnings[0]
