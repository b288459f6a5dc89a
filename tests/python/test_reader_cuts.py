"""Every prefix of a small model's text, as a writer that dies there leaves it in a pipe, and a table
of malformed tokens, on every reader of each format: each text is refused with an error line, or
read as the model it is. The model a text is comes from an independent reading: PBParser's for
OPB, a reference reading here for CNF and WCNF, and for LP, MPS and ZTLP, whose cut texts lack the
keyword that ends them, the whole text's answer on every road that reads it."""
import itertools
import re
from concurrent.futures import ThreadPoolExecutor

import pytest

import dulmet.talvex as tx
from reader_roads import ROADS, assert_no_raw_byte, reader, write

C = tx.pbct.Comparator_type

MODELS = {
    # UNSAT only with all three clauses.
    "cnf": "c small model\np cnf 2 3\n1 2 0\n-1 0\n-2 0\n",
    # Optimum 3 only with every clause.
    "wcnf": "c small model\np wcnf 2 3 10\n10 1 2 0\n10 -1 0\n3 -2 0\n",
    # Unsatisfiable; without the last 4 bytes (">= 1" for ">= 12") its optimum is -2.
    "opb": "* #variable= 3 #constraint= 2\nmin: -1 x1 -1 x2 -1 x3 ;\n+1 ~x1 +1 ~x2 >= 1 ;\n+1 ~x2 +1 ~x3 >= 12 ;\n",
    "lp": "Minimize\n obj: x\nSubject To\n c1: x >= 1\n c2: x >= 5\nEnd\n",
    "mps": "NAME m\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n x obj 1 c1 1\n x c2 1\nRHS\n rhs c1 1 c2 5\nENDATA\n",
    "ztlp": ("p rows=2  columns=1  cells=2  objectives=1  lhs=2 \nt 0 1\nc 0  \t\"x\"\nr 0 [1 G +inf] \t\"c1\"\n"
             "a 0 0 1\nr 1 [5 G +inf] \t\"c2\"\na 1 0 1\n"),
}

# Malformed copies of each model: (what, the text before, the text after). A reader refuses each, or
# reads it as the reference reads it.
MALFORMED = {
    "cnf": [("a number run into a letter", "-1 0\n", "-1x 0\n"), ("a number run into a number", "1 2 0", "1-2 0"), ("a hex number", "-2 0", "-0x2 0"),
            ("an exponent", "-2 0", "-2e0 0"), ("a sign alone", "-2 0", "- 2 0"), ("a doubled sign", "-2 0", "--2 0"),
            ("a doubled blank", "1 2 0", "1  2 0"), ("text after the header", "p cnf 2 3", "p cnf 2 3 x")],
    "wcnf": [("a weight run into a literal", "3 -2 0", "3-2 0"), ("a hex weight", "3 -2 0", "0x3 -2 0"),
             ("a letter in a weight", "3 -2 0", "3a -2 0"), ("a literal run into a letter", "3 -2 0", "3 -2x 0"),
             ("a doubled blank", "3 -2 0", "3  -2 0"), ("a top weight that is no number", "2 3 10", "2 3 1O")],
    "opb": [("a number run into a name", "+1 ~x1", "+1e2 x1"), ("a coefficient run into its literal", "+1 ~x1", "+1~x1"),
            ("a hex bound", ">= 1 ;", ">= 0x1 ;"), ("a hex coefficient", "+1 ~x2 +1 ~x3", "+0x1 ~x2 +1 ~x3"),
            ("an exponent", ">= 12 ;", ">= 1e1 ;"), ("an operator typo", ">= 1 ;", "=> 1 ;"),
            ("a sign alone", ">= 1 ;", "> 1 ;"), ("a doubled sign", ">= 1 ;", ">= >= 1 ;"),
            ("a number run into a word", ">= 12 ;", ">= 12abc ;"), ("two numbers on the right", ">= 12 ;", ">= 1 2 ;"),
            ("text after the ';'", ">= 12 ;\n", ">= 12 ; x\n"), ("a doubled ';'", ">= 12 ;\n", ">= 12 ;;\n"),
            ("a missing ';'", ">= 1 ;\n", ">= 1\n"), ("a missing blank between terms", "+1 ~x1 +1", "+1 ~x1+1"),
            ("a fraction", "-1 x2", "-1.5 x2"), ("a term without coefficient", "+1 ~x1 +1 ~x2", "~x1 +1 ~x2")],
    "lp": [("a number run into a name", "x >= 5", "x >= 5abc"), ("a hex number", "x >= 5", "x >= 0x5"),
           ("two numbers on the right", "x >= 5", "x >= 5 5"), ("an operator typo", "x >= 5", "x >== 5"),
           ("a doubled sign", "x >= 5", "x >= >= 5"), ("text after End", "End\n", "End\nx\n")],
    "mps": [("a number run into a name", "c2 5", "c2 5abc"), ("a hex number", "c2 5", "c2 0x5"),
            ("a comma for a point", "c2 5", "c2 5,0"), ("a missing value", " x c2 1", " x c2"),
            ("a doubled blank", " x c2 1", " x  c2  1")],
    "ztlp": [("a number run into a name", "a 1 0 1", "a 1 0 1abc"), ("a hex index", "a 1 0 1", "a 0x1 0 1"),
             ("a missing value", "a 1 0 1", "a 1 0")],
}


