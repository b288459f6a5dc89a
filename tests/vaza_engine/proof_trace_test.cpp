// Proofs of solver runs on formulas unsatisfiable by construction, written in every format and
// replayed by small checkers written here (DRAT by reverse unit propagation, LRAT and FRAT by chain
// replay) and by the engine's own checkers; corrupted proofs must be rejected. Also the online
// checkers during runs and the refusals of the proof-trace calls.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof_observers.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

namespace {

using vaza::cd_solver;
using vaza_test::cnf;
using vaza_test::P;

// One proof step as read back from a file.
struct step {
    char type = 'a';            // a add, d delete, o original, f finalize
    unsigned id = 0;            // 0 in DRAT
    std::vector<int> lits;      // none for LRAT deletions
    std::vector<unsigned> ids;  // chain of an addition, or the ids of an LRAT deletion
    bool has_chain = false;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct byte_reader {
    const std::string& s;
    size_t pos = 0;
    bool ok = true;
    bool done() const { return pos >= s.size(); }
    uint64_t number() {
        uint64_t n = 0;
        for (unsigned shift = 0;; shift += 7) {
            if (pos >= s.size() || shift > 35) {
                ok = false;
                return 0;
            }
            const auto b = static_cast<unsigned char>(s[pos++]);
            n |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return n;
        }
    }
    int lit(uint64_t n) const { return (n & 1) ? -static_cast<int>(n / 2) : static_cast<int>(n / 2); }
    void lits(std::vector<int>& out) {
        for (uint64_t n = number(); ok && n != 0; n = number()) out.push_back(lit(n));
    }
    void ids(std::vector<unsigned>& out) {
        for (uint64_t n = number(); ok && n != 0; n = number()) out.push_back(static_cast<unsigned>(n / 2));
    }
};

enum class fmt { drat, lrat, frat };

// Parses a proof file; false when it is malformed.
bool parse(const std::string& text, fmt f, bool binary, std::vector<step>& out) {
    if (binary) {
        byte_reader r{text};
        while (r.ok && !r.done()) {
            step s;
            s.type = text[r.pos++];
            if (s.type == 'l' && f == fmt::frat && !out.empty()) {
                r.ids(out.back().ids);
                out.back().has_chain = true;
                continue;
            }
            if (s.type != 'a' && s.type != 'd' && s.type != 'o' && s.type != 'f') return false;
            if (f == fmt::drat) {
                r.lits(s.lits);
            } else if (f == fmt::lrat && s.type == 'd') {
                r.ids(s.ids);
            } else {
                s.id = static_cast<unsigned>(r.number());
                r.lits(s.lits);
                if (f == fmt::lrat) {
                    r.ids(s.ids);
                    s.has_chain = true;
                }
            }
            out.push_back(s);
        }
        return r.ok;
    }
    std::istringstream in(text);
    std::string line;
    auto numbers = [](std::istringstream& ls, auto& v) {
        long long x;
        while (ls >> x) {
            if (x == 0) return true;
            v.push_back(static_cast<typename std::decay_t<decltype(v)>::value_type>(x));
        }
        return false;
    };
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        step s;
        if (f == fmt::drat) {
            if (line.rfind("d ", 0) == 0) {
                s.type = 'd';
                ls.ignore(2);
            }
            if (!numbers(ls, s.lits)) return false;
        } else if (f == fmt::lrat) {
            std::string second;
            if (!(ls >> s.id)) return false;
            const auto mark = ls.tellg();
            if ((ls >> second) && second == "d") {
                s.type = 'd';
                if (!numbers(ls, s.ids)) return false;
            } else {
                ls.clear();
                ls.seekg(mark);
                if (!numbers(ls, s.lits)) return false;
                std::string chain;
                if (!std::getline(in, chain)) return false;
                std::istringstream cs(chain);
                if (!numbers(cs, s.ids)) return false;
                s.has_chain = true;
            }
        } else {
            std::string type;
            ls >> type;
            if (type == "l" && !out.empty()) {
                if (!numbers(ls, out.back().ids)) return false;
                out.back().has_chain = true;
                continue;
            }
            if (type.size() != 1 || std::string("oadf").find(type[0]) == std::string::npos) return false;
            s.type = type[0];
            if (!(ls >> s.id) || !numbers(ls, s.lits)) return false;
        }
        out.push_back(s);
    }
    return true;
}

// Value of a literal under a partial assignment (variable -> +1/-1).
int value(const std::map<int, int>& a, int lit) {
    const auto it = a.find(std::abs(lit));
    return it == a.end() ? 0 : (lit < 0 ? -it->second : it->second);
}

// True when unit propagation over `db` reaches a conflict from the negation of `clause`.
bool rup(const std::vector<std::vector<int>>& db, const std::vector<int>& clause) {
    std::map<int, int> a;
    for (const int l : clause) {
        if (value(a, l) > 0) return true;
        a[std::abs(l)] = l < 0 ? 1 : -1;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (const auto& c : db) {
            int open = 0, unit = 0;
            bool sat = false;
            for (const int l : c) {
                const int v = value(a, l);
                if (v > 0) {
                    sat = true;
                    break;
                }
                if (v == 0 && l != unit) ++open, unit = l;
            }
            if (sat) continue;
            if (open == 0) return true;
            if (open == 1) {
                a[std::abs(unit)] = unit < 0 ? -1 : 1;
                changed = true;
            }
        }
    }
    return false;
}

std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
    return v;
}

