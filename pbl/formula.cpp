/*
 * Builds Boolean formula graphs for clausification, simplifying them during construction. The
 * operators apply constant and equality rules first, most then bring the operands into a fixed
 * order, and the FormulaClass::new functions pass what remains to make_gate. That function numbers
 * a new node or finds an equal one in a process-wide cache, which the installed configuration
 * switches on for most gates. Nodes are compared by their data code, not by pointer, and the
 * lowest bit of the code marks a complement.
 */
#include "pbl/formula.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>

#include "pbl/pb_config.h"

namespace {

Formula make_constant(int value) {
    auto f = std::make_shared<FormulaClass>(FormulaClass::CONST);
    f->init(value);
    return f;
}

// Process-wide gate state. One mutex guards the cache and the installed configuration; the gate
// counter is atomic so codes stay unique across threads.
struct formula_state {
    std::mutex mtx;
    std::shared_ptr<PBConfigClass> config;
    std::map<uint64_t, std::vector<Formula>> cache;
};

// Created on first use, so it is ready even when a static initialiser elsewhere installs a
// configuration.
formula_state& state() {
    static formula_state s;
    return s;
}

// Starts at 3 so that the first gate gets code 12, clear of the constant codes 0, 1 and 4.
std::atomic<int32_t> gate_counter{3};

uint64_t code64(const Formula& f) { return static_cast<uint64_t>(f->data); }

// Distinct ordered pairs get distinct keys, but an AND and an EQUIV over the same pair share one,
// which is why same_children also checks the kind.
uint64_t key2(const Formula& x, const Formula& y) { return (code64(x) << 32) ^ code64(y); }

// Different triples may share a key. That costs only a longer bucket scan, because make_gate
// compares the children before reusing a node.
uint64_t key3(const Formula& a, const Formula& b, const Formula& c) {
    const uint64_t x = code64(a), y = code64(b), z = code64(c);
    return ((x ^ y ^ z) & 3u) ^ ((x * y) << 2) ^ ((y & z) << 16) ^ ((x ^ z) << 32);
}

// Needs at least two elements. The product may wrap around, which is harmless for a hash.
uint64_t key_list(const std::vector<Formula>& l) {
    uint64_t k = (code64(l[0]) << 32) ^ code64(l[1]);
    for (size_t i = 2; i < l.size(); ++i) k *= code64(l[i]);
    return k;
}

// Compares codes because equal literals can be separate objects: newLit allocates a new one on
// every call.
bool same_children(const FormulaClass& n, uint32_t kind, const std::vector<Formula>& kids) {
    if (n.flags != kind || n.children.size() != kids.size()) return false;
    for (size_t i = 0; i < kids.size(); ++i)
        if (n.children[i]->data != kids[i]->data) return false;
    return true;
}

// Makes (or, with the cache on, finds) a gate of the given kind over the children in order.
Formula make_gate(uint32_t kind, std::vector<Formula> kids, uint64_t key, bool cached) {
    formula_state& s = state();
    if (cached) {
        // Lookup and insertion share one lock, so two threads asking for the same gate cannot both
        // create it. Nothing called while it is held may take the mutex again, as it is not
        // recursive.
        std::lock_guard<std::mutex> lock(s.mtx);
        auto it = s.cache.find(key);
        if (it != s.cache.end()) {
            for (const Formula& n : it->second)
                if (same_children(*n, kind, kids)) return n;
        }
        auto f = std::make_shared<FormulaClass>(kind);
        f->children = std::move(kids);
        f->init(0);
        s.cache[key].push_back(f);
        return f;
    }
    auto f = std::make_shared<FormulaClass>(kind);
    f->children = std::move(kids);
    f->init(0);
    return f;
}

bool same(const Formula& a, const Formula& b) { return a->data == b->data; }
bool opposite(const Formula& a, const Formula& b) {
    // The undefined constant is its own complement; it is never "opposite" to another node.
    return a->data == (b->data ^ 1u) && !(a->flags == FormulaClass::CONST && a->data == 4);
}
bool is_true(const Formula& f) { return f->flags == FormulaClass::CONST && f->data == 0; }
bool is_false(const Formula& f) { return f->flags == FormulaClass::CONST && f->data == 1; }
Formula strip(const Formula& f) { return f->complemented() ? ~f : f; }

}  // namespace

