"""vevo.LinearSolver and the vevo records when things around them fail: numpy without its C
interface, a failed allocation inside a solve, the manager going away during a run. Each case runs in
a child interpreter, so that a crash fails the test instead of ending pytest."""
import pytest

from child_check import SANITIZER, run_python


def test_numpy_without_its_c_interface_raises_system_error_in_every_kind_of_vevo_call():
    # Array arguments, array results and the callback records' arrays each check numpy's C interface
    # first; without it they would read through a null pointer. Nothing in the child touches numpy's
    # interface before it is broken (a good first use is remembered).
    out = run_python("""
        from numpy_api_check import print_calls_without_interface
        from dulmet.talvex import vevo
        h = vevo.LinearSolver()
        h.setOptionValue("output_flag", False)
        calls = [lambda: h.passModel(1, 0, 0, 1, -1, 0.0, [1.0], [0.0], [2.0], [], [], [], [], [], []),
                 lambda: h.addVars(1, [0.0], [1.0]),
                 lambda: h.getCols(1, [0])[2],
                 lambda: h.getBasicVariables()[1],
                 lambda: vevo.cb.VevoCallbackOutput().mip_solution,
                 lambda: vevo.cb.VevoCallbackInput().setSolution([1.0])]
        print_calls_without_interface(calls)
        print(calls[0](), h.run(), h.getSolution().col_value, calls[2]().tolist(), calls[4]().shape)
        try:
            calls[5]()
        except ValueError as error:
            print(error)
    """).splitlines()
    assert out[:-2] == ["FAILURE obtaining numpy _ARRAY_API pointer."] * 24
    # With the interface back: max x, x in [0, 2], solved at 2; its cost 1 read back.
    assert out[-2] == "VevoStatus.kOk VevoStatus.kOk [2.0] [1.0] (0,)"
    assert out[-1] == "setSolution: the callback input belongs to no solver"


@pytest.mark.skipif(SANITIZER == "address", reason="ASan's shadow memory does not fit under an address-space limit")
def test_a_failed_allocation_inside_a_solve_leaves_a_fresh_highs_object_that_solves_again():
    # run and presolve under an address-space limit a little above what the process holds: HiGHS's
    # allocations fail inside the solve (MemoryError; a presolve may end with kError by itself), or a
    # thread cannot start (RuntimeError). The solver then holds a fresh, empty HiGHS object with
    # HiGHS's default options, which solves the model passed again; before, the half-way object
    # refused every later solve (or tripped a HiGHS assertion).
    out = run_python("""
        import resource
        import numpy as np
        from dulmet.talvex import vevo
        rng = np.random.default_rng(1)
        n, m = 40, 5
        a = (rng.random((m, n)) * 10).round() + 1
        cost, rhs = rng.random(n) + 1, np.full(m, n * 3 + 0.5)
        inf = vevo.kVevoInf

        def vm():
            with open("/proc/self/statm") as f:
                return int(f.read().split()[0]) * resource.getpagesize()

        def passed(h):
            # max cost.x, a x <= rhs, x >= 0 integer
            h.setOptionValue("output_flag", False)
            h.setOptionValue("threads", 1)
            return h.passModel(n, m, n * m, 1, -1, 0.0, cost, np.zeros(n), np.full(n, inf), np.full(m, -inf), rhs,
                               np.arange(n, dtype=np.int32) * m, np.tile(np.arange(m, dtype=np.int32), n),
                               a.T.ravel().copy(), np.ones(n, dtype=np.int32))

        # No solve runs before the first limited one: memory an earlier solve freed would serve the
        # limited solve without new address space, and nothing would fail.
        soft, hard = resource.getrlimit(resource.RLIMIT_AS)
        failures, values = [], []
        for call in ("run", "presolve"):
            for margin in (0, 64, 256, 1024):
                h = vevo.LinearSolver()
                passed(h)
                resource.setrlimit(resource.RLIMIT_AS, (vm() + (margin << 10), hard))
                try:
                    getattr(h, call)()
                    failed = None
                except (MemoryError, RuntimeError) as error:
                    failed = type(error).__name__
                finally:
                    resource.setrlimit(resource.RLIMIT_AS, (soft, hard))
                if failed:
                    failures.append(call + " " + failed)
                    fresh = (h.getNumCol(), h.getModelStatus(), h.getOptionValue("output_flag")[1])
                    if fresh != (0, vevo.VevoModelStatus.kNotset, True):
                        print("not fresh", call, margin, fresh)
                    passed(h)
                solved = (h.run(), h.getModelStatus())
                if solved != (vevo.VevoStatus.kOk, vevo.VevoModelStatus.kOptimal):
                    print("not solved", call, margin, failed, solved)
                values.append(h.getObjectiveValue())
        reference = vevo.LinearSolver()
        passed(reference)
        reference.run()
        best = reference.getObjectiveValue()
        if any(abs(value - best) > 1e-6 for value in values):
            print("other optimum", values, best)
        print(failures[0])
    """, timeout=120).splitlines()
    # A limited run fails before anything else does: its solve needs more new address space than
    # the smallest margins give (an allocation fails, or a thread HiGHS starts cannot).
    assert out in (["run MemoryError"], ["run RuntimeError"])