// Replays DRAT steps: every addition must be RUP, every deletion must name a present clause.
std::string check_drat(const cnf& f, const std::vector<step>& steps) {
    std::vector<std::vector<int>> db(f.begin(), f.end());
    for (size_t k = 0; k < steps.size(); ++k) {
        const step& s = steps[k];
        if (s.type == 'd') {
            const auto key = sorted(s.lits);
            const auto it = std::find_if(db.begin(), db.end(), [&](const auto& c) { return sorted(c) == key; });
            if (it == db.end()) return "step " + std::to_string(k) + ": deleted clause not present";
            db.erase(it);
            continue;
        }
        if (!rup(db, s.lits)) return "step " + std::to_string(k) + ": addition is not RUP";
        if (s.lits.empty()) return "";
        db.push_back(s.lits);
    }
    return "no empty clause";
}

// Replays LRAT or FRAT steps: each antecedent unit or falsified in chain order, the last one
// falsified; deleted and finalized clauses must match the stored ones. `lenient` lets an antecedent
// that is already satisfied pass as implying nothing new, as the engine's checker does;
// `need_empty` asks for the empty clause among the additions.
std::string check_chains(const cnf& f, const std::vector<step>& steps, bool frat, bool lenient = false,
                         bool need_empty = true) {
    std::map<unsigned, std::vector<int>> db;
    for (size_t i = 0; i < f.size(); ++i) db[static_cast<unsigned>(i + 1)] = f[i];
    bool empty = false;
    for (size_t k = 0; k < steps.size(); ++k) {
        const step& s = steps[k];
        const std::string where = "step " + std::to_string(k) + " (id " + std::to_string(s.id) + "): ";
        if (s.type == 'o') {
            const auto it = db.find(s.id);
            if (it == db.end() || sorted(it->second) != sorted(s.lits)) return where + "original clause differs";
            continue;
        }
        if (s.type == 'f' || (s.type == 'd' && frat)) {
            const auto it = db.find(s.id);
            if (it == db.end() || sorted(it->second) != sorted(s.lits)) return where + "clause not present";
            if (s.type == 'd') db.erase(it);
            continue;
        }
        if (s.type == 'd') {
            for (const unsigned id : s.ids)
                if (db.erase(id) == 0) return where + "deleted id not present";
            continue;
        }
        if (!s.has_chain) return where + "addition without chain";
        std::map<int, int> a;
        bool conflict = false;
        for (const int l : s.lits) a[std::abs(l)] = l < 0 ? 1 : -1;
        for (const unsigned id : s.ids) {
            const auto it = db.find(id);
            if (it == db.end()) return where + "unknown antecedent " + std::to_string(id);
            int open = 0, unit = 0;
            bool satisfied = false;
            for (const int l : it->second) {
                const int v = value(a, l);
                if (v > 0 && lenient) satisfied = true;
                if (v > 0 && !lenient) return where + "satisfied antecedent " + std::to_string(id);
                if (v == 0 && l != unit) ++open, unit = l;
            }
            if (satisfied) continue;
            if (open > 1) return where + "antecedent not unit " + std::to_string(id);
            if (open == 0) {
                conflict = true;
                break;
            }
            a[std::abs(unit)] = unit < 0 ? -1 : 1;
        }
        if (!conflict) return where + "chain ends without conflict";
        if (db.count(s.id)) return where + "id used twice";
        db[s.id] = s.lits;
        if (s.lits.empty()) empty = true;
    }
    return empty || !need_empty ? "" : "no empty clause";
}

