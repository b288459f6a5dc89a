#pragma once
// Per-variable records of the search core: status and marks (Flags), assignment data (Var), decision
// queue links (Link) and the per-decision-level record (Level).
#include <climits>
#include <cstdint>

namespace vaza {

struct Clause;

struct Flags {
    enum status_type : uint8_t { unused = 0, active = 1, fixed = 2, eliminated = 3, substituted = 4, pure = 5 };

    // analysis marks
    bool seen : 1 = false;
    bool retained : 1 = false;
    bool poison : 1 = false;
    bool removable : 1 = false;
    bool shrinkable : 1 = false;
    bool added : 1 = false;
    bool chained : 1 = false; // its reason ids are already in the LRAT chain
    // scheduling marks (set on a new variable)
    bool elim : 1 = true;
    bool subsume : 1 = true;
    bool ternary : 1 = true;
    unsigned decompose_mark : 2 = 0;
    unsigned block : 2 = 3;
    // per-polarity marks: bit 1 positive literal, bit 2 negative literal
    unsigned skip : 2 = 0;
    unsigned assumed : 2 = 0;
    unsigned failed : 2 = 0;
    uint8_t status = unused;

    bool is_active() const { return status == active; }
    bool is_fixed() const { return status == fixed; }
    bool is_eliminated() const { return status == eliminated; }
    bool is_substituted() const { return status == substituted; }
    bool is_pure() const { return status == pure; }
    bool is_unused() const { return status == unused; }
    bool inactive() const { return status != active; }

    static unsigned polarity_bit(int lit) { return lit > 0 ? 1u : 2u; }
};
static_assert(sizeof(Flags) == 4, "Flags is four bytes");

struct Var {
    int level = 0;
    int trail = 0;
    Clause* reason = nullptr;
};

struct Link {
    int prev = 0;
    int next = 0;
};

struct Level {
    int decision = 0;
    int trail = 0;
    int seen_count = 0;
    int seen_trail = INT_MAX;
    Level() = default;
    Level(int d, int t) : decision(d), trail(t) {}
};

} // namespace vaza