def satisfied(clause, bits):
    return any(bits[abs(l) - 1] == (l > 0) for l in clause)


def cnf_reference(text):
    """SAT (10) or UNSAT (20) of the text as DIMACS CNF, as a SAT engine answers: clauses end at 0, a
    last one without it is closed; None for a text that is none (a token that is no integer, a
    literal beyond the header)."""
    variables, clauses, clause = None, [], []
    for line in text.split("\n"):
        words = line.split()
        if not words or words[0] == "c":
            continue
        if words[0] == "p":
            # Words after the counts are left to the reader: a warning or a refusal.
            if len(words) < 4 or words[1] != "cnf" or not all(re.fullmatch(r"\d+", w) for w in words[2:4]):
                return None
            variables = int(words[2])
            continue
        for w in words:
            if variables is None or not re.fullmatch(r"-?\d+", w) or abs(int(w)) > variables:
                return None
            if int(w) == 0:
                clauses.append(clause)
                clause = []
            else:
                clause.append(int(w))
    clauses += [clause] if clause else []
    n = variables or 0
    sat = any(all(satisfied(c, b) for c in clauses) for b in itertools.product([False, True], repeat=n))
    return (10 if sat else 20), []


def wcnf_reference(text):
    """The optimum of the text as WCNF with a top weight (a clause from it on is hard), one clause a
    line, a last one without its 0 closed and a weight alone adding nothing; None for no WCNF."""
    top, variables, hard, soft = None, None, [], []
    for line in text.split("\n"):
        words = line.split()
        if not words or words[0] == "c":
            continue
        if words[0] == "p":
            if words[1:2] != ["wcnf"] or len(words) not in (4, 5) or not all(re.fullmatch(r"\d+", w) for w in words[2:]):
                return None
            variables, top = int(words[2]), int(words[4]) if len(words) == 5 else None
            continue
        if variables is None or not all(re.fullmatch(r"-?\d+", w) for w in words) or int(words[0]) < 0:
            return None
        lits = [int(w) for w in words[1:]]
        if 0 in lits and lits.index(0) != len(lits) - 1 or any(abs(l) > variables for l in lits):
            return None
        lits = [l for l in lits if l]
        if lits:
            (hard if top is not None and int(words[0]) >= top else soft).append((lits, int(words[0])))
    costs = [sum(w for c, w in soft if not satisfied(c, b)) for b in itertools.product([False, True], repeat=variables or 0)
             if all(satisfied(c, b) for c, _ in hard)]
    return (30, [str(min(costs))]) if costs else (20, [])


def opb_reference(path):
    """ZAVI's answer to the model PBParser reads: the optimum of its objective (OPB objective value)
    over the assignments that meet its constraints, 20 when none does; None when it refuses."""
    parser = tx.pbct.PBParser()
    try:
        constraints = parser.parse_file(path)
    except ValueError:
        return None
    value = lambda terms, bits: sum(w.weight * (bits[abs(w.lit) - 1] == (w.lit > 0)) for w in terms)  # noqa: E731

    def holds(c, bits):
        s = value(c.get_weighted_literals(), bits)
        return {C.GEQ: lambda: s >= c.get_geq(), C.LEQ: lambda: s <= c.get_leq(),
                C.BOTH: lambda: c.get_geq() <= s <= c.get_leq()}[c.get_comparator()]()
    objective = parser.get_obj_constraint().get_weighted_literals() if parser.has_objective_function() else []
    values = [value(objective, bits) for bits in itertools.product([False, True], repeat=parser.get_max_var_id())
              if all(holds(c, bits) for c in constraints)]
    return (30, [str(min(values)) if objective else "0"]) if values else (20, [])