struct format_case {
    const char* name;
    bool lrat, binary, frat, veripb;
    fmt kind;
};

const std::vector<format_case>& formats() {
    static const std::vector<format_case> f = {
        {"drat text", false, false, false, false, fmt::drat},  {"drat binary", false, true, false, false, fmt::drat},
        {"lrat text", true, false, false, false, fmt::lrat},   {"lrat binary", true, true, false, false, fmt::lrat},
        {"frat text", true, false, true, false, fmt::frat},    {"frat binary", true, true, true, false, fmt::frat},
        {"veripb", true, false, false, true, fmt::drat},
    };
    return f;
}

using vaza_test::instance;

// f with a copy v + vars of every variable, equivalent to v, in place of v in every second clause:
// unsatisfiable exactly when f is, with equivalences to substitute.
cnf with_equivalent_copies(const cnf& f, int vars) {
    cnf g;
    for (size_t i = 0; i < f.size(); ++i) {
        g.push_back(f[i]);
        if (i % 2)
            for (int& l : g.back()) l = l < 0 ? l - vars : l + vars;
    }
    for (int v = 1; v <= vars; ++v) g.insert(g.end(), {{-v, v + vars}, {v, -v - vars}});
    return g;
}

std::vector<instance> instances() {
    std::vector<instance> in;
    for (int p = 5; p <= 7; ++p) in.push_back({"pigeonhole " + std::to_string(p), dade_test::pigeonhole(p), p * (p - 1)});
    in.push_back({"parity ladder", vaza_test::parity_ladder(12, true), 18});
    in.push_back({"parity ladder with copies", with_equivalent_copies(vaza_test::parity_ladder(12, true), 18), 36});
    for (int p = 5; p <= 6; ++p) {
        // Pigeon i in its first hole and no other forces pigeon i + 1 there too.
        cnf f = dade_test::pigeonhole(p);
        const int h = p - 1;
        for (int i = 0; i < p; ++i) {
            std::vector<int> c = {-(i * h + 1), ((i + 1) % p) * h + 1};
            for (int j = 1; j < h; ++j) c.push_back(i * h + j + 1);
            f.push_back(c);
        }
        in.push_back({"pigeonhole " + std::to_string(p) + " with shared first holes", f, p * h});
    }
    // Over-constrained random 3-SAT, kept only when brute force finds no model.
    for (uint32_t seed = 1; in.size() < 10 && seed < 40; ++seed) {
        cnf f = dade_test::random_ksat(14, 110, 3, seed);
        if (vaza_test::all_models(f, 14).empty()) in.push_back({"random 3-SAT " + std::to_string(seed), f, 14});
    }
    return in;
}

// The plain road, the defaults, and the defaults with preprocessing rounds forced and instantiation
// and compaction on, so that every clause-deriving step of preprocessing runs.
enum class road { plain, defaults, forced };

