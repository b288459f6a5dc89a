"""pbct constraints, clause sinks, allocator, encoders and the OPB reader; encodings are checked
against brute force over every assignment of the constraint's variables."""
import pytest

from dulmet.talvex import pbct as pb
from help_check import assert_help_names
from pb_check import assert_encodes, term_sum

C = pb.Comparator_type


def wl(*pairs):
    return [pb.WeightedLit(l, w) for l, w in pairs]


# ---- values ---------------------------------------------------------------------------------

@pytest.mark.parametrize("lit, weight, text", [
    (5, 3, "3 5"), (4, -2, "-2 ~4"), (-7, 1, "1 -7"),
    (-2 ** 31, -2 ** 63, ("%d ~%d" % (-2 ** 63, -2 ** 31))[:27]),
])
def test_weighted_lit_text(lit, weight, text):
    w = pb.WeightedLit(lit, weight)
    assert str(w) == repr(w) == text and w.to_string("") is None


def test_weighted_lit_comparisons():
    assert pb.WeightedLit(1, 2) == pb.WeightedLit(1, 9) and pb.WeightedLit(1, 2) < pb.WeightedLit(2, 0)
    assert pb.WeightedLit(3, 0) > pb.WeightedLit(-4, 0) and pb.WeightedLit(1, 0) != pb.WeightedLit(2, 0)
    assert pb.WeightedLit.comp_variable_des_var(pb.WeightedLit(-5, 1), pb.WeightedLit(3, 1))
    assert pb.WeightedLit.comp_variable_asc(pb.WeightedLit(1, 1), pb.WeightedLit(1, 2))
    assert pb.WeightedLit.comp_variable_des(pb.WeightedLit(1, 3), pb.WeightedLit(1, 2))
    with pytest.raises(TypeError):
        hash(pb.WeightedLit(1, 1))
    w = pb.WeightedLit()
    assert (w.lit, w.weight) == (0, 0)
    copy = pb.WeightedLit(pb.WeightedLit(2, 3))
    copy.weight = 8
    assert (copy.lit, copy.weight) == (2, 8)


def test_constraint_bounds_and_texts():
    terms = wl((1, 1), (2, 2))
    both = pb.PBConstraint(terms, C.BOTH, 3)
    assert (both.get_leq(), both.get_geq()) == (3, 3)
    two = pb.PBConstraint(terms, C.BOTH, 1, 4)
    assert (two.get_leq(), two.get_geq()) == (1, 4)
    assert pb.PBConstraint(terms, C.GEQ, 2).get_leq() == 0
    c = pb.PBConstraint(terms, C.BOTH, 4, 1)
    assert repr(c) == "1 <= +x1+2x2 <= 4" and str(c) == "[1, 1]  [2, 2]  "
    assert pb.PBConstraint().get_comparator() == C.LEQ and str(pb.PBConstraint()) == ""
    neg = pb.PBConstraint(wl((1, -3), (2, 5), (3, -1)), C.LEQ, 2)
    assert (neg.get_min_sum(), neg.get_max_sum(), neg.get_n()) == (-4, 5, 3)
    neg.add_conditional(7)
    neg.add_conditionals([8, 9])
    assert neg.get_conditionals() == [7, 8, 9] and neg.get_leq_constraint().get_conditionals() == [7, 8, 9]
    g = neg.get_geq_constraint()
    assert g.get_comparator() == C.GEQ and [w.lit for w in g.get_weighted_literals()] == [1, 2, 3]
    neg.clear_conditionals()
    assert neg.get_conditionals() == []
    lits = neg.weighted_literals()
    lits.append(pb.WeightedLit(9, 9))
    assert neg.get_n() == 3
    s = pb.SimplePBConstraint()
    assert s.get_type() == pb.PBTYPE.DONTCARE and str(s) == "DONTCARE\n"
    s = pb.SimplePBConstraint(7, 4, pb.PBTYPE.PB, wl((1, 4), (2, 3)), C.LEQ, 5)
    assert (s.get_max_sum(), s.get_max_weight(), s.get_type()) == (7, 4, pb.PBTYPE.PB)
    for obj in (c, s):
        obj.print(False)
        obj.print_nonl(True)
    c.print_geq(False)