REFERENCE = {"cnf": cnf_reference, "wcnf": wcnf_reference}


def check_roads(fmt, texts, capfd, expected, skip=()):
    """Reads each text on every road of the format (tvx's roads four at a time). Each road refuses a
    text with an error line or answers as `expected(road, index)` does (None: the text must be
    refused)."""
    paths = [write("t%d.%s" % (k, fmt), t) for k, t in enumerate(texts)]
    for road, run in ROADS[fmt]:
        if road in skip:
            continue
        call = reader(run, capfd)
        if road in ("PBParser", "LinearSolver.readModel"):  # in this process, whose output capfd takes
            results = [call(p) for p in paths]
        else:
            with ThreadPoolExecutor(4) as pool:
                results = list(pool.map(call, paths))
        for k, (answer, log, raw) in enumerate(results):
            assert_no_raw_byte(raw, road)
            want = expected(road, k)
            if answer is None:
                assert re.search(r"ERROR|[Ee]rror", log), (road, texts[k], log[-2000:])
            else:
                assert want is not None and answer == want, (road, repr(texts[k]), answer, want, log[-2000:])


def prefixes(model):
    return [model[:n] for n in range(len(model) + 1)]


def whole_answers(fmt, capfd):
    """The whole model's answer on each road of the format."""
    answers = {road: reader(run, capfd)(write("whole." + fmt, MODELS[fmt]))[0] for road, run in ROADS[fmt]}
    assert all(a is not None for a in answers.values()), answers
    return answers


@pytest.mark.parametrize("fmt", list(MODELS))
def test_every_prefix_is_refused_or_read_as_the_model_it_is(fmt, capfd):
    texts = [MODELS[fmt][:n] for n in range(len(MODELS[fmt]) + 1)]
    if fmt in REFERENCE:
        answers = [REFERENCE[fmt](t) for t in texts]
        check_roads(fmt, texts, capfd, lambda road, k: answers[k])
    elif fmt == "opb":
        header = MODELS[fmt].index("\n") + 1
        # Cut inside the header comment, the text is a comment: the empty model. PBParser, which
        # takes no text without its whole header, refuses it; past the header both read alike.
        answers = [(30, ["0"]) if len(t) < header else opb_reference(write("r%d.opb" % k, t)) for k, t in enumerate(texts)]
        check_roads(fmt, texts, capfd, lambda road, k: answers[k], skip=("PBParser",))  # the reference
        zavi = ROADS["opb"][0][1]
        assert all((zavi(write("z.opb", t))[0] is None) == (answers[k] is None)
                   for k, t in enumerate(texts) if len(t) >= header)
    else:
        # Every cut lacks the keyword that ends the text (End, ENDATA) or, for ZTLP, a line the
        # header counts; only its last line end may go.
        whole = whole_answers(fmt, capfd)
        check_roads(fmt, texts, capfd, lambda road, k: whole[road] if texts[k].rstrip() == MODELS[fmt].rstrip() else None)


@pytest.mark.parametrize("fmt", list(MALFORMED))
def test_malformed_tokens_are_refused_or_read_as_the_model_they_make(fmt, capfd):
    texts = []
    for what, before, after in MALFORMED[fmt]:
        assert before in MODELS[fmt], what
        texts.append(MODELS[fmt].replace(before, after, 1))
    if fmt in REFERENCE:
        answers = [REFERENCE[fmt](t) for t in texts]
        check_roads(fmt, texts, capfd, lambda road, k: answers[k])
    elif fmt == "opb":
        # PBParser refuses each: so does ZAVI's reader.
        assert [opb_reference(write("r%d.opb" % k, t)) for k, t in enumerate(texts)] == [None] * len(texts)
        check_roads(fmt, texts, capfd, lambda road, k: None)
    else:
        # A doubled blank leaves the model, and the LP readers end at End; the other tokens refuse it.
        whole = whole_answers(fmt, capfd)
        harmless = lambda what: "blank" in what or what == "text after End"  # noqa: E731
        check_roads(fmt, texts, capfd, lambda road, k: whole[road] if harmless(MALFORMED[fmt][k][0]) else None)