const std::vector<std::pair<unsigned, int64_t>>& forced_settings() {
    static const std::vector<std::pair<unsigned, int64_t>> s = {
        {P::instantiate, 1}, {P::instant_occur_limit, 4}, {P::compact_int, 1}, {P::compact_min, 1}};
    return s;
}

// Counters of the clause-deriving preprocessing steps, summed over the forced runs.
struct forced_counts {
    std::map<std::string, int64_t> ran;
    void add(const vaza::Stats& st) {
        ran["substitution"] += st.substitutions;
        ran["elimination"] += st.eliminated.all;
        ran["gates"] += st.gates_found;
        ran["backward subsumption"] += st.backward_subsumed + st.backward_strengthened;
        ran["probing"] += st.failed_literals + st.hbrs;
        ran["vivification"] += st.vivify_strengthened + st.vivify_subsumed + st.vivify_units;
        ran["ternary resolution"] += st.htrs;
        ran["instantiation"] += st.inst.successes;
        ran["compaction"] += st.compacts;
    }
    void expect_all_ran() const {
        for (const auto& [step, n] : ran) EXPECT_GT(n, 0) << step;
    }
};

const char* road_name(road r) { return r == road::plain ? "plain" : r == road::defaults ? "defaults" : "forced"; }

class vaza_proof_trace : public vaza_test::folder_fixture {
protected:
    vaza_proof_trace() : folder_fixture("vaza_proof_trace_") {}

    // Solves f with the proof written to `file` in format `fc`; returns the status. `forced` adds
    // the step counters of the run to `ran`.
    int solve_traced(const instance& in, const format_case& fc, road r, const std::string& file,
                     forced_counts* ran = nullptr) {
        params().reset_all_to_default();
        if (r == road::forced) set_params(forced_settings());
        params().set_bool(P::lrat_use, fc.lrat);
        params().set_bool(P::binary_mode, fc.binary);
        params().set_bool(P::lrat_frat, fc.frat);
        params().set_bool(P::lrat_veri_pb, fc.veripb);
        return solve_into(in.f, r, file, [&](cd_solver& s) {
            EXPECT_TRUE(s.close_proof_trace());
            if (ran) ran->add(s.get_internal()->stats);
        });
    }

    // Solves f with chains from the chain builder, checked online, and the proof written to `file`.
    int solve_with_builder(const cnf& f, const format_case& fc, road r,
                           const std::vector<std::pair<unsigned, int64_t>>& extra, const std::string& file,
                           forced_counts* ran) {
        params().reset_all_to_default();
        if (r == road::forced) set_params(forced_settings());
        set_params(extra);
        params().set_bool(P::lrat_use, true);
        params().set_bool(P::lrat_external_use, true);
        params().set_bool(P::binary_mode, fc.binary);
        params().set_bool(P::lrat_frat, fc.frat);
        params().set_bool(P::check_internal, true);
        params().set_bool(P::check_proof, true);
        return solve_into(f, r, file, [&](cd_solver& s) {
            s.close_proof_trace();
            EXPECT_TRUE(s.get_internal()->lrat_builder);
            if (ran && r == road::forced) ran->add(s.get_internal()->stats);
        });
    }

private:
    // Under the parameters set: solves f on road r with the proof written to `file`; `after`
    // sees the solver once the solve returned.
    int solve_into(const cnf& f, road r, const std::string& file,
                   const std::function<void(cd_solver&)>& after) {
        cd_solver s;
        s.init();
        if (r == road::plain) {
            EXPECT_TRUE(s.configure("plain"));
        }
        EXPECT_TRUE(s.trace_proof(file));
        s.reserve_clauses(f.size());
        for (const auto& c : f) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
        if (r == road::forced) s.limit("preprocessing", 3);
        const int res = s.solve();
        after(s);
        return res;
    }
};

// The engine's own checkers fed from a file: originals 1..m (DRAT: all 0), then the steps.
struct own_replay {
    std::string log;
    bool empty = false;
};