def test_inc_constraint_defaults_and_texts():
    assert pb.IncPBConstraint().get_comparator() == C.BOTH and repr(pb.IncPBConstraint()) == "TRUE"
    c = pb.IncPBConstraint(wl((1, 2), (-3, 1)), C.BOTH, 5)
    assert (c.get_leq(), c.get_geq()) == (0, 5)
    c.add_conditional(4)
    assert repr(c) == "[4,] => 2 x1, +1 -x3, >= 5  =< 0,"
    assert c.get_inc_simple_pb_constraint() is None and c.get_leq_constraint().get_conditionals() == []
    assert c.get_non_inc_constraint().get_comparator() == C.BOTH
    c.print()


@pytest.mark.parametrize("call", [
    lambda: pb.PBConstraint([1, 2], C.LEQ, 1), lambda: pb.PBConstraint(wl((1, 1)), 0, 1),
    lambda: pb.PBConstraint(wl((1, 1)), C.LEQ, 1.5), lambda: pb.WeightedLit(2 ** 31, 1),
    lambda: pb.PBConstraint([None], C.LEQ, 1), lambda: pb.VectorClauseDatabase(None),
    lambda: pb.pb2cnf(None), lambda: pb.IncPBConstraint().set_inc_simple_pb_constraint(None),
    lambda: pb.VectorClauseDatabase().add_formula(None, pb.AuxVarManager(1)),
    lambda: pb.IncSimplePBConstraint().set_incremental_data(None),
    lambda: pb.pb2cnf().encode(pb.PBConstraint(), None, pb.AuxVarManager(1), 1),
    lambda: pb.pb2cnf().encode2(pb.PBConstraint(), None, pb.AuxVarManager(1)),
])
def test_bad_arguments_raise_type_error(call):
    with pytest.raises(TypeError):
        call()


# ---- clause sinks and allocator -------------------------------------------------------------

def test_vector_database_conditionals_duplicates_and_unsat():
    config = pb.PBConfig()
    db = pb.VectorClauseDatabase(config)
    db.add_conditional(3)
    db.add_clause([1])
    assert db.get_clauses() == [[1, -3]] and db.get_conditionals() == [3]
    config.check_for_dup_literals = True
    db2 = pb.VectorClauseDatabase(config)
    db2.add_clauses([[1, 1, 2, 1], [4]])
    assert db2.get_clauses() == [[1, 2, 1], [4]]
    assert str(db2) == repr(db2) == "1 2 1 0\n4 0\n" and db2.print_formula() == " 1 2 1 0\n 4 0\n"
    got = db2.get_clauses()
    got.append([9])
    assert len(db2.get_clauses()) == 2
    u = pb.VectorClauseDatabase(config)
    assert str(u) == "" and pb.ClauseDatabase.__repr__(u) == "0"
    u.add_unsat()
    assert u.get_clauses() == [[]] and u.is_set_to_unsat()
    u.reset_internal_unsat_state()
    assert not u.is_set_to_unsat() and u.get_clauses() == [[]]
    u.add_unsat()
    u.clear_database()
    assert u.get_clauses() == [] and not u.is_set_to_unsat()


def test_database_without_config_keeps_duplicates():
    db = pb.VectorClauseDatabase()
    db.add_conditional(2)
    db.add_clause([1, 1])
    assert db.get_clauses() == [[1, 1, -2]]


def test_aux_var_manager():
    a = pb.AuxVarManager(5)
    assert (a.get_variable(), a.get_variable(), a.get_biggest_returned_aux_var()) == (5, 6, 6)
    a.free_variable(5)
    a.free_variable(5)
    assert a.get_variable() == 5 and a.get_variable() == 7
    a.free_variables(4, 2)
    assert a.get_variable() == 8
    a.free_variables2([3, 4])
    assert [a.get_variable(), a.get_variable()] == [3, 4]
    a.reset_aux_vars_to(3)
    assert a.get_variable() == 3


def test_remembered_variables_reach_the_callers_list():
    a = pb.AuxVarManager(10)
    seen = ["kept"]
    a.start_remember_returned_variables(seen)
    a.get_variable()
    a.get_variable()
    pb.pb2cnf().encode2(pb.PBConstraint(wl((1, 1), (2, 2), (3, 3)), C.LEQ, 3), pb.VectorClauseDatabase(), a)
    a.stop_rememer_returned_variables()
    a.get_variable()
    assert seen[:3] == ["kept", 10, 11]
    assert seen[3:] == list(range(12, a.get_biggest_returned_aux_var()))


