"""pbct enumerations, configuration and counters."""
import pytest

from dulmet.talvex import pbct as pb


@pytest.mark.parametrize("enum, members", [
    (pb.Bimander_m_is, ["N_HALF", "N_SQRT", "FIXED"]),
    (pb.AMO_Encoder_type, ["BEST", "NESTED", "BDD", "BIMANDER", "COMMANDER", "KPRODUCT", "BINARY", "PAIRWISE"]),
    (pb.AMK_Encoder_type, ["BEST", "BDD", "CARD"]),
    (pb.PB_Encoder_type, ["BEST", "BDD", "SWC", "SORTINGNETWORKS", "ADDER", "BINARY_MERGE"]),
    (pb.PBTYPE, ["DONTCARE", "AMO", "AMK", "PB"]),
    (pb.Comparator_type, ["LEQ", "GEQ", "BOTH"]),
    (pb.Sorting_Impl_Dir, ["INPUT_TO_OUTPUT", "OUTPUT_TO_INPUT", "BOTH"]),
])
def test_enumerations_are_strict(enum, members):
    assert list(enum.__members__) == members
    for value, name in enumerate(members):
        m = getattr(enum, name)
        assert m.value == int(m) == value and enum(value) == m and m.name == name
        assert (m == value) is False and (m != value) is True
        assert not hasattr(pb, name)
    assert hash(enum(0)) == hash(enum(0))


def test_enum_comparisons():
    assert pb.Comparator_type.LEQ != pb.Comparator_type.GEQ
    assert pb.Comparator_type.BOTH != pb.Sorting_Impl_Dir.BOTH
    assert pb.PB_Encoder_type.SORTINGNETWORKS.value == 3
    with pytest.raises(TypeError):
        pb.Comparator_type.LEQ < pb.Comparator_type.GEQ


def test_config_defaults():
    c = pb.PBConfig()
    assert (c.pb_encoder, c.amk_encoder, c.amo_encoder) == (
        pb.PB_Encoder_type.BEST, pb.AMK_Encoder_type.BEST, pb.AMO_Encoder_type.BEST)
    assert c.bimander_m_is == pb.Bimander_m_is.N_HALF
    assert (c.bimander_m, c.k_product_minimum_lit_count_for_splitting, c.k_product_k, c.commander_encoding_k) == (3, 10, 2, 3)
    assert c.binary_merge_no_support_for_single_bits is True and c.use_real_robdds is True
    for name in ("use_formula_cache", "print_used_encodings", "check_for_dup_literals", "use_gac_binary_merge",
                 "use_recursive_bdd_test", "use_watch_dog_encoding_in_binary_merger", "just_approximate"):
        assert getattr(c, name) is False, name
    assert (c.debug_value, c.config_name, c.cmd_line_options) == ("", "", set())
    assert (c.approximate_max_value, c.max_clauses_per_constraint) == (1000, 1000000)


def test_config_properties_write_and_copy():
    c = pb.PBConfig()
    c.pb_encoder = pb.PB_Encoder_type.ADDER
    c.max_clauses_per_constraint = 2 ** 40
    c.debug_value = "x\u00e9"
    assert (c.pb_encoder, c.max_clauses_per_constraint, c.debug_value) == (pb.PB_Encoder_type.ADDER, 2 ** 40, "x\u00e9")
    opts = c.cmd_line_options
    opts.add("w")
    assert c.cmd_line_options == set()
    c.cmd_line_options = {"a", "b"}
    assert c.cmd_line_options == {"a", "b"}


@pytest.mark.parametrize("name, value", [
    ("pb_encoder", 1), ("bimander_m", 1.5), ("bimander_m", 2 ** 31), ("cmd_line_options", ["a"]),
    ("amo_encoder", pb.AMK_Encoder_type.BDD), ("config_name", None),
])
def test_config_rejects_wrong_types(name, value):
    c = pb.PBConfig()
    before = getattr(c, name)
    with pytest.raises(TypeError):
        setattr(c, name, value)
    assert getattr(c, name) == before


def test_statistic_and_version():
    s = pb.Statistic()
    names = ["bdd_gates_encodings", "bdd_clause_encodings", "card_encodings", "adder_encodings", "amo_encodings",
             "clause", "trivial", "amo", "amk", "pb"]
    assert [getattr(s, n) for n in names] == [0] * 10
    with pytest.raises(AttributeError):
        s.pb = 3
    s.print_statistic()
    s.print_statistic_relative()
    assert pb.get_version() == pb.__version__ == "1.2.6"
