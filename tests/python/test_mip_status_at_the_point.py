"""The status of a MIP is judged at the point it keeps: ordinary models as users write them
(tests/python/ordinary_mips.py: budgets and knapsacks in cents, capital budgeting with continuous
capacities, unit costs near 1e6 on amounts in [0, 1000], facility location and lot sizing at a big
M of 1e3 to 1e12, machine scheduling with disjunctive big-M rows, set cover, bin packing), each at
magnitudes to 1e12 (money in cents to 1e11), with and without a bound no solution reaches, feasible
and infeasible (by construction), answer the one status and optimum of cbc and of the exact
argument, at a point that meets every row in exact arithmetic once its integer columns are whole;
the solving report and the run's end give one status; and a MIP whose node queue met estimates of
+inf ends at its time limit."""
import concurrent.futures
import os
import re
import shutil
import subprocess

import pytest

import ordinary_mips as om
from child_check import HANG_GUARD
from dulmet.talvex import vevo
from exact_mip import lp_text, pass_model, violation
from reader_roads import QUIET, TVX

# Each model by its generator's call, with cbc's answer (status, optimum), frozen from cbc 2.10 (the
# test of the table below runs cbc again where it is installed); where cbc is wrong, the exact
# answer, with cbc's beside it in CBC_WRONG. Every infeasible form is infeasible by construction.
TABLE = [
    ('budget(1, low=2000, high=8000)', 'Optimal', 86469.66),
    ('budget(1, low=2000, high=8000, loose=True)', 'Optimal', 86469.66),
    ("budget(1, low=2000, high=8000, form='small')", 'Infeasible', None),
    ("budget(1, low=2000, high=8000, form='count')", 'Infeasible', None),
    ('budget(1, low=200000, high=800000)', 'Optimal', 9166074.19),
    ('budget(1, low=200000, high=800000, loose=True)', 'Optimal', 9166074.19),
    ("budget(1, low=200000, high=800000, form='small')", 'Infeasible', None),
    ("budget(1, low=200000, high=800000, form='count')", 'Infeasible', None),
    ('budget(1, low=2e+07, high=8e+07)', 'Optimal', 971256816.8899999),
    ('budget(1, low=2e+07, high=8e+07, loose=True)', 'Optimal', 971256816.8899999),
    ("budget(1, low=2e+07, high=8e+07, form='small')", 'Infeasible', None),
    ("budget(1, low=2e+07, high=8e+07, form='count')", 'Infeasible', None),
    ('budget(1, low=2e+09, high=8e+09)', 'Optimal', 95095121355.51),
    ('budget(1, low=2e+09, high=8e+09, loose=True)', 'Optimal', 95095121355.51),
    ("budget(1, low=2e+09, high=8e+09, form='small')", 'Infeasible', None),
    ("budget(1, low=2e+09, high=8e+09, form='count')", 'Infeasible', None),
    ('knapsack(1, n=500, high=1000)', 'Optimal', 210930.0),
    ("knapsack(1, n=100, high=1000, form='infeasible')", 'Infeasible', None),
    ('knapsack(1, n=500, high=100000)', 'Optimal', 207007.0),
    ("knapsack(1, n=100, high=100000, form='infeasible')", 'Infeasible', None),
    ('knapsack(1, n=500, high=1e+07)', 'Optimal', 212251.0),
    ("knapsack(1, n=100, high=1e+07, form='infeasible')", 'Infeasible', None),
    ('unit_costs(1, unit=10000)', 'Optimal', 34727.0),
    ('unit_costs(1, unit=10000, loose=True)', 'Optimal', 34727.0),
    ("unit_costs(1, unit=10000, form='infeasible')", 'Infeasible', None),
    ('unit_costs(1, unit=1e+06)', 'Optimal', 35856.0),
    ('unit_costs(1, unit=1e+06, loose=True)', 'Optimal', 35856.0),
    ("unit_costs(1, unit=1e+06, form='infeasible')", 'Infeasible', None),
    ('unit_costs(1, unit=1e+08)', 'Optimal', 31879.0),
    ('unit_costs(1, unit=1e+08, loose=True)', 'Optimal', 31879.0),
    ("unit_costs(1, unit=1e+08, form='infeasible')", 'Infeasible', None),
    ('capital(1, scale=1000)', 'Optimal', 26076.0),
    ('capital(1, scale=1000, loose=True)', 'Optimal', 26076.0),
    ("capital(1, scale=1000, form='infeasible')", 'Infeasible', None),
    ('capital(1, scale=1e+06)', 'Optimal', 8304149.0),
    ('capital(1, scale=1e+06, loose=True)', 'Optimal', 8304149.0),
    ("capital(1, scale=1e+06, form='infeasible')", 'Infeasible', None),
    ('capital(1, scale=1e+08)', 'Optimal', 660442219.52),
    ('capital(1, scale=1e+08, loose=True)', 'Optimal', 660442219.52),
    ("capital(1, scale=1e+08, form='infeasible')", 'Infeasible', None),
    ('facility(1, big_m=1000)', 'Optimal', 1337.0),
    ('facility(1, big_m=1000, loose=True)', 'Optimal', 1337.0),
    ("facility(1, big_m=1000, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(1, big_m=1000)', 'Optimal', 4888.7),
    ('lot_sizing(1, big_m=1000, loose=True)', 'Optimal', 4888.7),
    ("lot_sizing(1, big_m=1000, form='infeasible')", 'Infeasible', None),
    ('facility(1, big_m=100000)', 'Optimal', 1337.0),
    ('facility(1, big_m=100000, loose=True)', 'Optimal', 1337.0),
    ("facility(1, big_m=100000, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(1, big_m=100000)', 'Optimal', 4888.7),
    ('lot_sizing(1, big_m=100000, loose=True)', 'Optimal', 4888.7),
    ("lot_sizing(1, big_m=100000, form='infeasible')", 'Infeasible', None),
    ('facility(1, big_m=1e+07)', 'Optimal', 1337.0),
    ('facility(1, big_m=1e+07, loose=True)', 'Optimal', 1337.0),
    ("facility(1, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(1, big_m=1e+07)', 'Optimal', 4888.7),
    ('lot_sizing(1, big_m=1e+07, loose=True)', 'Optimal', 4888.7),
    ("lot_sizing(1, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ('set_cover(1)', 'Optimal', 67.0),
    ('bin_packing(1)', 'Optimal', 5.0),
    ('bin_packing(1, scale=1e6)', 'Optimal', 5.0),
    ('budget(2, low=2000, high=8000)', 'Optimal', 89447.59),
    ('budget(2, low=2000, high=8000, loose=True)', 'Optimal', 89447.59),
    ("budget(2, low=2000, high=8000, form='small')", 'Infeasible', None),
    ("budget(2, low=2000, high=8000, form='count')", 'Infeasible', None),
    ('budget(2, low=200000, high=800000)', 'Optimal', 9841900.74),
    ('budget(2, low=200000, high=800000, loose=True)', 'Optimal', 9841900.74),
    ("budget(2, low=200000, high=800000, form='small')", 'Infeasible', None),
    ("budget(2, low=200000, high=800000, form='count')", 'Infeasible', None),
    ('budget(2, low=2e+07, high=8e+07)', 'Optimal', 899551542.2599999),
    ('budget(2, low=2e+07, high=8e+07, loose=True)', 'Optimal', 899551542.2599999),
    ("budget(2, low=2e+07, high=8e+07, form='small')", 'Infeasible', None),
    ("budget(2, low=2e+07, high=8e+07, form='count')", 'Infeasible', None),
    ('budget(2, low=2e+09, high=8e+09)', 'Optimal', 102926998417.88998),
    ('budget(2, low=2e+09, high=8e+09, loose=True)', 'Optimal', 102926998417.88998),
    ("budget(2, low=2e+09, high=8e+09, form='small')", 'Infeasible', None),
    ("budget(2, low=2e+09, high=8e+09, form='count')", 'Infeasible', None),
    ('knapsack(2, n=100, high=1000)', 'Optimal', 39900.0),
    ("knapsack(2, n=100, high=1000, form='infeasible')", 'Infeasible', None),
    ('knapsack(2, n=100, high=100000)', 'Optimal', 39176.0),
    ("knapsack(2, n=100, high=100000, form='infeasible')", 'Infeasible', None),
    ('knapsack(2, n=100, high=1e+07)', 'Optimal', 44176.0),
    ("knapsack(2, n=100, high=1e+07, form='infeasible')", 'Infeasible', None),
    ('unit_costs(2, unit=10000)', 'Optimal', 28672.0),
    ('unit_costs(2, unit=10000, loose=True)', 'Optimal', 28672.0),
    ("unit_costs(2, unit=10000, form='infeasible')", 'Infeasible', None),
    ('unit_costs(2, unit=1e+06)', 'Optimal', 31416.0),
    ('unit_costs(2, unit=1e+06, loose=True)', 'Optimal', 31416.0),
    ("unit_costs(2, unit=1e+06, form='infeasible')", 'Infeasible', None),
    ('unit_costs(2, unit=1e+08)', 'Optimal', 59441.0),
    ('unit_costs(2, unit=1e+08, loose=True)', 'Optimal', 59441.0),
    ("unit_costs(2, unit=1e+08, form='infeasible')", 'Infeasible', None),
    ('capital(2, scale=1000)', 'Optimal', 32782.23),
    ('capital(2, scale=1000, loose=True)', 'Optimal', 32782.23),
    ("capital(2, scale=1000, form='infeasible')", 'Infeasible', None),
    ('capital(2, scale=1e+06)', 'Optimal', 10354746.37),
    ('capital(2, scale=1e+06, loose=True)', 'Optimal', 10354746.37),
    ("capital(2, scale=1e+06, form='infeasible')", 'Infeasible', None),
    ('capital(2, scale=1e+08)', 'Optimal', 538795117.37),
    ('capital(2, scale=1e+08, loose=True)', 'Optimal', 538795117.37),
    ("capital(2, scale=1e+08, form='infeasible')", 'Infeasible', None),
    ('facility(2, big_m=1000)', 'Optimal', 1206.0),
    ('facility(2, big_m=1000, loose=True)', 'Optimal', 1206.0),
    ("facility(2, big_m=1000, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(2, big_m=1000)', 'Optimal', 4841.8),
    ('lot_sizing(2, big_m=1000, loose=True)', 'Optimal', 4841.8),
    ("lot_sizing(2, big_m=1000, form='infeasible')", 'Infeasible', None),
    ('facility(2, big_m=100000)', 'Optimal', 1206.0),
    ('facility(2, big_m=100000, loose=True)', 'Optimal', 1206.0),
    ("facility(2, big_m=100000, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(2, big_m=100000)', 'Optimal', 4841.8),
    ('lot_sizing(2, big_m=100000, loose=True)', 'Optimal', 4841.8),
    ("lot_sizing(2, big_m=100000, form='infeasible')", 'Infeasible', None),
    ('facility(2, big_m=1e+07)', 'Optimal', 1206.0),
    ('facility(2, big_m=1e+07, loose=True)', 'Optimal', 1206.0),
    ("facility(2, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(2, big_m=1e+07)', 'Optimal', 4841.8),
    ('lot_sizing(2, big_m=1e+07, loose=True)', 'Optimal', 4841.8),
    ("lot_sizing(2, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ('set_cover(2)', 'Optimal', 77.0),
    ('bin_packing(2)', 'Optimal', 5.0),
    ('bin_packing(2, scale=1e6)', 'Optimal', 5.0),
    ('scheduling(1, jobs=6, machines=2, big_m=1000)', 'Optimal', 567.0),
    ('scheduling(1, jobs=6, machines=2, big_m=1e+06)', 'Optimal', 567.0),
    ('scheduling(1, jobs=6, machines=2, big_m=1e+07)', 'Optimal', 567.00000003),
    ('scheduling(2, jobs=6, machines=2, big_m=1000)', 'Optimal', 245.0),
    ('scheduling(2, jobs=6, machines=2, big_m=1e+06)', 'Optimal', 245.0),
    ('scheduling(2, jobs=6, machines=2, big_m=1e+07)', 'Optimal', 245.00000001),
    ('scheduling(3, jobs=6, machines=2, big_m=1000)', 'Optimal', 550.0),
    ('scheduling(3, jobs=6, machines=2, big_m=1e+06)', 'Optimal', 550.0),
    ('scheduling(3, jobs=6, machines=2, big_m=1e+07)', 'Optimal', 550.00000006),
    # Three machines: the double of an exact row activity read 1.0000076e-6 past a side met within
    # 1e-6 (a solve error after the report's Optimal, seed 22 at 1e6), and an integral LP point whose
    # postsolved binaries lay 1e-6 off a whole value closed its node (Unknown, seed 1 at 1e7).
    ('scheduling(1, jobs=5, machines=3, big_m=1000)', 'Optimal', 336.0),
    ('scheduling(1, jobs=5, machines=3, big_m=1e+06)', 'Optimal', 336.0),
    ('scheduling(1, jobs=5, machines=3, big_m=1e+07)', 'Optimal', 336.00000003),
    ('scheduling(22, jobs=5, machines=3, big_m=1000)', 'Optimal', 149.0),
    ('scheduling(22, jobs=5, machines=3, big_m=1e+06)', 'Optimal', 149.0),
    ('scheduling(22, jobs=5, machines=3, big_m=1e+07)', 'Optimal', 149.00000001),
    # Magnitudes to 1e12 (money in cents to 1e11, a big M to 1e12), each family's infeasible forms.
    ('knapsack(1, n=500, high=1e+09)', 'Optimal', 205728.0),
    ("knapsack(1, n=100, high=1e+09, form='infeasible')", 'Infeasible', None),
    ('unit_costs(1, unit=1e+10)', 'Optimal', 6136.0),
    ('unit_costs(1, unit=1e+10, loose=True)', 'Optimal', 6136.0),
    ("unit_costs(1, unit=1e+10, form='infeasible')", 'Infeasible', None),
    ('capital(1, scale=1e+10)', 'Optimal', 105118341044.82),
    ('capital(1, scale=1e+10, loose=True)', 'Optimal', 105118341044.82),
    ("capital(1, scale=1e+10, form='infeasible')", 'Infeasible', None),
    ('facility(1, big_m=1e+09)', 'Optimal', 1337.0),
    ('facility(1, big_m=1e+09, loose=True)', 'Optimal', 1337.0),
    ("facility(1, big_m=1e+09, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(1, big_m=1e+09)', 'Optimal', 4888.7),
    ('lot_sizing(1, big_m=1e+09, loose=True)', 'Optimal', 4888.7),
    ("lot_sizing(1, big_m=1e+09, form='infeasible')", 'Infeasible', None),
    ('facility(1, big_m=1e+12)', 'Optimal', 1337.0),
    ('facility(1, big_m=1e+12, loose=True)', 'Optimal', 1337.0),
    ("facility(1, big_m=1e+12, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(1, big_m=1e+12, loose=True)', 'Optimal', 4888.7),
    ("lot_sizing(1, big_m=1e+12, form='infeasible')", 'Infeasible', None),
    ("set_cover(1, form='infeasible')", 'Infeasible', None),
    ('bin_packing(1, scale=1e9)', 'Optimal', 5.0),
    ("bin_packing(1, form='infeasible')", 'Infeasible', None),
    ("bin_packing(1, scale=1e6, form='infeasible')", 'Infeasible', None),
    ("bin_packing(1, scale=1e9, form='infeasible')", 'Infeasible', None),
    ('knapsack(2, n=100, high=1e+09)', 'Optimal', 36920.0),
    ("knapsack(2, n=100, high=1e+09, form='infeasible')", 'Infeasible', None),
    ('unit_costs(2, unit=1e+10)', 'Optimal', 6180.0),
    ('unit_costs(2, unit=1e+10, loose=True)', 'Optimal', 6180.0),
    ("unit_costs(2, unit=1e+10, form='infeasible')", 'Infeasible', None),
    ('capital(2, scale=1e+10)', 'Optimal', 95638559911.26001),
    ('capital(2, scale=1e+10, loose=True)', 'Optimal', 95638559911.26001),
    ("capital(2, scale=1e+10, form='infeasible')", 'Infeasible', None),
    ('facility(2, big_m=1e+09)', 'Optimal', 1206.0),
    ('facility(2, big_m=1e+09, loose=True)', 'Optimal', 1206.0),
    ("facility(2, big_m=1e+09, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(2, big_m=1e+09)', 'Optimal', 4841.8),
    ('lot_sizing(2, big_m=1e+09, loose=True)', 'Optimal', 4841.8),
    ("lot_sizing(2, big_m=1e+09, form='infeasible')", 'Infeasible', None),
    ('facility(2, big_m=1e+12)', 'Optimal', 1206.0),
    ('facility(2, big_m=1e+12, loose=True)', 'Optimal', 1206.0),
    ("facility(2, big_m=1e+12, form='infeasible')", 'Infeasible', None),
    ('lot_sizing(2, big_m=1e+12, loose=True)', 'Optimal', 4841.8),
    ("lot_sizing(2, big_m=1e+12, form='infeasible')", 'Infeasible', None),
    ("set_cover(2, form='infeasible')", 'Infeasible', None),
    ('bin_packing(2, scale=1e9)', 'Optimal', 5.0),
    ("bin_packing(2, form='infeasible')", 'Infeasible', None),
    ("bin_packing(2, scale=1e6, form='infeasible')", 'Infeasible', None),
    ("bin_packing(2, scale=1e9, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1000, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1e+06, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1000, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1e+06, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ("scheduling(1, jobs=6, machines=2, big_m=1e+09, form='infeasible')", 'Infeasible', None),
    ("scheduling(3, jobs=6, machines=2, big_m=1000, form='infeasible')", 'Infeasible', None),
    ("scheduling(3, jobs=6, machines=2, big_m=1e+06, form='infeasible')", 'Infeasible', None),
    ("scheduling(3, jobs=6, machines=2, big_m=1e+07, form='infeasible')", 'Infeasible', None),
    ("scheduling(3, jobs=6, machines=2, big_m=1e+09, form='infeasible')", 'Infeasible', None),
    # The infeasible forms with the bounds no solution reaches.
    ("budget(1, low=2000, high=8000, loose=True, form='small')", 'Infeasible', None),
    ("budget(1, low=2000, high=8000, loose=True, form='count')", 'Infeasible', None),
    ("budget(1, low=200000, high=800000, loose=True, form='small')", 'Infeasible', None),
    ("budget(1, low=200000, high=800000, loose=True, form='count')", 'Infeasible', None),
    ("budget(1, low=2e+07, high=8e+07, loose=True, form='small')", 'Infeasible', None),
    ("budget(1, low=2e+07, high=8e+07, loose=True, form='count')", 'Infeasible', None),
    ("budget(1, low=2e+09, high=8e+09, loose=True, form='small')", 'Infeasible', None),
    ("budget(1, low=2e+09, high=8e+09, loose=True, form='count')", 'Infeasible', None),
    ("unit_costs(1, unit=1e+06, loose=True, form='infeasible')", 'Infeasible', None),
    ("unit_costs(1, unit=1e+10, loose=True, form='infeasible')", 'Infeasible', None),
    ("capital(1, scale=1e+06, loose=True, form='infeasible')", 'Infeasible', None),
    ("capital(1, scale=1e+10, loose=True, form='infeasible')", 'Infeasible', None),
    ("facility(1, big_m=1e+07, loose=True, form='infeasible')", 'Infeasible', None),
    ("lot_sizing(1, big_m=1e+07, loose=True, form='infeasible')", 'Infeasible', None),
    ("facility(1, big_m=1e+09, loose=True, form='infeasible')", 'Infeasible', None),
    ("lot_sizing(1, big_m=1e+09, loose=True, form='infeasible')", 'Infeasible', None),
    ("facility(1, big_m=1e+12, loose=True, form='infeasible')", 'Infeasible', None),
    ("lot_sizing(1, big_m=1e+12, loose=True, form='infeasible')", 'Infeasible', None),
    ("budget(2, low=2000, high=8000, loose=True, form='small')", 'Infeasible', None),
    ("budget(2, low=2000, high=8000, loose=True, form='count')", 'Infeasible', None),
    ("budget(2, low=200000, high=800000, loose=True, form='small')", 'Infeasible', None),
    ("budget(2, low=200000, high=800000, loose=True, form='count')", 'Infeasible', None),
    ("budget(2, low=2e+07, high=8e+07, loose=True, form='small')", 'Infeasible', None),
    ("budget(2, low=2e+07, high=8e+07, loose=True, form='count')", 'Infeasible', None),
    ("budget(2, low=2e+09, high=8e+09, loose=True, form='small')", 'Infeasible', None),
    ("budget(2, low=2e+09, high=8e+09, loose=True, form='count')", 'Infeasible', None),
    ("unit_costs(2, unit=1e+06, loose=True, form='infeasible')", 'Infeasible', None),
    ("unit_costs(2, unit=1e+10, loose=True, form='infeasible')", 'Infeasible', None),
    ("capital(2, scale=1e+06, loose=True, form='infeasible')", 'Infeasible', None),
    ("capital(2, scale=1e+10, loose=True, form='infeasible')", 'Infeasible', None),
    ("facility(2, big_m=1e+07, loose=True, form='infeasible')", 'Infeasible', None),
    ("lot_sizing(2, big_m=1e+07, loose=True, form='infeasible')", 'Infeasible', None),
    ("facility(2, big_m=1e+09, loose=True, form='infeasible')", 'Infeasible', None),
    ("lot_sizing(2, big_m=1e+09, loose=True, form='infeasible')", 'Infeasible', None),
    ("facility(2, big_m=1e+12, loose=True, form='infeasible')", 'Infeasible', None),
    ("lot_sizing(2, big_m=1e+12, loose=True, form='infeasible')", 'Infeasible', None),
    # cbc answers these wrongly (its tolerances against a big M of 1e9 or 1e12: a worse schedule, or
    # Infeasible): each optimum is the one of every big M beyond the times' or the demands' sum,
    # which the same models at a big M of 1e3 give (CBC_WRONG).
    ('lot_sizing(1, big_m=1e+12)', 'Optimal', 4888.7),
    ('lot_sizing(2, big_m=1e+12)', 'Optimal', 4841.8),
    ('scheduling(1, jobs=6, machines=2, big_m=1e+09)', 'Optimal', 567.0),
    ('scheduling(2, jobs=6, machines=2, big_m=1e+09)', 'Optimal', 245.0),
    ('scheduling(3, jobs=6, machines=2, big_m=1e+09)', 'Optimal', 550.0),
    ('scheduling(1, jobs=5, machines=3, big_m=1e+09)', 'Optimal', 336.0),
]
CBC_WRONG = {'lot_sizing(1, big_m=1e+12)': 'Infeasible', 'lot_sizing(2, big_m=1e+12)': 'Infeasible',
             'scheduling(1, jobs=6, machines=2, big_m=1e+09)': 1363.99998458,
             'scheduling(2, jobs=6, machines=2, big_m=1e+09)': 612.99998986,
             'scheduling(3, jobs=6, machines=2, big_m=1e+09)': 1494.99998912,
             'scheduling(1, jobs=5, machines=3, big_m=1e+09)': 511.00000178}
MODELS = {call: eval("om." + call) for call, status, objective in TABLE}

STATUS = {vevo.VevoModelStatus.kOptimal: "Optimal", vevo.VevoModelStatus.kInfeasible: "Infeasible",
          vevo.VevoModelStatus.kUnknown: "Unknown"}


def judged(call, status, objective, x):
    """What is wrong with the answer against the table's, or None. The objective holds within the
    MIP gap (1e-4); the point meets every row within the tolerance, its integer columns whole."""
    expected, optimum = next((s, o) for c, s, o in TABLE if c == call)
    if status != expected:
        return "status %s, not %s" % (status, expected)
    if expected == "Infeasible":
        return None
    if abs(objective - optimum) > 1e-4 * abs(optimum) + 1e-6:
        return "objective %r, not %r" % (objective, optimum)
    bad = None if x is None else violation(MODELS[call], x)
    return None if bad is None else "at a point where " + bad


def solve(call):
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
    assert pass_model(h, MODELS[call]) == vevo.VevoStatus.kOk
    h.run()
    return (STATUS.get(h.getModelStatus(), str(h.getModelStatus())), h.getInfo().objective_function_value,
            list(h.getSolution().col_value))


@pytest.mark.parametrize("call", [c for c, s, o in TABLE])
def test_ordinary_models_answer_cbcs_status_and_optimum(call):
    bad = judged(call, *solve(call))
    assert bad is None, "%s: %s" % (call, bad)


@pytest.mark.parametrize("loose", [c for c, s, o in TABLE if "loose=True" in c])
def test_a_bound_no_solution_reaches_changes_no_answer(loose):
    """The loose forms (an amount's or a slack's bound of 1e9 or 1e12 written out) answer as the
    same models without that bound."""
    tight = loose.replace(", loose=True", "")
    a, b = solve(loose), solve(tight)
    assert a[0] == b[0] and (a[0] != "Optimal" or abs(a[1] - b[1]) <= 1e-4 * abs(b[1]) + 1e-6), \
        "%s: %s %r, without the bound %s %r" % (loose, a[0], a[1], b[0], b[1])


def run_engine(folder, k, call):
    """The vevo engine on the model's LP file: (status by exit code, the report's status line, the
    run's model status line, the objective of the run's line)."""
    stem = os.path.join(folder, "m%d" % k)
    os.makedirs(stem)
    path = os.path.join(stem, "m.lp")
    with open(path, "w") as f:
        f.write(lp_text(MODELS[call]))
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-lp=" + path], capture_output=True,
                          timeout=HANG_GUARD, cwd=stem)
    out = done.stdout.decode("utf-8", "replace")
    status = {30: "Optimal", 0: "Unknown", 20: "Infeasible"}.get(done.returncode, "exit %d" % done.returncode)
    report = re.findall(r"Model status = (\S+)", out)
    run = re.findall(r"VEVO model status = (\S+)", out)
    objective = re.findall(r"model objective value = (\S+)", out)
    return status, report, run, objective and float(objective[-1]), out


def engine_judged(folder, k, call):
    got, report, run, value, out = run_engine(folder, k, call)
    bad = judged(call, got, value, None)
    if not bad and (report[-1:] != [got] or run[-1:] != [got]):
        bad = "report %s, run %s, exit %s" % (report[-1:], run[-1:], got)
    return None if bad is None else "%s: %s\n%s" % (call, bad, out[-1500:])


def test_the_engine_answers_each_model_with_one_status_in_every_line(tmp_path):
    """tvx on each model's LP file: the exit status is cbc's answer, and the solving report's status
    line and the run's end say the same status (the report said Optimal where the run then ended
    UNKNOWN)."""
    calls = [c for c, s, o in TABLE]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        wrong = [w for w in pool.map(lambda k: engine_judged(str(tmp_path), k, calls[k]), range(len(calls))) if w]
    assert not wrong, "\n".join(wrong)


@pytest.mark.skipif(shutil.which("cbc") is None, reason="cbc (Debian's coinor-cbc) is not installed")
def test_the_table_is_cbcs(tmp_path):
    def answer(k):
        call, status, objective = TABLE[k]
        path = tmp_path / ("m%d.lp" % k)
        path.write_text(lp_text(MODELS[call]))
        sol = tmp_path / ("m%d.txt" % k)
        subprocess.run(["cbc", str(path), "solve", "solu", str(sol)], capture_output=True, timeout=300)
        first = sol.read_text().splitlines()[0]
        found = re.search(r"objective value (\S+)", first)
        return ("Infeasible" if "nfeasible" in first else first.split(" - ")[0].strip(),
                None if "nfeasible" in first else float(found.group(1)))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        answers = list(pool.map(answer, range(len(TABLE))))
    # Where cbc is wrong, its answer is the one recorded beside the row.
    wrong = ["%s: cbc %r" % (c, a) for (c, s, o), a in zip(TABLE, answers)
             if (a[0] != s or (o is not None and abs(a[1] - o) > 1e-6 * abs(o) + 1e-6)) and
             CBC_WRONG.get(c) not in (a[0], a[1] and round(a[1], 8))]
    assert not wrong, "\n".join(wrong)


SCHEDULES = [(call, objective) for call, status, objective in TABLE if call.startswith("scheduling")
             and status == "Optimal"]


def test_schedules_answer_alike_at_every_big_m():
    """Machine scheduling of disjunctive rows relaxed by M = 1e3, 1e6, 1e7 and 1e9: one optimum,
    where a binary 1e-6 from a whole number, taken as integral, moved a row of M = 1e7 by 10 (and
    1.11.0 and the previous release called a worse schedule optimal; cbc does at 1e9)."""
    for model in sorted({c.split(", big_m=")[0] for c, o in SCHEDULES}):
        answers = {c: solve(c) for c, o in SCHEDULES if c.split(", big_m=")[0] == model}
        assert len(answers) >= 3, answers
        assert len({round(a[1], 3) for a in answers.values()}) == 1, answers
        assert all(a[0] == "Optimal" for a in answers.values()), answers


DATA = os.path.join(os.path.dirname(__file__), "..", "data", "lp")


@pytest.mark.parametrize("name", ["estimate_inf_1779.mps"])
def test_a_node_queue_of_infinite_estimates_ends_at_the_time_limit(name):
    """Models the written-models generator made (costs of -1e20, bounds of 2^53, a side of 1e19):
    nodes of an estimate of +inf, the queue's mark of a suboptimal node, were linked as open ones,
    and the hybrid estimate tree held a cycle that no limit ended."""
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
    assert h.setOptionValue("time_limit", 1.0) == vevo.VevoStatus.kOk
    assert h.readModel(os.path.join(DATA, name)) != vevo.VevoStatus.kError
    h.run()
    assert h.getModelStatus() == vevo.VevoModelStatus.kTimeLimit