# ---- encoders -------------------------------------------------------------------------------

def encode(config, constraint, first=10):
    db = pb.VectorClauseDatabase(config)
    aux = pb.AuxVarManager(first)
    pb.pb2cnf(config).encode2(constraint, db, aux)
    return db.get_clauses(), aux


PB_TERMS = [(1, 3), (-2, 2), (3, 4), (4, 1), (-5, 2)]
CARD_TERMS = [(1, 1), (2, 1), (-3, 1), (4, 1), (5, 1)]


def holds(terms, comparator, leq, geq):
    def check(x):
        s = term_sum(terms, x)
        return {C.LEQ: s <= leq, C.GEQ: s >= geq, C.BOTH: geq <= s <= leq}[comparator]
    return check


PB_CASES = [(C.LEQ, 5, 0), (C.GEQ, 0, 6), (C.BOTH, 7, 3), (C.LEQ, 0, 0), (C.GEQ, 0, 13), (C.GEQ, 0, 12)]


@pytest.mark.parametrize("encoder", list(pb.PB_Encoder_type.__members__.values()))
@pytest.mark.parametrize("comparator, leq, geq", PB_CASES)
def test_pb_encoders_against_brute_force(encoder, comparator, leq, geq):
    config = pb.PBConfig()
    config.pb_encoder = encoder
    c = pb.PBConstraint(wl(*PB_TERMS), comparator, leq, geq)
    clauses, aux = encode(config, c)
    assert all(abs(l) <= 5 or 10 <= abs(l) <= aux.get_biggest_returned_aux_var() for cl in clauses for l in cl)
    assert_encodes(clauses, 5, holds(PB_TERMS, comparator, leq, geq))


BIG = 2 ** 31 - 1
LARGE_CASES = [
    ([(1, BIG), (2, BIG), (3, 1)], C.LEQ, 2 ** 31, 0),
    ([(1, 2 ** 52 + 1), (2, 2 ** 52), (3, 3), (4, 2 ** 52 - 1)], C.LEQ, 2 ** 53 + 1, 0),
    ([(1, 2 ** 62), (-2, 2 ** 62 - 9), (3, 7)], C.BOTH, 2 ** 62 + 7, 2 ** 62 - 9),
]


@pytest.mark.parametrize("encoder", [e for e in pb.PB_Encoder_type.__members__.values()
                                     if e != pb.PB_Encoder_type.SWC])
@pytest.mark.parametrize("terms, comparator, leq, geq", LARGE_CASES)
def test_pb_encoders_are_exact_at_large_weights(encoder, terms, comparator, leq, geq):
    config = pb.PBConfig()
    config.pb_encoder = encoder
    clauses, _ = encode(config, pb.PBConstraint(wl(*terms), comparator, leq, geq))
    assert_encodes(clauses, len(terms), holds(terms, comparator, leq, geq))


def test_unrepresentable_constraints_raise():
    # The sequential counter's registers would need 3 * 2^31 variables.
    config = pb.PBConfig()
    config.pb_encoder = pb.PB_Encoder_type.SWC
    with pytest.raises(ValueError, match="sequential weight counter"):
        encode(config, pb.PBConstraint(wl(*LARGE_CASES[0][0]), C.LEQ, 2 ** 31))
    formula = []
    with pytest.raises(ValueError):
        pb.pb2cnf(config).encode_leq([BIG, BIG, 1], [1, 2, 3], 2 ** 31, formula, 4)
    assert formula == []
    # Weights whose sum leaves 64 bits, whatever the encoder choice.
    for encoder in pb.PB_Encoder_type.__members__.values():
        config = pb.PBConfig()
        config.pb_encoder = encoder
        with pytest.raises(OverflowError, match="64-bit"):
            encode(config, pb.PBConstraint(wl((1, 2 ** 62), (2, 2 ** 62), (3, 2 ** 62), (4, 1)), C.LEQ, 2 ** 62 + 1))


@pytest.mark.parametrize("encoder", list(pb.AMK_Encoder_type.__members__.values()))
@pytest.mark.parametrize("comparator, leq, geq", [(C.LEQ, 2, 0), (C.GEQ, 0, 3), (C.BOTH, 3, 2)])
def test_cardinality_encoders_against_brute_force(encoder, comparator, leq, geq):
    config = pb.PBConfig()
    config.amk_encoder = encoder
    clauses, _ = encode(config, pb.PBConstraint(wl(*CARD_TERMS), comparator, leq, geq))
    assert_encodes(clauses, 5, holds(CARD_TERMS, comparator, leq, geq))


