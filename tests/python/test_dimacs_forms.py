"""The DIMACS forms that readers could read apart, on every CNF and WCNF reader (the framework's and
VAZA's, DADE's, RURE's and ZAVI's own): each form has one reading on all of them, an answer (with
the warning of text not read as written, where there is one) or a refusal with an error line, and
no log line holds a byte outside printable ASCII."""
import re

import pytest

from reader_roads import ROADS, assert_no_raw_byte, reader, write

# (form, text, the answer every reader gives or None for a refusal, a warning every reader logs).
# The CNF formulas: x1 or x2, not x1 (satisfiable, 10); with "-2 0" as well unsatisfiable (20).
# The WCNF ones: hard x1 or x2, soft not x1 of weight 3: optimum 0 (x2); with a hard "-2" 3.
CNF = [
    ("SATLIB trailer", "p cnf 2 2\n1 2 0\n-1 0\n%\n0\n", (10, []), None),
    ("SATLIB trailer with CR LF and blanks", "p cnf 2 2\r\n1 2 0\r\n-1 0\r\n % \r\n 0 \r\n\r\n", (10, []), None),
    ("a clause after the trailer", "p cnf 2 3\n1 2 0\n-1 0\n%\n0\n-2 0\n", (10, []),
     "the text after the '%' line 4 is not read: lines with text 1, the first in line 6."),
    ("clauses right after the '%' line", "p cnf 2 4\n1 2 0\n%\n-1 0\n-2 0\n", (10, []),
     "the text after the '%' line 3 is not read: lines with text 2, the first in line 4."),
    ("an indented trailer, a clause after it", "p cnf 2 3\r\n1 2 0\r\n-1 0\r\n  %\r\n0\r\n-2 0\r\n", (10, []),
     "the text after the '%' line 4 is not read: lines with text 1, the first in line 6."),
    ("a comment after the trailer", "p cnf 2 2\n1 2 0\n-1 0\n%\n0\nc done\n", (10, []), None),
    ("'%' within a line", "p cnf 2 2\n1 2 0\n-1 0 %\n", None, None),
    ("a header count above the clauses", "p cnf 2 5\n1 2 0\n-1 0\n-2 0\n", (20, []),
     "wrong number of clauses: clauses from header(5) != received clause count(3)."),
    ("a header count below the clauses", "p cnf 2 1\n1 2 0\n-1 0\n-2 0\n", (20, []),
     "wrong number of clauses: clauses from header(1) != received clause count(3)."),
    ("the header count of the clauses", "p cnf 2 3\n1 2 0\n-1 0\n-2 0\n", (20, []), None),
    # Both header counts above the text's: the clause count is warned about beside the variables'.
    ("header counts above the variables and the clauses", "p cnf 3 3\n1 2 0\n-1 0\n", (10, []),
     "wrong number of clauses: clauses from header(3) != received clause count(2)."),
    ("a literal written +1", "p cnf 2 2\n+1 2 0\n-1 0\n", None, None),
    ("a literal written +2 after others", "p cnf 2 2\n1 2 0\n-1 +2 0\n", None, None),
    ("a literal written -1", "p cnf 2 2\n1 2 0\n-1 0\n", (10, []), None),
]
WCNF = [
    ("SATLIB trailer", "p wcnf 2 2 10\n10 1 2 0\n3 -1 0\n%\n0\n", (30, ["0"]), None),
    ("a clause after the trailer", "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n%\n0\n10 -2 0\n", (30, ["0"]),
     "the text after the '%' line 4 is not read: lines with text 1, the first in line 6."),
    ("a header count above the clauses", "p wcnf 2 4 10\n10 1 2 0\n3 -1 0\n10 -2 0\n", (30, ["3"]),
     "wrong number of clauses: clauses from header(4) != received clause count(3)."),
    ("a header count below the clauses", "p wcnf 2 1 10\n10 1 2 0\n3 -1 0\n10 -2 0\n", (30, ["3"]),
     "wrong number of clauses: clauses from header(1) != received clause count(3)."),
    ("header counts above the variables and the clauses", "p wcnf 3 3 10\n10 1 2 0\n3 -1 0\n", (30, ["0"]),
     "wrong number of clauses: clauses from header(3) != received clause count(2)."),
    ("a literal written +1", "p wcnf 2 2 10\n10 +1 2 0\n3 -1 0\n", None, None),
    ("a hard literal written +2", "p wcnf 2 2 10\n10 1 +2 0\n3 -1 0\n", None, None),
]


@pytest.mark.parametrize("fmt,form,text,answer,warning",
                         [("cnf",) + case for case in CNF] + [("wcnf",) + case for case in WCNF],
                         ids=["%s: %s" % (f, c[0]) for f, cases in (("cnf", CNF), ("wcnf", WCNF)) for c in cases])
def test_each_form_has_one_reading_on_every_reader(fmt, form, text, answer, warning, capfd):
    path = write("t." + fmt, text)
    for road, run in ROADS[fmt]:
        got, log, raw = reader(run, capfd)(path)
        assert_no_raw_byte(raw, road)
        assert got == answer, (road, form, got, log[-3000:])
        if answer is None:
            assert re.search(r"\{ERROR\}", log), (road, form, log[-3000:])
        elif warning is not None:
            assert re.search(r"\{WARNG\}\|\[\w+\] DIMACS format (MaxSAT )?parsing warning: " + re.escape(warning), log), \
                (road, form, log[-3000:])
        else:
            assert "parsing warning" not in log, (road, form, log[-3000:])