class vaza_proof_replay : public vaza_proof_trace {
protected:
    own_replay replay(const cnf& f, const std::vector<step>& steps, bool chains) {
        params().reset_all_to_default();
        params().set_bool(P::lrat_use, chains);
        vaza::InternalState core;
        vaza::LratChecker lrat(core);
        vaza::Checker rup_checker(core);
        own_replay r;
        r.log = capture([&] {
            // DRAT steps carry no ids, and the RUP checker finds a deleted clause under its id.
            for (size_t i = 0; i < f.size(); ++i) {
                const vaza::raw_clause c{chains ? static_cast<unsigned>(i + 1) : 0u, f[i]};
                if (chains) lrat.add_original_clause(c);
                else rup_checker.add_original_clause(c);
            }
            for (const step& s : steps) {
                if (s.type == 'o') continue;
                if (s.type == 'd' && chains && s.lits.empty()) {
                    for (const unsigned id : s.ids) lrat.delete_clause(vaza::raw_clause{id, lrat_literals(lrat, id)});
                    continue;
                }
                const vaza::raw_clause c{s.id, s.lits};
                if (s.type == 'd') {
                    chains ? lrat.delete_clause(c) : rup_checker.delete_clause(c);
                } else if (s.type == 'a') {
                    if (chains) lrat.add_derived_clause(c, vaza::lrat_ids(s.ids.begin(), s.ids.end()));
                    else rup_checker.add_derived_clause(c);
                    r.empty = r.empty || s.lits.empty();
                }
            }
        });
        if (!chains) r.empty = r.empty && rup_checker.inconsistent;
        return r;
    }
    // LRAT deletions name ids only; the checker wants the clause, which the replay looks up.
    static std::vector<int> lrat_literals(vaza::LratChecker& chk, unsigned id) {
        for (vaza::LratCheckerClause* head : chk.clauses)
            for (const vaza::LratCheckerClause* c = head; c != nullptr; c = c->next)
                if (c->id == id) return c->literals;
        return {};
    }
};

// Each road's proof in every format replays to the empty clause through the small checkers here and
// through fresh engine checkers; the forced road shows that each preprocessing step derived clauses.
TEST_F(vaza_proof_replay, proofs_of_unsat_formulas_replay_to_the_empty_clause) {
    int k = 0;
    forced_counts ran;
    for (const road r : {road::plain, road::defaults, road::forced}) {
        SCOPED_TRACE(road_name(r));
        for (const instance& in : instances()) {
            SCOPED_TRACE(in.name);
            for (const format_case& fc : formats()) {
                SCOPED_TRACE(fc.name);
                const std::string file = path("p" + std::to_string(k++));
                std::string console;
                int res = 0;
                console = capture([&] { res = solve_traced(in, fc, r, file, r == road::forced ? &ran : nullptr); });
                ASSERT_EQ(res, 20);
                EXPECT_EQ(console.find("{ERROR}"), std::string::npos) << console;
                const std::string text = read_file(file);
                if (fc.veripb) {
                    // Every derived clause, read as a clause, follows by unit propagation.
                    EXPECT_EQ(text.rfind("pseudo-Boolean proof version 2.0\nf " + std::to_string(in.f.size()) + "\n", 0), 0u);
                    EXPECT_NE(text.find("output NONE\nconclusion UNSAT : "), std::string::npos);
                    std::vector<std::vector<int>> db(in.f.begin(), in.f.end());
                    std::istringstream lines(text);
                    std::string line;
                    int checked = 0;
                    bool empty = false;
                    while (std::getline(lines, line)) {
                        if (line.rfind("e -1 ", 0) != 0) continue;
                        std::istringstream ls(line.substr(5));
                        std::vector<int> c;
                        std::string coeff, var;
                        while (ls >> coeff && coeff == "1" && ls >> var) {
                            const bool neg = var[0] == '~';
                            const int v = std::stoi(var.substr(neg ? 2 : 1));
                            c.push_back(neg ? -v : v);
                        }
                        ASSERT_TRUE(rup(db, c)) << line;
                        ++checked;
                        empty = empty || c.empty();
                        db.push_back(c);
                    }
                    EXPECT_GT(checked, 0);
                    EXPECT_TRUE(empty);
                    continue;
                }
                std::vector<step> steps;
                ASSERT_TRUE(parse(text, fc.kind, fc.binary, steps));
                const std::string why = fc.kind == fmt::drat ? check_drat(in.f, steps)
                                                             : check_chains(in.f, steps, fc.kind == fmt::frat);
                EXPECT_EQ(why, "");
                const own_replay own = replay(in.f, steps, fc.kind != fmt::drat);
                EXPECT_EQ(own.log.find("{ERROR}"), std::string::npos) << own.log.substr(0, 3000);
                EXPECT_TRUE(own.empty);
                const auto additions = std::count_if(steps.begin(), steps.end(), [](const step& x) { return x.type == 'a'; });
                EXPECT_GT(additions, 3);
                if (fc.kind == fmt::frat) {
                    // The live clauses and the empty clause are finalized at the end of the solve.
                    EXPECT_TRUE(std::any_of(steps.begin(), steps.end(), [](const step& x) { return x.type == 'f' && x.lits.empty(); }));
                }
            }
        }
    }
    ran.expect_all_ran();
}

