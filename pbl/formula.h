#pragma once
// Shared Boolean formula graph over DIMACS literals: constants, literal nodes and gates.
// A node's 32-bit code holds a complement bit (bit 0); negation flips it and is not a gate.
// Nodes are immutable once built. Process-wide state (gate counter, cache, installed configuration)
// is guarded, so gates may be built on several threads; with use_formula_cache the node makers
// hash-cons equal gates through a process-wide cache that is never cleared.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PBConfigClass;
class FormulaClass;
using Formula = std::shared_ptr<FormulaClass>;

class FormulaClass {
public:
    enum : uint32_t { CONST = 0, FA_SUM = 1, LIT = 2, AND_GATE = 4, FA_CARRY = 8, EQUIV = 16, ITE_GATE = 32,
                      MONO_ITE = 64 };

    explicit FormulaClass(uint32_t kind = CONST) : flags(kind) {}

    uint32_t flags = 0;
    uint32_t data = 0;
    std::vector<Formula> children;

    // Assigns the code from the kind and value: constants 0/1/2 -> false/true/undefined,
    // literal nodes 4*L+2 (L >= 0) or 4*|L|+3, gates a fresh 4*counter.
    void init(int value);

    bool complemented() const { return (data & 1u) != 0; }
    bool is_literal() const { return (flags & LIT) != 0; }
    int32_t literal() const {
        return complemented() ? -static_cast<int32_t>(data >> 2) : static_cast<int32_t>(data >> 2);
    }

    static Formula newLit(int32_t lit);
    static Formula newAND(const Formula& a, const Formula& b);
    static Formula newEquiv(const Formula& a, const Formula& b);
    static Formula newITE(const Formula& c, const Formula& t, const Formula& e);
    static Formula newMonotonic_ITE(const Formula& c, const Formula& t, const Formula& e);
    static Formula newFAs(const Formula& a, const Formula& b, const Formula& c);
    static Formula newFAc(const Formula& a, const Formula& b, const Formula& c);

    // Installs the configuration whose use_formula_cache switch gate building follows
    // (done by every clause database built with a configuration).
    static void set_config(const std::shared_ptr<PBConfigClass>& cfg);
    static std::shared_ptr<PBConfigClass> get_config();
    static bool use_cache();
    // Value the gate counter has now (the next gate gets code 4 * this value).
    static int32_t current_id();
};

extern const Formula _false_;
extern const Formula _true_;
extern const Formula _undef_;

Formula operator~(const Formula& f);
Formula AND(const Formula& a, const Formula& b);
Formula AND(std::vector<Formula>& list);
Formula XOR(Formula a, Formula b);
Formula ITE(Formula c, Formula t, Formula e);
Formula Pure_ITE(Formula c, Formula t, Formula e);
Formula Monotonic_ITE(Formula c, Formula t, Formula e);
Formula FAs(Formula a, Formula b, Formula c);
Formula FAc(Formula a, Formula b, Formula c);
std::string printFormula(Formula f);
void printFormulaBits(Formula f);
