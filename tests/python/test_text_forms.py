"""Text forms on every reader of each format and on the configuration reader: CR LF, CR line ends, a
CR alone inside a line (a line end there, as LF), a UTF-8 byte-order mark, tabs for blanks, NUL
padding at the end, no last line end, a NUL or a 0xFF byte inside a token, a Latin-1 byte in a
name (formats with names), and MPS card sequence numbers. Every reader of a format gives the plain
text's answer (with the CR alone, the answer of the text with LF for it), or every one refuses the
file with an error line naming the line; every log line is printable ASCII (a name's byte 0xE9 is
shown as \\xE9)."""
import re

import pytest

from reader_roads import ROADS, assert_no_raw_byte, reader, write

# Each model marks a token with "@" (where a NUL or another byte goes) and a blank between two tokens
# with "^" (where a CR alone goes); the line of "@" is the line a refusal names.
MODELS = {
    # UNSAT only with all three clauses.
    "cnf": ("m.cnf", "c small model\np cnf 2 3\n1^2 0\n-1 0\n-@2 0\n"),
    # Optimum 3 only with every clause.
    "wcnf": ("m.wcnf", "c small model\np wcnf 2 3 10\n10^1 2 0\n10 -1 0\n@3 -2 0\n"),
    "opb": ("m.opb", "* #variable= 2 #constraint= 2\nmin: +@3 x2 ;\n+1^x1 +1 x2 >= 1 ;\n+1 ~x1 >= 1 ;\n"),
    # min x with x >= 1 and x >= 5: 5 only with both rows.
    "lp": ("m.lp", "Minimize\n obj:^x\nSubject To\n c1: x >= 1\n c2: x >= @5\nEnd\n"),
    # (A CR inside an MPS data line would start a line at column 1, which names a section.)
    "mps": ("m.mps", "NAME m\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n x obj 1 c1 1\n^ x c2 1\nRHS\n"
                     " rhs c1 1 c2 @5\nBOUNDS\n FR bnd x\nENDATA\n"),
    "ztlp": ("m.ztlp", "p rows=2  columns=1  cells=2  objectives=1  lhs=2 \nt 0 1\nc 0  \t\"x\"\n"
                       "r 0 [1 G +inf] \t\"c1\"\na 0 0 1\nr 1 [@5 G +inf] \t\"c2\"\na 1^0 1\n"),
    "cfg": ("m.cfg", "# settings\nzavi.global_time_limit = 31\ndade.verbose_level = @2\nlog_file_folder =^\"logs_x\"\n"),
}

FORMS = {
    "CR LF": lambda t: t.replace("\n", "\r\n"),
    "CR line ends": lambda t: t.replace("\n", "\r"),
    "a CR alone in a line": lambda t: t.replace("^", "\r"),
    "byte-order mark": lambda t: "\ufeff" + t,
    "tabs": lambda t: t.replace(" ", "\t"),
    "NUL padding": lambda t: t + "\0\0\0",
    "no last line end": lambda t: t.rstrip("\n"),
    "NUL inside a token": lambda t: t.replace("@", "@\0"),
    "0xFF inside a token": lambda t: t.replace("@", "@\udcff"),
    # The models name their one column x (and nothing else holds an x).
    "a Latin-1 byte in a name": lambda t: t.replace("x", "x\udce9"),
    # MPS: letters and digits in columns 73-80 of every line, right-aligned, as card decks hold them.
    "card sequence numbers": lambda t: "".join(
        line.ljust(72) + ("A%d" % (10 * k + 10)).rjust(8) + "\n" for k, line in enumerate(t.split("\n")[:-1])),
}
# The formats whose models hold names.
NAMED = {"lp", "mps", "ztlp"}
REFUSED = {"NUL inside a token", "0xFF inside a token"}


@pytest.mark.parametrize("fmt,form", [(fmt, form) for fmt in MODELS for form in FORMS
                                      if (form != "a Latin-1 byte in a name" or fmt in NAMED)
                                      and (form != "card sequence numbers" or fmt == "mps")])
def test_each_text_form_reads_alike_on_every_reader(fmt, form, capfd):
    name, model = MODELS[fmt]
    plain = model.replace("@", "").replace("^", " ")
    spot_line = model[:model.index("@")].count("\n") + 1
    text = FORMS[form](model).replace("@", "").replace("^", " ")
    outcomes = []
    for road, run in ROADS[fmt]:
        call = reader(run, capfd)
        expected = call(write("plain_" + name, plain))[0]
        assert expected is not None, (road, "the plain text is read")
        if form == "a CR alone in a line":
            # A CR alone ends a line, as LF does: the text reads as the one with a line end there.
            expected = call(write("lf_" + name, model.replace("@", "").replace("^", "\n")))[0]
        answer, log, raw = call(write("form_" + name, text))
        assert_no_raw_byte(raw, road)
        if fmt == "cfg" and form != "a CR alone in a line":
            # A line holding a byte no setting holds is skipped with its warning; the others are read.
            if form in REFUSED:
                assert answer == (expected[0], "0", expected[2]), (road, answer)
                shown = "holds a NUL byte (0x00); it is skipped" if "NUL" in form else "\\xFF2"
                assert shown in log, log[-3000:]
            else:
                assert answer == expected, (road, answer, expected)
            continue
        outcomes.append(answer is None)
        if form not in REFUSED:
            assert answer == expected, (road, form, answer, expected, log[-3000:])
            if answer is None:
                assert re.search(r"ERROR|[Ee]rror", log), (road, form, log[-3000:])
            continue
        assert answer is None, (road, form, answer, log[-3000:])
        if "NUL" in form:
            assert re.search(r"NUL byte in line %d \(file pos \d+\) before the end of the file; the file is refused"
                             % spot_line, log), (road, log[-3000:])
        elif not (fmt == "lp" and road == "LinearSolver.readModel"):  # HiGHS's LP reader names no token
            assert "\\xFF" in log or "0xFF" in log, (road, log[-3000:])
    assert len(set(outcomes)) <= 1, outcomes