TEST_F(vaza_proof_replay, own_checkers_accept_written_proofs_and_reject_corrupted_ones) {
    const instance in{"pigeonhole 6", dade_test::pigeonhole(6), 30};
    for (const format_case& fc : formats()) {
        if (fc.veripb || fc.binary) continue;
        SCOPED_TRACE(fc.name);
        const std::string file = path(std::string("r_") + fc.name);
        capture([&] { ASSERT_EQ(solve_traced(in, fc, road::defaults, file), 20); });
        std::vector<step> steps;
        const std::string text = read_file(file);
        ASSERT_TRUE(parse(text, fc.kind, false, steps));
        const bool chains = fc.kind != fmt::drat;
        const own_replay good = replay(in.f, steps, chains);
        EXPECT_EQ(good.log.find("{ERROR}"), std::string::npos) << good.log;
        EXPECT_TRUE(good.empty);

        // The first derived clause with at least two literals and a chain of two or more ids.
        size_t target = steps.size();
        for (size_t k = 0; k < steps.size() && target == steps.size(); ++k)
            if (steps[k].type == 'a' && steps[k].lits.size() >= 2 && steps[k].ids.size() >= 2) target = k;
        if (!chains)
            for (size_t k = 0; k < steps.size() && target == steps.size(); ++k)
                if (steps[k].type == 'a' && steps[k].lits.size() >= 2) target = k;
        ASSERT_LT(target, steps.size());

        // A flipped literal: dropped from the clause, its negation in its place.
        std::vector<step> flipped = steps;
        flipped[target].lits.back() = -flipped[target].lits.back();
        flipped[target].lits.erase(flipped[target].lits.begin());
        const std::string checked = chains ? check_chains(in.f, flipped, fc.kind == fmt::frat) : check_drat(in.f, flipped);
        EXPECT_NE(checked, "");
        EXPECT_NE(replay(in.f, flipped, chains).log.find("Failed to check derived clause: "), std::string::npos);

        if (chains) {
            std::vector<step> wrong = steps;
            wrong[target].ids.front() = wrong[target].ids.back();
            EXPECT_NE(check_chains(in.f, wrong, fc.kind == fmt::frat), "");
            EXPECT_NE(replay(in.f, wrong, true).log.find("Failed to check derived clause: "), std::string::npos);
        }

        // A truncated file reaches no empty clause (or fails to parse).
        std::vector<step> cut;
        if (parse(text.substr(0, text.size() / 2), fc.kind, false, cut)) {
            EXPECT_NE(chains ? check_chains(in.f, cut, fc.kind == fmt::frat) : check_drat(in.f, cut), "");
            EXPECT_FALSE(replay(in.f, cut, chains).empty);
        }
    }
}