@pytest.mark.threads
def test_runs_in_another_thread_outlive_stopped_and_deleted_managers():
    # run() leaves the interpreter lock while HiGHS logs through the manager's log service: a manager
    # stopped or deleted meanwhile waits for the running call, instead of freeing the log under it.
    # Managers are made while no run is going on (the gate); their stop and deletion meet runs.
    out = run_python("""
        import threading, time
        import dulmet.talvex as tx
        from dulmet.talvex import vevo
        inf = vevo.kVevoInf
        h = vevo.LinearSolver()
        h.setOptionValue("threads", 1)
        # max x + y  s.t.  x + 2y <= 4,  3x + y <= 6: 2.8
        h.passModel(2, 2, 4, 1, -1, 0.0, [1, 1], [0, 0], [inf, inf], [-inf, -inf], [4, 6], [0, 2], [0, 1, 0, 1],
                    [1.0, 3.0, 2.0, 1.0], [])
        done = threading.Event()
        gate = threading.Lock()
        results = set()

        def solve():
            while not done.is_set():
                with gate:
                    h.clearSolver()
                    results.add((str(h.run()), round(h.getObjectiveValue(), 9)))
                time.sleep(0.0002)

        worker = threading.Thread(target=solve)
        worker.start()
        for k in range(80):
            with gate:
                m = tx.manager()
                m.init({"log_file_enable": "true", "log_console_enable": "false"})
            time.sleep(0.005)
            if k % 2:
                m.stop()
            del m
        done.set()
        worker.join(30)
        print(worker.is_alive(), sorted(results))
    """, timeout=60).splitlines()
    # While no manager is alive HiGHS's lines go to the console ({INFOR}|[vevo] …); the answers are the rest.
    assert [line for line in out if not line.startswith("{")] == ["False [('VevoStatus.kOk', 2.8)]"]


def test_a_callback_that_stops_and_deletes_the_manager_lets_its_run_go_on():
    # The run's use of the services pauses while the callable runs, so the stop and the deletion the
    # callable makes do not wait for the run that is calling it.
    out = run_python("""
        import dulmet.talvex as tx
        from dulmet.talvex import vevo
        inf = vevo.kVevoInf
        m = tx.manager()
        m.init({"log_file_enable": "true", "log_console_enable": "false"})
        h = vevo.LinearSolver()
        h.setOptionValue("presolve", "off")
        h.passModel(2, 2, 4, 1, -1, 0.0, [1, 1], [0, 0], [inf, inf], [-inf, -inf], [4, 6], [0, 2], [0, 1, 0, 1],
                    [1.0, 3.0, 2.0, 1.0], [])
        box = [m]
        del m

        def callback(kind, message, out, data_in, user_data):
            if user_data:
                user_data.pop().stop()

        h.setCallback(callback, box)
        h.startCallback(vevo.cb.kCallbackSimplexInterrupt)
        print(h.run(), h.getModelStatus(), round(h.getObjectiveValue(), 9), box)
        m = tx.manager()
        print(m.init({"log_file_enable": "false", "log_console_enable": "false"}))
    """, timeout=30).splitlines()
    # Once the manager is gone the run's HiGHS lines go to the console ({INFOR}|[vevo] …).
    assert [line for line in out if not line.startswith("{")] == ["VevoStatus.kOk VevoModelStatus.kOptimal 2.8 []",
                                                                  "True"]