const Formula _false_ = make_constant(0);
const Formula _true_ = make_constant(1);
const Formula _undef_ = make_constant(2);

// True has code 0 and false code 1, so they differ in the complement bit like any other node and
// its complement. The undefined constant has code 4.
void FormulaClass::init(int value) {
    if (flags == CONST) {
        if (value == 0)
            data = 1;
        else if (value == 1)
            data = 0;
        else if (value == 2)
            data = 4;
    } else if (flags & LIT) {
        // Literal 5 becomes 22 and -5 becomes 23, so negation flips bit 0. The arithmetic is
        // 64-bit to avoid signed overflow, and codes stay distinct only for magnitudes below 2^30.
        data = value < 0 ? static_cast<uint32_t>(3 - 4 * static_cast<int64_t>(value))
                         : static_cast<uint32_t>(4 * static_cast<int64_t>(value) + 2);
    } else {
        // Gate codes are multiples of 4 before complementing, while literal codes leave remainder
        // 2 or 3, so the two ranges cannot meet.
        const int32_t k = gate_counter.fetch_add(1);
        data = 4u * static_cast<uint32_t>(k);
        PBL::log_d_gate(k + 1, flags);
    }
}

Formula FormulaClass::newLit(int32_t lit) {
    auto f = std::make_shared<FormulaClass>(LIT);
    f->init(lit);
    return f;
}

void FormulaClass::set_config(const std::shared_ptr<PBConfigClass>& cfg) {
    std::lock_guard<std::mutex> lock(state().mtx);
    state().config = cfg;
}

// Returns a shared copy, so the configuration stays alive for the caller even if another thread
// installs a new one.
std::shared_ptr<PBConfigClass> FormulaClass::get_config() {
    std::lock_guard<std::mutex> lock(state().mtx);
    return state().config;
}

// Without an installed configuration the cache stays off (the configuration default).
bool FormulaClass::use_cache() {
    std::lock_guard<std::mutex> lock(state().mtx);
    return state().config && state().config->use_formula_cache;
}

// The number the next gate will take. Complements and literals do not advance it.
int32_t FormulaClass::current_id() { return gate_counter.load(); }

// Like the other gate makers below, this neither simplifies nor reorders. Called directly with
// swapped operands, it yields a different node.
Formula FormulaClass::newAND(const Formula& a, const Formula& b) {
    return make_gate(AND_GATE, {a, b}, key2(a, b), use_cache());
}
Formula FormulaClass::newEquiv(const Formula& a, const Formula& b) {
    return make_gate(EQUIV, {a, b}, key2(a, b), use_cache());
}
Formula FormulaClass::newITE(const Formula& c, const Formula& t, const Formula& e) {
    return make_gate(ITE_GATE, {c, t, e}, key3(c, t, e), use_cache());
}
Formula FormulaClass::newMonotonic_ITE(const Formula& c, const Formula& t, const Formula& e) {
    return make_gate(MONO_ITE, {c, t, e}, key3(c, t, e), use_cache());
}
Formula FormulaClass::newFAs(const Formula& a, const Formula& b, const Formula& c) {
    return make_gate(FA_SUM, {a, b, c}, key3(a, b, c), use_cache());
}
Formula FormulaClass::newFAc(const Formula& a, const Formula& b, const Formula& c) {
    return make_gate(FA_CARRY, {a, b, c}, key3(a, b, c), use_cache());
}

// The complement shares kind and children with f and differs only in bit 0 of the code, so it uses
// no gate number. Complementing twice gives back the original code.
Formula operator~(const Formula& f) {
    if (f->flags == FormulaClass::CONST) {
        if (f->data == 0) return _false_;
        if (f->data == 1) return _true_;
        if (f->data == 4) return _undef_;
    }
    const uint32_t code = f->data ^ 1u;
    auto make = [&] {
        auto n = std::make_shared<FormulaClass>(f->flags);
        n->children = f->children;
        n->data = code;
        return n;
    };
    // use_cache takes the mutex itself, so it has to run before the lock below.
    if (!FormulaClass::use_cache()) return make();
    formula_state& s = state();
    std::lock_guard<std::mutex> lock(s.mtx);
    std::vector<Formula>& list = s.cache[code64(f) << 32];
    for (const Formula& n : list)
        if (n->data == code) return n;
    Formula n = make();
    list.push_back(n);
    return n;
}

