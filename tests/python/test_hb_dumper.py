import pytest

import dulmet.talvex.bxpr as bx
from hb_encoder._exceptions import FormulaError
from hb_encoder.core.dumper import DumpArgs, Dumper, One2OneDumper, reduce_ex
from hb_encoder.core.formula_container import FormulaContainer
from hb_encoder.encode.variables import Variable
import dulmet.talvex as tx
from hb_check import hard_clauses, log, soft_clauses, tmanager  # noqa: F401 (fixtures)


def record(template, foralls=None, weights=None, init=100, pb=0, bxa=0, formula=0, families=None):
    families = families if families is not None else {"x": Variable("x", {"i": 7}, 1)}
    return DumpArgs(template_constraint=template, weights=weights, foralls=foralls or {}, num_formula=formula,
                    init_shift_variable=init, shift_pb_variable=pb, shift_bx_variable=bxa,
                    offset_shift_for_formula=0, eval_state={n: v.copy() for n, v in families.items()},
                    cnf_stor=tx.wcnf_storage())


def test_worked_example_numbers_sorts_and_maps(tmanager):
    a = record([["x(i)", "'~_bxpr_aux_2'", "'_pbct_aux_1'"]], {"i": [5, 6]}, init=100, pb=2, bxa=3, formula=4)
    mapping = One2OneDumper.dump([a])
    # Instance 1 owns 105..109: pseudo-Boolean 105, 106, then Tseytin 107, 108, 109.
    assert hard_clauses(a.cnf_stor) == [[6, 101, -104], [7, 106, -109]]
    assert mapping == {"_pbct_aux[4,0,1]": 101, "_bxpr_aux[4,0,2]": 104, "_pbct_aux[4,1,1]": 106,
                       "_bxpr_aux[4,1,2]": 109}


def test_every_instance_owns_a_disjoint_block(tmanager):
    P, B, init = 2, 3, 40
    template = [["'_pbct_aux_%d'" % p for p in range(P)] + ["'~_bxpr_aux_%d'" % b for b in range(B)] + ["-x(i)"]]
    a = record(template, {"i": [0, 1], "j": [5, 6]}, init=init, pb=P, bxa=B, formula=3)
    mapping = One2OneDumper.dump([a])
    clauses = hard_clauses(a.cnf_stor)
    assert len(clauses) == 4
    blocks = [sorted(abs(l) for l in c if abs(l) >= init) for c in clauses]
    assert blocks == [list(range(init + k * (P + B), init + (k + 1) * (P + B))) for k in range(4)]
    assert [c[0] for c in clauses] == [-1, -1, -2, -2]        # i slowest, j fastest
    assert len(mapping) == 4 * (P + B) and mapping["_bxpr_aux[3,3,2]"] == init + 3 * 5 + P + 2
    assert all(c == sorted(c, key=abs) for c in clauses)


@pytest.mark.parametrize("literal,size,message", [
    ("'_bxpr_aux_3'", dict(pb=1, bxa=3), "Indefinite bxpr index"),
    ("'~_bxpr_aux_0'", dict(pb=1, bxa=0), "Indefinite bxpr index"),
    ("'_pbct_aux_1'", dict(pb=1, bxa=3), "Indefinite pbct index"),
    ("'~_pbct_aux_-1'", dict(pb=1, bxa=3), "Indefinite pbct index"),
    ("'~y_1'", dict(pb=1, bxa=3), "Index is not pbct or bxpr"),
    ("'1'", dict(pb=1, bxa=3), "Index is not pbct or bxpr"),
])
@pytest.mark.parametrize("foralls", [{}, {"i": [0, 1]}])
def test_literals_outside_their_block_are_refused(log, literal, size, message, foralls):
    a = record([["x(0)", literal]], foralls, **size)
    with pytest.raises(FormulaError) as caught:
        One2OneDumper.dump([a])
    assert str(caught.value) == message
    assert log.lines() == [message] and log.lines("warning") == []
    assert hard_clauses(a.cnf_stor) == []


