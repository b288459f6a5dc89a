#pragma once
// solver_wrapper: a gs_solver behind plain integer literal codes (2*var + 1 when negated,
// variables from 0), creating variables on first mention. Also the factory of DADE solvers for
// callers that hold them as i_solver. One thread per wrapper; nothing is locked.
#include "engines/dade/gs_solver.h"

#include <memory>
#include <string>

namespace dade {

class solver_wrapper {
public:
    explicit solver_wrapper(const std::string& name);
    ~solver_wrapper();

    // A new initialised solver; named "glu_solver" when name is empty.
    static std::shared_ptr<i_solver> create_solver(const std::string& name);
    static void bools_to_lbools(const zt::zt_vector<bool>& in, zt::zt_vector<lbool>& out);

    bool init();
    bool set_time_limit(double seconds);
    void reserve_vars(size_t n);

    void addClause1(int a);
    void addClause2(int a, int b);
    void addClause3(int a, int b, int c);
    void addClause(const zt::zt_vector<int>& lits);
    void addClauses(const zt::zt_vector<zt::zt_vector<int>>& clauses);
    template <typename It>
    void addClauses(It begin, It end) {
        for (; begin != end; ++begin) addClause(*begin);
    }

    void intsToLits(const zt::zt_vector<int>& codes, zt::zt_vector<Lit>& lits);
    void litsToInts(const zt::zt_vector<Lit>& lits, zt::zt_vector<int>& codes) const;
    void getCore(zt::zt_vector<int>& out) const;
    void getModel(zt::zt_vector<bool>& out) const;
    void lboolsToBools(const zt::zt_vector<lbool>& in, zt::zt_vector<bool>& out) const;

    bool propagate(const zt::zt_vector<int>& codes, zt::zt_vector<int>& implied, int phase_level);
    bool testUPConflict(const zt::zt_vector<int>& codes, int phase_level);

    zt::result_status solve();
    zt::result_status solve(const zt::zt_vector<int>& assumptions);
    zt::result_status solve_limited(const zt::zt_vector<int>& assumptions, int64_t propagations, int64_t conflicts);
    zt::result_status solve_limited(const zt::zt_vector<int>& assumptions, double seconds);
    zt::result_status solve_limited(double seconds);

    const std::shared_ptr<gs_solver>& solver() const { return solver_; }
    int highest_variable() const { return highest_var_; }

private:
    // Negative codes name no literal: the operation is refused with an error line.
    static bool valid(int code);
    static bool valid(const zt::zt_vector<int>& codes);
    void ensure_var(int code);
    template <typename F>
    zt::result_status timed(F&& run);

    std::shared_ptr<gs_solver> solver_;
    stop_watch watch_;
    int highest_var_ = -1;
};

} // namespace dade