@pytest.mark.parametrize("encoder", list(pb.AMO_Encoder_type.__members__.values()))
@pytest.mark.parametrize("n", [2, 5, 7])
def test_at_most_one_encoders_against_brute_force(encoder, n):
    config = pb.PBConfig()
    config.amo_encoder = encoder
    terms = [(i if i % 2 else -i, 1) for i in range(1, n + 1)]
    clauses, _ = encode(config, pb.PBConstraint(wl(*terms), C.LEQ, 1))
    assert_encodes(clauses, n, holds(terms, C.LEQ, 1, 0))


def test_conditionals_guard_the_encoding():
    c = pb.PBConstraint(wl((1, 1), (2, 1), (3, 1)), C.LEQ, 1)
    c.add_conditional(4)
    clauses, _ = encode(pb.PBConfig(), c)
    assert_encodes(clauses, 4, lambda x: not x[4] or x[1] + x[2] + x[3] <= 1)


def test_config_change_reaches_an_existing_encoder():
    config = pb.PBConfig()
    stats = pb.Statistic()
    enc = pb.pb2cnf(config, stats)
    c = pb.PBConstraint(wl(*PB_TERMS), C.LEQ, 5)
    enc.encode2(c, pb.VectorClauseDatabase(config), pb.AuxVarManager(10))
    config.pb_encoder = pb.PB_Encoder_type.ADDER
    before = stats.adder_encodings
    enc.encode2(c, pb.VectorClauseDatabase(config), pb.AuxVarManager(10))
    assert stats.adder_encodings == before + 1 and stats.pb == 2
    del stats
    enc.encode2(c, pb.VectorClauseDatabase(config), pb.AuxVarManager(10))
    assert pb.pb2cnf(config, None) is not None


@pytest.mark.parametrize("method, args, check", [
    ("encode_at_most_k", ([1, -2, 3], 1), lambda x: x[1] + (not x[2]) + x[3] <= 1),
    ("encode_at_least_K", ([1, -2, 3], 2), lambda x: x[1] + (not x[2]) + x[3] >= 2),
    ("encode_leq", ([2, 3, 1], [1, 2, 3], 3), lambda x: 2 * x[1] + 3 * x[2] + x[3] <= 3),
    ("encode_geq", ([2, 3, 1], [1, 2, -3], 4), lambda x: 2 * x[1] + 3 * x[2] + (not x[3]) >= 4),
    ("encode_both", ([2, 3, 1], [1, 2, 3], 4, 2), lambda x: 2 <= 2 * x[1] + 3 * x[2] + x[3] <= 4),
])
def test_list_encoders_extend_the_callers_list(method, args, check):
    formula = [[7]]
    last = getattr(pb.pb2cnf(), method)(*args, formula, 4)
    assert formula[0] == [7] and last >= 3
    assert all(abs(l) <= 3 or 4 <= abs(l) <= last for cl in formula[1:] for l in cl)
    assert_encodes(formula[1:], 3, check)


def test_list_encoder_without_aux_takes_a_low_first_free_variable():
    formula = []
    assert pb.pb2cnf().encode_at_most_k([1, 2], 1, formula, 1) == 0
    assert formula == [[-2, -1]]


def test_list_encoder_length_mismatch_leaves_the_list():
    formula = [[1]]
    assert pb.pb2cnf().encode_leq([1, 2], [1], 1, formula, 4) == 0
    assert formula == [[1]]


# ---- incremental constraints ----------------------------------------------------------------

@pytest.mark.parametrize("comparator, leq, geq, steps", [
    (C.LEQ, 9, 0, [("leq", 7), ("leq", 4), ("leq", 8), ("leq", 0)]),
    (C.GEQ, 0, 2, [("geq", 4), ("geq", 7), ("geq", 3)]),
    (C.BOTH, 11, 1, [("leq", 8), ("geq", 3), ("leq", 6), ("geq", 5)]),
])
def test_incremental_tightening_against_brute_force(comparator, leq, geq, steps):
    terms = [(1, 3), (2, 2), (-3, 4), (4, 1), (5, 2)]
    config = pb.PBConfig()
    c = pb.IncPBConstraint(wl(*terms), comparator, leq, geq)
    db = pb.VectorClauseDatabase(config)
    aux = pb.AuxVarManager(10)
    enc = pb.pb2cnf(config)
    enc.encode_inc_inital(c, db, aux)
    assert c.get_inc_simple_pb_constraint() is not None
    assert_encodes(db.get_clauses(), 5, holds(terms, comparator, leq, geq))
    for side, value in steps:
        getattr(c, "encode_new_" + side)(value, db, aux)
        if side == "leq":
            leq = min(leq, value)
        else:
            geq = max(geq, value)
        assert (c.get_leq(), c.get_geq()) == (leq, geq)
        assert_encodes(db.get_clauses(), 5, holds(terms, comparator, leq, geq))