def test_ranges_weights_and_edge_cases(tmanager):
    assert One2OneDumper.dump([record([["x(i)"]], {"i": []})]) == {}
    empty = record([], {"i": [1]})
    assert One2OneDumper.dump([empty]) == {} and hard_clauses(empty.cnf_stor) == []
    a = record([["x(i)", "-x(4)"], ["x(0)"]], {"i": range(2)}, weights=[3, 0])
    One2OneDumper.dump([a])
    assert soft_clauses(a.cnf_stor) == [([1, -5], 3.0), ([2, -5], 3.0)]
    assert hard_clauses(a.cnf_stor) == [[1], [1]]
    b = record([["x(4)", "-x(2)", "x(2)", "x(0)"]])
    One2OneDumper.dump([b])
    assert hard_clauses(b.cnf_stor) == [[1, -3, 3, 5]]
    skipped = record([["x(0)"]])
    skipped.cnf_stor = None
    assert Dumper._dump_cnf(skipped) == {}
    merged = reduce_ex([{"a": 1}, {"b": 2, "a": 3}])
    assert merged == {"a": 3, "b": 2} and list(merged) == ["a", "b"]
    assert reduce_ex([]) == {}
    with pytest.raises(TypeError):
        Dumper()
    with pytest.raises(NameError):
        One2OneDumper.dump([record([["x(k)"]])])


def clause_expr(ctx, *names):
    lits = [~ctx.get_var(n[1:]) if n.startswith("~") else ctx.get_var(n) for n in names]
    return bx.or_(lits) if len(lits) > 1 else lits[0]


def cnf(ctx, *clauses):
    return bx.and_([clause_expr(ctx, *c) for c in clauses]) if len(clauses) > 1 else clause_expr(ctx, *clauses[0])


def test_template_of_an_expression(tmanager):
    ctx = bx.Context()
    to_template = FormulaContainer._FormulaContainer__bx2list_clauses
    assert to_template(cnf(ctx, ["x(i)", "~_bxpr_aux_1"], ["~x(i)", "_bxpr_aux_1"])) == \
        [["x(i)", "'~_bxpr_aux_1'"], ["-x(i)", "'_bxpr_aux_1'"]]
    assert to_template(clause_expr(ctx, "~x(i,j + 1)", "y()")) == [["-x(i,j + 1)", "y()"]]
    assert to_template(ctx.get_var("_pbct_aux_0")) == [["'_pbct_aux_0'"]]


def hard_template(ctx, pb, bxa, clauses, var="x(i)"):
    """A template of clauses over var, using every auxiliary index of its block."""
    aux = ["_pbct_aux_%d" % p for p in range(pb)] + ["_bxpr_aux_%d" % b for b in range(bxa)]
    rows = [[var, "~" + aux[k % len(aux)]] if aux else [var, "~x(0)"] for k in range(clauses - 1)]
    rows.append(aux or ["x(0)"])
    return cnf(ctx, *rows)


def test_blocks_pending_records_and_counts_follow_the_worked_example(tmanager):
    ctx = bx.Context()
    families = {"x": Variable("x", {"i": 9}, 1)}
    c = FormulaContainer(families, 10)
    assert (c.num_clauses, c.hard_weight, c.mapping, hard_clauses(c.cnf_storage())) == (0, 1, families["x"].map, [])
    c.add_hard_constraint(hard_template(ctx, 2, 3, 4), {"i": [0, 1, 2]}, 2, 3)
    assert hard_clauses(c.cnf_storage()) == [] and c.num_clauses == 12
    c.add_hard_constraint(hard_template(ctx, 0, 1, 2, "x(4)"), {}, 0, 1)
    assert len(hard_clauses(c.cnf_storage())) == 12 and c.num_clauses == 14
    c.add_target_constraint(hard_template(ctx, 1, 2, 5, "x(3)"), {}, 1, 2)
    assert len(hard_clauses(c.cnf_storage())) == 17 and c.num_clauses == 14
    c.build_cnf_formula("m")
    storage = c.cnf_storage()
    assert storage.get_clause_count() == 19 and storage.get_model_name() == "m"
    mapping = c.mapping
    blocks = {}
    for key, number in mapping.items():
        if key.startswith("_"):
            blocks.setdefault(int(key.split("[")[1].split(",")[0]), set()).add(number)
    assert blocks == {0: set(range(10, 25)), 1: {25}, 2: set(range(26, 29))}
    assert storage.get_variable_count() == 28 == max(mapping.values())
    # Storage order: H1, then the target, then H2.
    clauses = hard_clauses(storage)
    assert {abs(l) for cl in clauses[12:17] for l in cl if abs(l) >= 10} == set(range(26, 29))
    assert {abs(l) for cl in clauses[17:] for l in cl if abs(l) >= 10} == {25}
    first = c.mapping
    assert first == c.mapping and first is not c.mapping


