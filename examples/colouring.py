"""Colours the five nodes of a small graph with three colours so that no edge joins two nodes of one
colour. The problem is stated as clauses over the named variables c[node,colour], solved by DADE
through the manager, and the named values are read back through a witness interpreter.

Run with PYTHONPATH=<build>/python python3 examples/colouring.py
"""
import sys

import dulmet.talvex as tx

NODES = 5
COLOURS = 3
EDGES = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 0), (0, 2)]


def var(node, colour):
    return node * COLOURS + colour + 1


def clauses():
    for n in range(NODES):
        yield [var(n, c) for c in range(COLOURS)]                      # some colour
        for a in range(COLOURS):
            for b in range(a + 1, COLOURS):
                yield [-var(n, a), -var(n, b)]                        # at most one colour
    for u, v in EDGES:
        for c in range(COLOURS):
            yield [-var(u, c), -var(v, c)]                            # ends differ


def main():
    manager = tx.manager()
    if not manager.init({"dade.algorithm_enable": "true", "witness_interpreter_use": "true",
                         "log_console_enable": "false"}):
        print("the manager could not be initialised")
        return 1

    storage = tx.cnf_storage()
    for clause in clauses():
        storage.add_clause(tx.int_vector(clause))
    mapping = tx.var_mapping()
    for n in range(NODES):
        for c in range(COLOURS):
            mapping.add_var("c[%d,%d]" % (n, c), var(n, c))
    interpreter = tx.witness_interpreter()
    interpreter.set_var_mapping(mapping)
    interpreter.build_mapping_tables(True)
    manager.set_witness_interpreter(interpreter)
    manager.set_input_cnf_storage(storage)

    status = manager.run()
    if status == int(tx.result_status.unsat):
        print("no colouring with %d colours exists" % COLOURS)
    elif status != int(tx.result_status.sat):
        print("DADE is not available in this build (run status %d); nothing solved" % status)
    else:
        values = interpreter.get_sat_var_values("c").get_data()
        for n in range(NODES):
            row = values[n * COLOURS:(n + 1) * COLOURS]
            print("node %d: colour %d   c[%d,*] = %s" % (n, row.index(1), n, row))
    manager.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