// The search and inprocessing settings rerun under the online checkers, with and without chains
// from the core: no check fails, the final check finds every stored clause finalized, and the
// statistics carry the "checks:" line.
TEST_F(vaza_proof_trace, technique_settings_pass_the_online_checkers) {
    struct mode {
        const char* name;
        std::vector<std::pair<unsigned, int64_t>> settings;
        bool plain = false;
    };
    const std::vector<mode> modes = {
        {"plain", {}, true},
        {"defaults", {}},
        {"no_minimize_no_shrink", {{P::shrink_count, 0}, {P::minimize, 0}}},
        {"shrink_2_no_reap", {{P::shrink_count, 2}, {P::shrink_reap, 0}}},
        {"no_otfs", {{P::otfs_use, 0}}},
        {"chrono_always", {{P::chrono_always, 1}}},
        {"reduce_and_flush_often", {{P::reduce_interval, 10}, {P::flush_use, 1}, {P::flush_init, 50}}},
        {"probe_no_hbr", {{P::probe_hbr, 0}}},
        {"probe_and_reduce_in_search", {{P::probe_interval, 1}, {P::reduce_interval, 2}}},
        {"probe_rounds", {{P::probe_rounds, 3}}},
        {"no_decompose_no_dedup", {{P::decompose_use, 0}, {P::deduplicate_use, 0}}},
        {"walking_rephases", {{P::rephase_interval, 5}, {P::stabilize, 0}, {P::walk_min_eff, 2000}}},
        {"conditioning_in_search", {{P::condition_use, 1}, {P::condition_interval, 1}}},
        {"default_off_simplifiers", {{P::block_use, 1}, {P::cover_use, 1}, {P::instantiate, 1},
                                     {P::instant_occur_limit, 4}, {P::condition_use, 1}}},
    };
    for (const bool lrat : {false, true}) {
        SCOPED_TRACE(lrat ? "lrat" : "no chains");
        for (const mode& m : modes) {
            SCOPED_TRACE(m.name);
            for (const instance& in : instances()) {
                SCOPED_TRACE(in.name);
                params().reset_all_to_default();
                set_params(m.settings);
                params().set_bool(P::lrat_use, lrat);
                params().set_bool(P::check_internal, true);
                params().set_bool(P::check_proof, true);
                int res = 0;
                const std::string out = capture([&] {
                    cd_solver s;
                    s.init();
                    if (m.plain) s.configure("plain");
                    s.reserve_clauses(in.f.size());
                    for (const auto& c : in.f) s.add_clause(zt::zt_vector<int>(c.begin(), c.end()));
                    res = s.solve();
                    s.statistics();
                });
                EXPECT_EQ(res, 20);
                EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out.substr(0, 3000);
                EXPECT_NE(out.find("checker statistics"), std::string::npos);
                EXPECT_NE(out.find("checks:"), std::string::npos);
            }
        }
    }
}

// With vaza.lrat_external_use the chain builder computes the chains: they pass the online LRAT
// checker during the run and the strict chain replay of the written file (no antecedent may be
// satisfied by the negated clause), in every format with chains.
TEST_F(vaza_proof_trace, chains_of_the_chain_builder_pass_both_checks) {
    int k = 0;
    forced_counts ran;
    for (const road r : {road::plain, road::defaults, road::forced}) {
        SCOPED_TRACE(road_name(r));
        for (const format_case& fc : formats()) {
            if (!fc.lrat || fc.veripb) continue;
            SCOPED_TRACE(fc.name);
            for (const instance& in : instances()) {
                SCOPED_TRACE(in.name);
                const std::string file = path("b" + std::to_string(k++));
                int res = 0;
                const std::string out = capture([&] { res = solve_with_builder(in.f, fc, r, {}, file, &ran); });
                EXPECT_EQ(res, 20);
                EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
                std::vector<step> steps;
                ASSERT_TRUE(parse(read_file(file), fc.kind, fc.binary, steps));
                EXPECT_EQ(check_chains(in.f, steps, fc.kind == fmt::frat), "");
            }
        }
    }
    ran.expect_all_ran();
}

