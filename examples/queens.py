"""Places eight queens on a chessboard so that none attacks another, stated as a Model of hb_encoder:
one queen per row and per column (cardinality constraints over for-all ranges) and at most one per
diagonal. DADE solves the built clause storage, and the board is read back as the named values q[r,c].
With the argument "encoder" the same model is built by the formula encoder instead of the formula
container.

Run with PYTHONPATH=<build>/python python3 examples/queens.py [encoder]
"""
import sys

import dulmet.talvex as tx
from hb_encoder import Model, Sum, SumIt

N = 8


def main(use_encoder=False):
    manager = tx.manager()
    if not manager.init({"dade.algorithm_enable": "true", "witness_interpreter_use": "true",
                         "log_console_enable": "false"}):
        print("the manager could not be initialised")
        return 1

    model = Model(manager, "queens", use_formula_encoder=use_encoder)
    q = model.create_variables("q", r=N, c=N)
    r, c = model.get_indexes(["r", "c"])
    model.add_constraint(Sum(q[r, c], c=range(N)) == 1, r=range(N))      # one queen in every row
    model.add_constraint(Sum(q[r, c], r=range(N)) == 1, c=range(N))      # and in every column
    for d in range(-(N - 2), N - 1):
        model.add_constraint(SumIt([q[a, a - d] for a in range(N) if 0 <= a - d < N]) <= 1)
        model.add_constraint(SumIt([q[a, N - 1 + d - a] for a in range(N) if 0 <= N - 1 + d - a < N]) <= 1)
    if not model.build_cnf():
        print("the model could not be built")
        return 1

    status = manager.run()
    if status == int(tx.result_status.unsat):
        print("no placement of %d queens exists" % N)
    elif status != int(tx.result_status.sat):
        print("DADE is not available in this build (run status %d); nothing solved" % status)
    else:
        values = manager.get_witness_interpreter().get_sat_var_values("q").get_data()
        for row in range(N):
            cells = values[row * N:(row + 1) * N]
            print("q[%d,*] = %s   %s" % (row, cells, " ".join("Q" if v == 1 else "." for v in cells)))
    manager.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] == ["encoder"]))