def test_tightening_without_incremental_data_changes_nothing():
    db = pb.VectorClauseDatabase(pb.PBConfig())
    c = pb.IncPBConstraint(wl((1, 1), (2, 1)), C.LEQ, 2)
    c.encode_new_leq(1, db, pb.AuxVarManager(5))
    assert c.get_leq() == 2 and db.get_clauses() == []
    both = pb.IncPBConstraint(wl((1, 1), (2, 1)), C.BOTH, 2, 0)
    both.encode_new_geq(1, db, pb.AuxVarManager(5))
    assert both.get_geq() == 0
    s = pb.IncSimplePBConstraint(2, 1, 0, pb.PBTYPE.AMK, wl((1, 1), (2, 1)), C.LEQ, 2)
    s.encode_new_leq(0, db, pb.AuxVarManager(5))
    s.encode_new_geq(1, db, pb.AuxVarManager(5))
    assert (s.get_leq(), s.get_geq()) == (2, 0) and db.get_clauses() == []


# ---- Python clause sinks --------------------------------------------------------------------

class Collect(pb.ClauseDatabase):
    def __init__(self, config):
        pb.ClauseDatabase.__init__(self, config)
        self.clauses = []

    def addClauseIntern(self, clause):
        self.clauses.append(clause)


def test_python_clause_sink_receives_every_clause():
    config = pb.PBConfig()
    c = pb.PBConstraint(wl(*PB_TERMS), C.BOTH, 7, 3)
    expected, _ = encode(config, c)
    sink = Collect(config)
    sink.add_conditional(6)
    pb.pb2cnf(config).encode2(c, sink, pb.AuxVarManager(10))
    assert sink.clauses == [cl + [-6] for cl in expected]
    assert all(type(cl) is list for cl in sink.clauses)


def test_python_clause_sink_errors():
    class Failing(pb.ClauseDatabase):
        def __init__(self):
            pb.ClauseDatabase.__init__(self)

        def addClauseIntern(self, clause):
            raise ValueError("stop at %s" % clause)

    with pytest.raises(ValueError, match="stop at"):
        pb.pb2cnf().encode2(pb.PBConstraint(wl((1, 1), (2, 1), (3, 1)), C.LEQ, 1), Failing(), pb.AuxVarManager(4))
    plain = pb.ClauseDatabase(pb.PBConfig())
    with pytest.raises(RuntimeError, match='Tried to call pure virtual function "ClauseDatabase::addClauseIntern"'):
        plain.add_clause([1])

    class NoInit(pb.ClauseDatabase):
        def __init__(self):
            pass

    with pytest.raises(TypeError):
        NoInit()


# ---- OPB reader -----------------------------------------------------------------------------

def test_opb_parser(tmp_path):
    path = tmp_path / "small.opb"
    path.write_text("* #variable= 3 #constraint= 2\n"
                    "min: +1 x1 +2 x2 ;\n"
                    "+1 x1 +1 x2 +1 x3 >= 2 ;\n"
                    "+3 x1 -2 x3 = 1 ;\n")
    p = pb.PBParser()
    constraints = p.parse_file(str(path))
    assert p.is_ok() and p.has_objective_function() and p.get_max_var_id() == 3
    assert [w.weight for w in p.get_obj_constraint().get_weighted_literals()] == [1, 2]
    assert len(constraints) == 2
    first = constraints[0]
    assert first.get_comparator() == C.GEQ and first.get_geq() == 2
    assert [(w.lit, w.weight) for w in constraints[1].get_weighted_literals()] == [(1, 3), (3, -2)]
    assert constraints[1].get_comparator() == C.BOTH and (constraints[1].get_leq(), constraints[1].get_geq()) == (1, 1)


