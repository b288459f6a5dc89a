#pragma once
// A small independent LRAT checker for the VAZA tests: every derived clause must follow from the
// clauses its chain names by unit propagation, in chain order (each antecedent unit or falsified
// under the negated clause, the last one falsified), and no chain may name a clause that is unknown
// or already deleted.
#include "engines/vaza/internal.h"
#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vaza_test {

// The base checker needs a core only for its profiling; the overrides below do the checking.
inline vaza::InternalState& unused_core() {
    static vaza::InternalState core;
    return core;
}

class chain_checker : public vaza::LratChecker {
public:
    chain_checker() : vaza::LratChecker(unused_core()) {}
    bool add_derived_clause(const vaza::raw_clause& c, const vaza::lrat_ids& chain) override {
        if (chain.empty()) ++chainless;
        std::string why;
        if (!follows(c.literals, chain, why)) {
            std::ostringstream out;
            out << "clause " << c.id << " {";
            for (const int l : c.literals) out << ' ' << l;
            out << " } chain [";
            for (const unsigned id : chain) out << ' ' << id;
            out << " ]: " << why;
            failures.push_back(out.str());
        }
        ++derived;
        if (c.literals.empty()) ++empty;
        known[c.id] = c.literals;
        return true;
    }
    // Input clauses, restored ones included, are known under their ids.
    bool add_original_clause(const vaza::raw_clause& c) override {
        known[c.id] = c.literals;
        return true;
    }
    // A finalized clause must be known under its id with the same literals, and be finalized once;
    // the final check wants every known clause finalized since the last one.
    bool finalize_clause(const vaza::raw_clause& c) override {
        const auto it = known.find(c.id);
        std::vector<int> a = c.literals;
        std::vector<int> b = it == known.end() ? std::vector<int>{} : it->second;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        if (it == known.end() || a != b) failures.push_back("finalizing clause " + std::to_string(c.id) + " not as known");
        if (!finalized.insert(c.id).second) failures.push_back("finalizing clause " + std::to_string(c.id) + " twice");
        return true;
    }
    void finalize_check() override {
        for (const auto& [id, lits] : known)
            if (!finalized.count(id)) failures.push_back("clause " + std::to_string(id) + " not finalized");
        finalized.clear();
    }
    bool add_derived_clause(const vaza::raw_clause& c) override {
        ++chainless;
        known[c.id] = c.literals;
        return true;
    }
    bool delete_clause(const vaza::raw_clause& c) override {
        const auto it = known.find(c.id);
        if (it == known.end()) failures.push_back("deleting unknown clause " + std::to_string(c.id));
        else known.erase(it);
        deleted.insert(c.id);
        return true;
    }

    std::map<unsigned, std::vector<int>> known;
    std::set<unsigned> deleted, finalized;
    std::vector<std::string> failures;
    int derived = 0, empty = 0, chainless = 0;

private:
    bool follows(const std::vector<int>& clause, const vaza::lrat_ids& chain, std::string& why) const {
        std::map<int, int> value; // variable -> +1 / -1
        auto val = [&value](int lit) {
            const auto it = value.find(std::abs(lit));
            if (it == value.end()) return 0;
            return lit < 0 ? -it->second : it->second;
        };
        for (const int l : clause) {
            if (val(l) > 0) return true; // tautology
            value[std::abs(l)] = l < 0 ? 1 : -1;
        }
        for (const unsigned id : chain) {
            const auto it = known.find(id);
            if (it == known.end()) {
                why = (deleted.count(id) ? "deleted antecedent " : "unknown antecedent ") + std::to_string(id);
                return false;
            }
            int unassigned = 0, unit = 0;
            for (const int l : it->second) {
                const int v = val(l);
                if (v > 0) {
                    why = "antecedent " + std::to_string(id) + " is satisfied:";
                    for (const int x : it->second) why += " " + std::to_string(x);
                    return false;
                }
                if (v == 0 && unit != l) {
                    ++unassigned;
                    unit = l;
                }
            }
            if (unassigned == 0) return true;
            if (unassigned > 1) {
                why = "antecedent " + std::to_string(id) + " is not unit";
                return false;
            }
            value[std::abs(unit)] = unit < 0 ? -1 : 1;
        }
        why = "no conflict";
        return false;
    }
};

} // namespace vaza_test
