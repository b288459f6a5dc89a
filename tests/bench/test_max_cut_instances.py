"""The weighted max-cut generator of bench/maxsat against brute force: every assignment of a small
instance costs the weight of the edges it leaves uncut, and ZAVI's optimum is the total weight less
the maximum cut."""
import itertools
import os
import random
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
sys.path.insert(0, os.path.join(ROOT, "bench"))
sys.path.insert(0, os.path.join(ROOT, "bench", "maxsat"))
import gen_instances  # noqa: E402
import run_bench  # noqa: E402

SETTINGS = [[], ["-zavi.core_g_linear_strategy=0"], ["-zavi.core_g_linear_strategy=1"],
            ["-zavi.zavi_algorithm_type=6"]]


def edges_of(soft):
    """The edges (u, v, w) of a max-cut instance: each is the pair of soft clauses (u | v) and
    (-u | -v) of the same weight."""
    pairs = {}
    for w, c in soft:
        key = (abs(c[0]), abs(c[1]))
        assert len(c) == 2 and c[0] * c[1] > 0, c
        pairs.setdefault(key, []).append((w, c[0] > 0))
    assert all(sorted(p) == [(p[0][0], False), (p[0][0], True)] for p in pairs.values()), pairs
    return [(u, v, p[0][0]) for (u, v), p in pairs.items()]


@pytest.mark.parametrize("seed", ["mc-1", "mc-2", "mc-3"])
def test_small_max_cuts_cost_the_uncut_weight_and_zavi_finds_the_brute_force_optimum(tmp_path, seed):
    n, hard, soft = gen_instances.max_cut(random.Random(seed), 10, 0.4, 100)
    edges = edges_of(soft)
    assert hard == [] and n == 10 and len(edges) > 10
    path = str(tmp_path / "mc.wcnf")
    gen_instances.write(path, n, hard, soft)
    read_hard, read_soft = run_bench.read_wcnf(path)
    total = sum(w for _, _, w in edges)
    best_cut = 0
    for side in itertools.product("01", repeat=n):
        cut = sum(w for u, v, w in edges if side[u - 1] != side[v - 1])
        assert run_bench.check_model("".join(side), read_hard, read_soft) == total - cut
        best_cut = max(best_cut, cut)
    for extra in SETTINGS:
        word, _, cost, problem = run_bench.run_zavi(os.path.join(BUILD, "tvx"), path, extra, 60)
        assert (word, cost, problem) == ("OPT", total - best_cut, None), extra
