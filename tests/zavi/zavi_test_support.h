/*
 * Builds small MaxSAT instances, hands them to the engine and works out independently what the
 * answer should be. An instance, random or written by hand, goes through storage_of or wcnf_text
 * to become input, while brute_force_optimum enumerates its assignments, drops those failing
 * hard_ok and keeps the lowest cost_of. The same two functions can judge a model returned by the
 * engine, so both sides share one convention: entry i of a model is i + 1 or its negation.
 */
#pragma once
// Shared pieces of the MaxSAT engine tests: weighted instances with a brute-force optimum and an
// independent cost evaluator, seeded random families, storages and a service root whose log goes
// to the captured console.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/dade/dade_param.h"
#include "engines/zavi/zavi_param.h"
#include "tests/dade_engine/dade_engine_support.h"
#include "model/cnf_storage.h"

namespace zavi_test {

using clause = std::vector<int>;

// Nothing derives vars from the clauses, so whoever fills an instance must set it. Brute force
// enumerates just that many variables, and a literal beyond them counts as false in either
// polarity.
struct instance {
    int vars = 0;
    std::vector<clause> hard;
    std::vector<std::pair<uint64_t, clause>> soft;
};

// Doubles as the starting value of the minimum, so no real cost may reach it.
constexpr uint64_t c_infeasible = std::numeric_limits<uint64_t>::max();

// Signed literals, entry i for variable i + 1.
inline bool lit_true(int l, const std::vector<int>& model) {
    const size_t v = static_cast<size_t>(std::abs(l));
    // For the model {1, -2}, literal -2 is true and 2 is false. Literal 0 and variables past the
    // end of the model are false, so an empty model satisfies no clause.
    return v >= 1 && v <= model.size() && model[v - 1] == l;
}

inline bool clause_true(const clause& c, const std::vector<int>& model) {
    for (const int l : c)
        if (lit_true(l, model)) return true;
    // An empty clause ends here: as a hard clause it rules out every model, as a soft one it is
    // always paid.
    return false;
}

inline bool hard_ok(const instance& f, const std::vector<int>& model) {
    for (const auto& c : f.hard)
        if (!clause_true(c, model)) return false;
    return true;
}

inline uint64_t cost_of(const instance& f, const std::vector<int>& model) {
    uint64_t cost = 0;
    for (const auto& [w, c] : f.soft)
        if (!clause_true(c, model)) cost += w;
    return cost;
}

inline std::vector<int> model_of_bits(int vars, uint64_t bits) {
    std::vector<int> m(static_cast<size_t>(vars));
    // Bit v stands for variable v + 1: three variables with bits = 5 give {1, -2, 3}.
    for (int v = 0; v < vars; ++v) m[static_cast<size_t>(v)] = (bits >> v) & 1 ? v + 1 : -(v + 1);
    return m;
}

// The optimum over all assignments; c_infeasible when the hard clauses are unsatisfiable.
inline uint64_t brute_force_optimum(const instance& f) {
    uint64_t best = c_infeasible;
    // The shift requires vars below 64, and the running time doubles with each variable.
    for (uint64_t bits = 0; bits < (uint64_t{1} << f.vars); ++bits) {
        const std::vector<int> m = model_of_bits(f.vars, bits);
        if (!hard_ok(f, m)) continue;
        const uint64_t c = cost_of(f, m);
        if (c < best) best = c;
    }
    return best;
}

inline clause random_clause(std::mt19937& rng, int vars, int min_len, int max_len) {
    std::uniform_int_distribution<int> len(min_len, max_len), var(1, vars), sign(0, 1);
    clause c;
    const int n = len(rng);
    // Variables are drawn independently, so a clause may repeat a literal or hold both signs of
    // one variable, which makes it true under every full model.
    for (int i = 0; i < n; ++i) {
        const int v = var(rng);
        c.push_back(sign(rng) ? v : -v);
    }
    return c;
}

enum class weights { unit, random, bmo, huge };

// A random weighted partial instance: every variable occurs (a last soft unit covers the rest).
inline instance random_instance(std::mt19937& rng, int vars, int hards, int softs, weights kind, int max_soft_len = 3) {
    instance f;
    f.vars = vars;
    for (int i = 0; i < hards; ++i) f.hard.push_back(random_clause(rng, vars, 1, 3));
    std::uniform_int_distribution<uint64_t> small(1, 9), large(1, uint64_t{1} << 40);
    uint64_t level = 1;
    for (int i = 0; i < softs; ++i) {
        uint64_t w = 1;
        switch (kind) {
        case weights::unit: w = 1; break;
        case weights::random: w = small(rng); break;
        // The level triples after every second clause, giving 1, 1, 3, 3, 9, 9 and so on.
        case weights::bmo: w = level; if (i % 2 == 1) level *= 3; break;
        case weights::huge: w = large(rng); break;
        }
        f.soft.emplace_back(w, random_clause(rng, vars, 1, max_soft_len));
    }
    for (int v = 1; v <= vars; ++v) f.soft.emplace_back(1, clause{-v});
    // Redraws every weight, including the 1s of the closing unit softs, and so advances the
    // generator further than the other kinds do.
    if (kind == weights::huge)
        for (auto& s : f.soft) s.first = large(rng);
    return f;
}

inline std::shared_ptr<zt::sat::wcnf_storage> storage_of(const instance& f) {
    auto s = std::make_shared<zt::sat::wcnf_storage>();
    for (const auto& c : f.hard) s->add_hard_clause(zt::zt_vector<int>(c.begin(), c.end()));
    // Weights travel as doubles, which are exact for integers up to 2^53. The variable count is
    // not passed on, so variables reach the storage only through clauses.
    for (const auto& [w, c] : f.soft) s->add_soft_clause(zt::zt_vector<int>(c.begin(), c.end()), static_cast<double>(w));
    s->set_model_name("random");
    return s;
}

inline std::string wcnf_text(const instance& f) {
    std::string t = "c generated\n";
    for (const auto& c : f.hard) {
        // Hard clauses are marked with h and there is no header line, so no top weight is needed.
        t += "h ";
        for (const int l : c) t += std::to_string(l) + " ";
        t += "0\n";
    }
    for (const auto& [w, c] : f.soft) {
        t += std::to_string(w) + " ";
        for (const int l : c) t += std::to_string(l) + " ";
        t += "0\n";
    }
    return t;
}

using dade_engine_test::contains;

// The answer lines of a run's log ("s UNKNOWN", "s ERROR" ...), in order.
inline std::vector<std::string> answer_lines(const std::string& console) {
    std::vector<std::string> out;
    const std::string mark = "[zavi] s ";
    for (size_t at = console.find(mark); at != std::string::npos; at = console.find(mark, at + 1)) {
        const size_t end = console.find_first_of("\r\n", at);
        // Skipping 7 characters drops the tag and its space but keeps the leading s. A last line
        // without a line break is taken to the end of the text.
        out.push_back(console.substr(at + 7, end == std::string::npos ? std::string::npos : end - at - 7));
    }
    return out;
}

// A service root with the core, dade. and zavi. parameters; its log goes to the console.
class root_fixture : public dade_engine_test::root_fixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the zavi parameters are added to the
        // parameter manager of its root.
        dade_engine_test::root_fixture::SetUp();
        omsat::zavi_param::init_map(*root_->param_manager());
    }
    zt::store::i_param_manager& params() { return *root_->param_manager(); }
};

} // namespace zavi_test