# A refusal is told from an empty model: a text that is no OPB model raises ValueError naming the
# line and the fault, a file that cannot be read OSError; the empty text is the empty model.
OPB_REFUSALS = [
    ("missing file", None, OSError, "the file cannot be opened as a text"),
    ("folder", "folder", OSError, "the file cannot be opened as a text"),
    ("bound missing", "* #variable= 2 #constraint= 1\n+1 x1 +1 x2 >= ;\n", ValueError,
     "line 2: the bound <;> is not a number"),
    ("cut inside a constraint", "* #variable= 2 #constraint= 1\n+1 x1 +1 x2 >= 1", ValueError,
     'line 2: the text ends inside the statement begun in line 2, before its ";": it is cut off'),
    ("cut after a sign", "* #variable= 2 #constraint= 1\n+1 x1 +", ValueError, "it is cut off"),
    ("text after the ';'", "* #variable= 1 #constraint= 1\n+1 x1 >= 1 ; x\n", ValueError,
     "line 2: the coefficient <x> is not a number"),
    ("no header", "+1 x1 >= 1 ;\n", ValueError, "line 1: no header <* #variable= V #constraint= C> begins the text"),
    ("NUL inside", "* #variable= 1 #constraint= 1\n+1 x1 >= \0 1 ;\n", ValueError,
     "NUL byte in line 2 (file pos 39) before the end of the file; the file is refused"),
]


@pytest.mark.parametrize("what, text, error, message", OPB_REFUSALS, ids=[r[0] for r in OPB_REFUSALS])
def test_opb_parser_raises_for_a_refused_file(tmp_path, what, text, error, message):
    path = tmp_path / "bad.opb"
    if text == "folder":
        path.mkdir()
    elif text is not None:
        path.write_bytes(text.encode())
    p = pb.PBParser()
    p.parse_file(str(tmp_path / "ok.opb") if (tmp_path / "ok.opb").write_text("* #variable= 1 #constraint= 0\n") else "")
    with pytest.raises(error) as refused:
        p.parse_file(str(path))
    assert message in str(refused.value) and str(path) in str(refused.value)
    assert p.is_ok() is False and p.get_max_var_id() == 1  # the last read's values stay


def test_opb_parser_refuses_a_text_that_holds_nothing_and_reads_an_objective_alone(tmp_path):
    """Zero bytes or blanks only are no model (a failed producer gives one): ValueError; a text of
    an objective alone is a model without constraints."""
    for text in ("", " \n\t\n"):
        (tmp_path / "e.opb").write_text(text)
        p = pb.PBParser()
        with pytest.raises(ValueError, match=r"OPB file <.*e\.opb>: it holds no text"):
            p.parse_file(str(tmp_path / "e.opb"))
        assert not p.is_ok()
    (tmp_path / "o.opb").write_text("* #variable= 1 #constraint= 0\nmin: +1 x1 ;\n")
    p = pb.PBParser()
    assert p.parse_file(str(tmp_path / "o.opb")) == [] and p.is_ok() and p.has_objective_function()


# ---- help texts -----------------------------------------------------------------------------

@pytest.mark.parametrize("method, names", [
    (pb.pb2cnf.encode_leq, "weights, literals, bound, formula, first_aux_var"),
    (pb.pb2cnf.encode_geq, "weights, literals, bound, formula, first_aux_var"),
    (pb.pb2cnf.encode_both, "weights, literals, leq, geq, formula, first_aux_var"),
    (pb.pb2cnf.encode_at_most_k, "literals, k, formula, first_aux_var"),
    (pb.pb2cnf.encode_at_least_K, "literals, k, formula, first_aux_var"),
    (pb.pb2cnf.encode2, "constraint, database, aux_vars"),
    (pb.AuxVarManager.__init__, "first_aux_var"),
    (pb.WeightedLit.__init__, "lit, weight"),
])
def test_help_names_the_arguments_and_says_what_the_call_does(method, names):
    assert_help_names(method, names)


def test_list_encoders_take_their_arguments_by_name():
    f = []
    last = pb.pb2cnf().encode_leq(weights=[2, 3, 4], literals=[1, 2, 3], bound=5, formula=f, first_aux_var=4)
    assert last >= 4 and f and all(isinstance(c, list) for c in f)
    assert_encodes(f, 3, lambda x: 2 * x[1] + 3 * x[2] + 4 * x[3] <= 5)