// Once the trivial cases are gone, the larger code goes first, so AND(a, b) and AND(b, a) lead to
// the same cache entry.
Formula AND(const Formula& a, const Formula& b) {
    if (is_false(a) || is_false(b)) return _false_;
    if (is_true(a)) return b;
    if (is_true(b)) return a;
    if (same(a, b)) return a;
    if (opposite(a, b)) return _false_;
    return a->data > b->data ? FormulaClass::newAND(a, b) : FormulaClass::newAND(b, a);
}

// Changes the caller's list: true constants are removed and, with three or more left, the rest is
// sorted. Equal or opposite members are simplified only when exactly two remain. An empty list
// gives true.
Formula AND(std::vector<Formula>& list) {
    if (list.empty()) return _true_;
    size_t i = 0;
    while (i < list.size()) {
        if (is_false(list[i])) return _false_;
        if (is_true(list[i])) {
            // The last element moves into this slot and has not been examined yet, so i stays put.
            list[i] = list.back();
            list.pop_back();
            continue;
        }
        ++i;
    }
    if (list.empty()) return _true_;
    if (list.size() == 1) return list[0];
    if (list.size() == 2) return AND(list[0], list[1]);
    std::sort(list.begin(), list.end(), [](const Formula& x, const Formula& y) { return x->data < y->data; });
    // n-input conjunctions always go through the cache.
    return make_gate(FormulaClass::AND_GATE, list, key_list(list), true);
}

Formula XOR(Formula a, Formula b) {
    if (is_false(a)) return b;
    if (is_true(a)) return ~b;
    if (is_false(b)) return a;
    if (is_true(b)) return ~a;
    if (same(a, b)) return _false_;
    if (opposite(a, b)) return _true_;
    const Formula& L = a->data > b->data ? a : b;
    const Formula& S = a->data > b->data ? b : a;
    // With exactly one operand complemented, the XOR equals the equivalence of the stripped
    // operands: 5 XOR -7 is 5 = 7. Otherwise one side must be negated, so 5 XOR 7 becomes 5 = -7.
    if (L->complemented() != S->complemented()) return FormulaClass::newEquiv(strip(S), strip(L));
    return FormulaClass::newEquiv(strip(S), ~strip(L));
}

namespace {
// Rules 1 to 6 shared by both if-then-else builders; null when none applies.
Formula ite_simplify(const Formula& c, const Formula& t, const Formula& e) {
    if (is_false(c)) return e;
    if (is_true(c)) return t;
    if (same(t, e)) return t;
    // Also covers constant branches: with t true and e false, XOR(c, false) returns c itself.
    if (opposite(t, e)) return XOR(c, e);
    if (is_false(t) || opposite(t, c)) return AND(~c, e);
    if (is_true(t) || same(t, c)) return ~AND(~c, ~e);
    if (is_false(e) || same(e, c)) return AND(c, t);
    if (is_true(e) || opposite(e, c)) return ~AND(c, ~t);
    return nullptr;
}
}  // namespace

Formula ITE(Formula c, Formula t, Formula e) {
    if (Formula r = ite_simplify(c, t, e)) return r;
    // Swapping the branches while negating the condition keeps the function, so ITE(c, t, e) and
    // ITE(~c, e, t) become one node. t and e are neither equal nor opposite here, so complementing
    // both later keeps their order.
    if (t->data < e->data) {
        std::swap(t, e);
        c = ~c;
    }
    if (e->complemented()) return ~FormulaClass::newITE(c, ~t, ~e);
    return FormulaClass::newITE(c, t, e);
}

// Skips both simplification and reordering, so constants and equal branches remain as children.
Formula Pure_ITE(Formula c, Formula t, Formula e) { return FormulaClass::newITE(c, t, e); }

// Requires that t implies e. The clauses for this kind let the node be true only if e is true, and
// t too when c holds; with c and t true but e false they would wrongly rule out a true result. The
// branches therefore cannot be swapped as in ITE.
Formula Monotonic_ITE(Formula c, Formula t, Formula e) {
    if (Formula r = ite_simplify(c, t, e)) return r;
    return FormulaClass::newMonotonic_ITE(c, t, e);
}