def test_a_new_target_replaces_the_old_one(tmanager):
    ctx = bx.Context()
    families = {"x": Variable("x", {"i": 4}, 1)}
    c = FormulaContainer(families, 5)
    c.add_hard_constraint(cnf(ctx, ["x(0)", "x(1)"]), {}, 0, 0)
    storage = c.cnf_storage()
    storage.insert_prefatory_value(-2)
    c.add_target_constraint(cnf(ctx, ["x(2)", "~_bxpr_aux_0"], ["_bxpr_aux_0", "x(3)"]), {}, 0, 1)
    c.build_cnf_formula("m")
    assert hard_clauses(storage) == [[3, -5], [4, 5], [1, 2]] and storage.get_clause_count() == 3
    c.add_target_constraint(cnf(ctx, ["~x(3)"]), {}, 0, 0)
    c.build_cnf_formula("m")
    assert c.cnf_storage() is storage
    assert hard_clauses(storage) == [[1, 2], [-4]] and storage.get_clause_count() == 2
    assert "_bxpr_aux[1,0,0]" not in c.mapping and storage.get_variable_count() == 4
    assert list(storage.get_prefatory_values()) == [-2]
    # After reset_target the handed-out storage keeps the target until the next add or build.
    c.reset_target()
    assert hard_clauses(storage) == [[1, 2], [-4]]
    c.build_cnf_formula("m")
    assert hard_clauses(storage) == [[1, 2]] and storage.get_clause_count() == 1
    # A formula added while a target is held starts after the target's block.
    c.add_target_constraint(cnf(ctx, ["_pbct_aux_0", "x(1)"]), {}, 1, 0)
    c.add_hard_constraint(cnf(ctx, ["_bxpr_aux_0", "x(2)"]), {}, 0, 1)
    c.build_cnf_formula("m")
    numbers = sorted(v for k, v in c.mapping.items() if k.startswith("_"))
    assert numbers == [5, 6]


def test_soft_formulas_and_weight_limit(tmanager):
    ctx = bx.Context()
    families = {"x": Variable("x", {"i": 4}, 1)}
    c = FormulaContainer(families, 5)
    c.add_soft_formula(bx.and_([~ctx.get_var("x(i)"), ctx.get_var("x(3)")]), [2, 3], {"i": range(4)}, 0, 0)
    assert c.hard_weight == 1 + 5 * 4
    c.add_soft_formula(ctx.get_var("x(0)"), [4], {}, 0, 0)
    c.add_hard_constraint(cnf(ctx, ["x(1)"]), {}, 0, 0)
    c.build_cnf_formula("m")
    assert len(soft_clauses(c.cnf_storage())) == 8           # the last soft formula is still pending
    c.build_wcnf_formula("w")
    storage = c.cnf_storage()
    assert soft_clauses(storage)[-1] == ([1], 4.0) and len(soft_clauses(storage)) == 9
    assert sum(w for _, w in soft_clauses(storage)) == 24 < storage.get_weight_limit() == c.hard_weight == 25
    assert storage.get_clause_count() == c.num_clauses == 10 and hard_clauses(storage) == [[2]]