// Random 3-SAT near the threshold with every simplifier in every round: lemmas with a literal true
// at the root, derived while other literals of the lemma are fixed too, get chains of the clauses
// that the negated lemma leaves unsatisfied only.
TEST_F(vaza_proof_trace, chain_builder_chains_are_minimal_when_all_simplifiers_run_often) {
    const std::vector<std::pair<unsigned, int64_t>> every_round = {
        {P::probe_interval, 1}, {P::subsume_interval, 1}, {P::elim_interval, 1}, {P::compact_int, 1},
        {P::compact_min, 1},    {P::block_use, 1},        {P::cover_use, 1},     {P::instantiate, 1},
        {P::instant_occur_limit, 4}, {P::condition_use, 1}};
    const format_case& fc = formats()[2];  // LRAT text
    int k = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const cnf f = dade_test::random_ksat(74, 317, 3, seed);
        const std::string file = path("m" + std::to_string(k++));
        int res = 0;
        const std::string out = capture([&] { res = solve_with_builder(f, fc, road::forced, every_round, file, nullptr); });
        ASSERT_TRUE(res == 10 || res == 20);
        EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
        std::vector<step> steps;
        ASSERT_TRUE(parse(read_file(file), fc.kind, fc.binary, steps));
        EXPECT_EQ(check_chains(f, steps, false, false, res == 20), "");
    }
}

TEST_F(vaza_proof_trace, trace_refusals_and_unopenable_paths) {
    params().reset_all_to_default();
    {
        cd_solver s;
        s.init();
        const std::string file = path("one.drat");
        EXPECT_TRUE(s.trace_proof(file));
        const std::string again = capture([&] { EXPECT_FALSE(s.trace_proof(file)); });
        EXPECT_NE(again.find("Already tracing proof"), std::string::npos);
        s.add_clause(zt::zt_vector<int>{1});
        s.add_clause(zt::zt_vector<int>{-1});
        EXPECT_EQ(s.solve(), 20);
        EXPECT_TRUE(s.flush_proof_trace());
        EXPECT_TRUE(s.close_proof_trace());
        EXPECT_NE(capture([&] { EXPECT_FALSE(s.close_proof_trace()); }).find("proof trace already closed"), std::string::npos);
        EXPECT_NE(capture([&] { EXPECT_FALSE(s.flush_proof_trace()); }).find("proof trace already closed"), std::string::npos);
        EXPECT_FALSE(read_file(file).empty());
    }
    {
        cd_solver s;
        s.init();
        s.add(1);
        EXPECT_NE(capture([&] { EXPECT_FALSE(s.trace_proof(path("late.drat"))); }).find("right after initialization"),
                  std::string::npos);
    }
    {
        // A folder cannot be made below a plain file.
        const std::string blocker = path("plain_file");
        std::ofstream(blocker) << "x";
        const std::string bad = blocker + "/sub/p.drat";
        cd_solver s;
        s.init();
        bool ok = true;
        const std::string out = capture([&] { ok = s.trace_proof(bad); });
        EXPECT_FALSE(ok);
        EXPECT_NE(out.find("Unable to create file: <" + bad + ">"), std::string::npos) << out;
    }
    {
        params().set_bool(P::lrat_veri_pb, true);
        cd_solver s;
        s.init();
        EXPECT_NE(capture([&] { EXPECT_FALSE(s.trace_proof(path("p.veripb"))); }).find("needs LRAT chains"),
                  std::string::npos);
        EXPECT_FALSE(std::filesystem::exists(path("p.veripb")));
    }
}

} // namespace