// Parity of three inputs. Each complement removed flips the result, so only the count's oddness is
// kept. False is stripped to true in the same way, which is why only true is tested: FAs(false, b,
// c) sets odd and returns XOR(b, c).
Formula FAs(Formula a, Formula b, Formula c) {
    bool odd = false;
    for (Formula* x : {&a, &b, &c}) {
        if ((*x)->complemented()) {
            odd = !odd;
            *x = ~*x;
        }
    }
    auto par = [odd](const Formula& f) { return odd ? ~f : f; };
    if (is_true(a)) return odd ? XOR(b, c) : ~XOR(b, c);
    if (is_true(b)) return odd ? XOR(a, c) : ~XOR(a, c);
    if (is_true(c)) return odd ? XOR(a, b) : ~XOR(a, b);
    // Two equal inputs cancel. Opposite inputs are already equal here, since the complements were
    // stripped.
    if (same(a, b)) return par(c);
    if (same(a, c)) return par(b);
    if (same(b, c)) return par(a);
    std::vector<Formula> v{a, b, c};
    std::sort(v.begin(), v.end(), [](const Formula& x, const Formula& y) { return x->data < y->data; });
    Formula r = FormulaClass::newFAs(v[0], v[1], v[2]);
    return odd ? ~r : r;
}

// Majority of three inputs: a false input leaves the AND of the others, a true one their OR. Equal
// inputs decide the result, while opposite ones cancel and leave the third.
Formula FAc(Formula a, Formula b, Formula c) {
    if (is_false(a)) return AND(b, c);
    if (is_true(a)) return ~AND(~b, ~c);
    if (is_false(b)) return AND(a, c);
    if (is_true(b)) return ~AND(~a, ~c);
    if (is_false(c)) return AND(a, b);
    if (is_true(c)) return ~AND(~a, ~b);
    if (same(a, b) || same(a, c)) return a;
    if (same(b, c)) return b;
    if (opposite(a, b)) return c;
    if (opposite(a, c)) return b;
    if (opposite(b, c)) return a;
    std::vector<Formula> v{a, b, c};
    std::sort(v.begin(), v.end(), [](const Formula& x, const Formula& y) { return x->data < y->data; });
    // Majority is self-dual, so negating all inputs negates the output. Pulling the complement out
    // lets both forms share one gate, and the sorted order survives because only bit 0 changes.
    if (v[2]->complemented()) return ~FormulaClass::newFAc(~v[0], ~v[1], ~v[2]);
    return FormulaClass::newFAc(v[0], v[1], v[2]);
}

// Shared subformulas are written out at each use, so the text can grow exponentially with the
// depth of the graph.
std::string printFormula(Formula f) {
    if (f->flags == FormulaClass::CONST) {
        if (f->data == 0) return "True";
        if (f->data == 1) return "False";
        if (f->data == 4) return "_undef_";
    }
    const auto& ch = f->children;
    if (f->flags & FormulaClass::AND_GATE)
        return "( " + printFormula(ch[0]) + " & " + printFormula(ch[1]) + " )";
    if (f->flags & FormulaClass::EQUIV) return "( " + printFormula(ch[0]) + " = " + printFormula(ch[1]) + " )";
    if (f->flags & FormulaClass::ITE_GATE)
        return "( if " + printFormula(ch[0]) + " then " + printFormula(ch[1]) + " else " + printFormula(ch[2]) +
               " )";
    if (f->flags & FormulaClass::MONO_ITE)
        return "( if (Mono) " + printFormula(ch[0]) + " then " + printFormula(ch[1]) + " else " +
               printFormula(ch[2]) + " )";
    if (f->flags & FormulaClass::LIT) return std::to_string(f->literal());
    return "CANNOT PRINT NODE";
}

// Bits are printed lowest first: code 22 appears as 01101 followed by 27 zeros.
void printFormulaBits(Formula f) {
    auto bits = [](uint32_t v) {
        std::string s;
        for (int i = 0; i < 32; ++i) s += ((v >> i) & 1u) ? '1' : '0';
        return s;
    };
    PBL::log_i("c flags\nc " + bits(f->flags) + "\nc data\nc " + bits(f->data) + "\n");
}
