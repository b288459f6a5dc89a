#pragma once
// Internal proof checker of one solver instance (debug mode with rure.check_level above 0): its own
// copy of the clause set over external variables, with its own values, trail and two-literal
// watches. Derived clauses are checked by reverse unit propagation before they are stored; original
// clauses are stored unchecked; deleted clauses leave the copy. It only reports, never stops the
// solver.
//
// Checker literals: DIMACS e is 2(|e| - 1) + (e < 0). Owned by its instance (shared pointer) and
// used only on the instance's thread; it keeps no pointer into the solver's own data.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace rure {

class rure_solver;

struct bucket_t {
    uint32_t hash = 0;
    std::vector<uint32_t> lits;
};

class checker_t {
public:
    explicit checker_t(rure_solver* owner);

    // Appends one DIMACS literal to `imported`, covering its variable first.
    void import_external(int elit);
    // Sorts, hashes and simplifies `imported`, then stores it unless simplification settled it.
    void store_imported();
    // Reverse unit propagation of `imported`; logs "Failed to check clause: {%s }" when not implied.
    bool check_line();
    // Removes `imported` unless it is redundant at the root; true when redundant or removed.
    bool remove_imported();
    bool redundant_imported();
    // True when `imported` is stored (after sorting it).
    bool contains_imported();
    std::string imported_text() const;
    std::string dump() const;

    bool inconsistent = false;
    bool marked = false;
    uint32_t vars = 0;
    uint32_t size = 0;
    uint32_t buckets = 0;
    uint32_t hashed = 0;
    std::unordered_multimap<uint32_t, std::shared_ptr<bucket_t>> table;
    std::vector<std::vector<std::shared_ptr<bucket_t>>> watches;
    std::vector<bool> marks;
    std::vector<int8_t> values;
    std::vector<uint32_t> imported;
    std::vector<uint32_t> trail;
    uint32_t nonces[32] = {};
    uint32_t propagated = 0;
    uint64_t added = 0;
    uint64_t checked = 0;
    uint64_t collisions = 0;
    uint64_t decisions = 0;
    uint64_t propagations = 0;
    uint64_t removed = 0;
    uint64_t searches = 0;
    uint64_t unchecked = 0;

    static int to_dimacs(uint32_t code) {
        const int v = static_cast<int>(code / 2) + 1;
        return (code & 1u) ? -v : v;
    }

private:
    void resize(uint32_t new_vars);
    void sort_and_hash(uint32_t& hash);
    bool simplify_imported();
    void assign(uint32_t lit);
    void backtrack(uint32_t trail_size);
    bool propagate();
    std::shared_ptr<bucket_t> find_imported();
    void unwatch(uint32_t lit, const bucket_t* bucket);

    rure_solver* solver_;
};

} // namespace rure
