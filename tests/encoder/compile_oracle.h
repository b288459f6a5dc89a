/*
 * Builds random constraint trees and gives each one two readings: print turns a tree into
 * constraint text, eval computes its truth for one assignment. The generator draws shapes,
 * counters and index forms from one seeded engine and keeps indexes in range by trying each
 * candidate at all points of its scope. From the other side, split_clauses and satisfiable_with
 * take a literal stream and tell whether an assignment of variables 1..10 extends to a model. A
 * test compares that answer with eval, so printed text and evaluation have to be changed together.
 */
#pragma once
// Oracle of the compile tests: random Boolean constraints over two small arrays, printed as
// constraint texts and evaluated directly, and the models of a clause storage projected on the
// business variables (auxiliaries existentially quantified by a small DPLL).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace compile_oracle {

// x has shape (3, 2) and y shape (4): business variables 1..10 after dummy_var.
constexpr int k_business = 10;
// Row-major numbering: x[0, 0] is 1, x[2, 1] is 1 + 4 + 1 = 6, and y follows at 7..10. The numbers
// hold only if a test creates x before y with these shapes.
inline int x_var(int a, int b) { return 1 + a * 2 + b; }
inline int y_var(int a) { return 7 + a; }

using env = std::map<std::string, int>;
using assignment = uint32_t;  // bit v-1 holds variable v

// var is 1-based and must lie in 1..32; a 0 would shift by a negative count, which is undefined.
inline bool value(assignment a, int var) { return (a >> (var - 1)) & 1u; }

// values and text describe the same range twice, for eval and for print. Nothing compares them, so
// an edit to one needs the same edit to the other; the order of values is the iteration order.
struct counter_range {
    std::string name;
    std::vector<int> values;
    std::string text;  // as written in the constraint
};

// The same pairing for an index: text is what gets printed, eval must compute the same number from
// the counters in env.
struct index_expr {
    std::string text;
    std::function<int(const env&)> eval;
};

struct node;
using node_ptr = std::shared_ptr<node>;

// One struct serves all kinds, and kind decides which fields mean anything. Children are held by
// shared_ptr, so a copied node shares its subtrees with the source.
struct node {
    enum kind_t { element, negation, op, comprehension, constant } kind = element;
    std::string name;  // element: array; op / comprehension: bx operation
    std::vector<index_expr> indexes;
    std::vector<node_ptr> args;  // op arguments; comprehension body in args[0]
    std::vector<counter_range> ranges;  // comprehension counters
    bool truth = false;  // constant
    // Spelling choices read by print alone; eval ignores them, so all spellings of a tree must
    // mean the same.
    bool list_form = false, call_form = false, star_form = false;
};

// On an empty v, or_s and xor_s give false while and_s and eq_s give true. impl_s reads two values
// and ite_s three without a size check, so the caller must supply them.
inline bool eval_op(const std::string& op, const std::vector<bool>& v) {
    if (op == "or_s") {
        for (bool b : v) if (b) return true;
        return false;
    }
    if (op == "and_s") {
        for (bool b : v) if (!b) return false;
        return true;
    }
    if (op == "xor_s") {
        bool r = false;
        for (bool b : v) r ^= b;
        return r;
    }
    if (op == "eq_s") {
        // Comparing with the first value is enough for n-ary equality: {1, 1, 0} fails at the
        // third value, and an empty v never reaches v[0].
        for (bool b : v) if (b != v[0]) return false;
        return true;
    }
    if (op == "impl_s") return !v[0] || v[1];
    if (op == "ite_s") return v[0] ? v[1] : v[2];
    return false;
}

// e must hold a value for each counter that an index below n uses, since the generated indexes
// read it with at(), which throws on a missing name. Comprehensions add their own counters to e
// and remove them again.
inline bool eval(const node& n, env& e, assignment a) {
    switch (n.kind) {
    case node::constant: return n.truth;
    case node::element:
        return n.name == "x" ? value(a, x_var(n.indexes[0].eval(e), n.indexes[1].eval(e)))
                             : value(a, y_var(n.indexes[0].eval(e)));
    case node::negation: return !eval(*n.args[0], e, a);
    case node::op: {
        std::vector<bool> v;
        for (const node_ptr& c : n.args) v.push_back(eval(*c, e, a));
        return eval_op(n.name, v);
    }
    case node::comprehension: {
        std::vector<bool> v;
        // One recursion level per range, the first range outermost, as in a Python comprehension.
        // With k in [0, 1] and m in [2, 0] the body is evaluated at (0,2), (0,0), (1,2), (1,0).
        std::function<void(size_t)> expand = [&](size_t d) {
            if (d == n.ranges.size()) {
                v.push_back(eval(*n.args[0], e, a));
                return;
            }
            for (int value : n.ranges[d].values) {
                e[n.ranges[d].name] = value;
                expand(d + 1);
            }
            // Leaves e without this counter once its loop ends. An outer counter of the same name
            // would be lost here, which is why the generator refuses to reuse a name already in
            // scope.
            e.erase(n.ranges[d].name);
        };
        expand(0);
        return eval_op(n.name, v);
    }
    }
    return false;
}

inline std::string print(const node& n) {
    switch (n.kind) {
    case node::constant: return n.truth ? "bx.one()" : "bx.zero()";
    case node::element: {
        // The call form yields "(x(i, 0).to_bx())" and the bracket form "x[i, 0]"; both name the
        // same variable.
        std::string s = n.name + (n.call_form ? "(" : "[");
        for (size_t i = 0; i < n.indexes.size(); ++i) s += (i ? ", " : "") + n.indexes[i].text;
        s += n.call_form ? ")" : "]";
        return n.call_form ? "(" + s + ".to_bx())" : s;
    }
    case node::negation: return "~(" + print(*n.args[0]) + ")";
    case node::op: {
        std::string s;
        for (size_t i = 0; i < n.args.size(); ++i) s += (i ? ", " : "") + print(*n.args[i]);
        return "bx." + n.name + (n.list_form ? "([" + s + "])" : "(" + s + ")");
    }
    case node::comprehension: {
        std::string s = print(*n.args[0]);
        // Ranges are written in stored order, so the leftmost "for" is the outer loop, matching
        // the recursion in eval.
        for (const counter_range& r : n.ranges) s += " for " + r.name + " in " + r.text;
        // The star is tested first and wins over list_form. For a body y[k] the three spellings
        // are bx.or_s(*[y[k] for ...]), bx.or_s([y[k] for ...]) and bx.or_s(y[k] for ...).
        if (n.star_form) return "bx." + n.name + "(*[" + s + "])";
        return "bx." + n.name + (n.list_form ? "([" + s + "])" : "(" + s + ")");
    }
    }
    return "";
}

// Random constraints whose every element index stays inside its array at every point.
class generator {
public:
    explicit generator(uint32_t seed) : rng_(seed) {}

    // Uniform in 0..n-1, so n must be at least 1. The standard fixes the engine's sequence but not
    // the distribution's algorithm, so a seed may give other constraints under another standard
    // library.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // The for-all ranges of a constraint (at most two counters, i and j).
    std::vector<counter_range> foralls() {
        // The empty option stands for a constraint with a single point. Names are limited to i and
        // j so that they cannot collide with the comprehension counters k and m.
        static const std::vector<std::vector<counter_range>> options = {
            {},
            {{"i", {0, 1, 2}, "range(0, 3)"}},
            {{"i", {1, 2}, "range(1, 3)"}},
            {{"i", {0, 1, 2}, "range(0, 3)"}, {"j", {1, 0}, "[1, 0]"}},
            {{"j", {0, 1}, "range(0, 2)"}},
        };
        return options[static_cast<size_t>(pick(static_cast<int>(options.size())))];
    }

    // Gives "Foralls: {i: range(0, 3), j: [1, 0]}" for two counters and "Foralls: {}" for none.
    static std::string foralls_text(const std::vector<counter_range>& ranges) {
        std::string s = "Foralls: {";
        for (size_t i = 0; i < ranges.size(); ++i) s += (i ? ", " : "") + ranges[i].name + ": " + ranges[i].text;
        return s + "}";
    }

    // scope lists the counters that indexes may use: the for-all ranges plus those of enclosing
    // comprehensions. Of ten draws, 0..2 give an element, 3 a negation, 4..7 an operation and 8..9
    // a comprehension. Each nested call lowers depth and depth 0 forces an element, so the
    // recursion ends.
    node_ptr expression(const std::vector<counter_range>& scope, int depth) {
        const int choice = depth <= 0 ? 0 : pick(10);
        auto n = std::make_shared<node>();
        if (choice <= 2) return element(scope);
        if (choice == 3) {
            n->kind = node::negation;
            n->args.push_back(expression(scope, depth - 1));
            return n;
        }
        if (choice <= 7) {
            static const char* const ops[] = {"or_s", "and_s", "xor_s", "eq_s", "impl_s", "ite_s"};
            n->kind = node::op;
            n->name = ops[pick(6)];
            // The counts for impl_s and ite_s match the fixed positions eval_op reads; the other
            // operators take two or three arguments.
            const int count = n->name == "impl_s" ? 2 : n->name == "ite_s" ? 3 : 2 + pick(2);
            for (int i = 0; i < count; ++i) {
                n->args.push_back(pick(12) == 0 ? constant() : expression(scope, depth - 1));
            }
            n->list_form = count > 1 && n->name != "impl_s" && n->name != "ite_s" && pick(2) == 0;
            return n;
        }
        static const char* const ops[] = {"or_s", "and_s", "xor_s", "eq_s"};
        n->kind = node::comprehension;
        n->name = ops[pick(4)];
        static const std::vector<counter_range> counters = {
            {"k", {0, 1}, "range(0, 2)"}, {"k", {1, 0}, "[1, 0]"}, {"m", {0, 1, 2}, "range(0, 3)"},
            {"m", {2, 0}, "[2, 0]"}};
        std::vector<counter_range> inner = scope;
        const counter_range& first = counters[static_cast<size_t>(pick(4))];
        // Falls back to a plain element when the counter is already bound, because eval keeps one
        // value per name and erases it when the inner loop ends.
        if (has(scope, first.name)) return element(scope);
        n->ranges.push_back(first);
        inner.push_back(first);
        if (pick(4) == 0) {
            // Takes the second counter from the other name: entries 0 and 1 of the table are k,
            // entries 2 and 3 are m. Reordering the table breaks this choice.
            const counter_range& second = counters[first.name == "k" ? 2 + static_cast<size_t>(pick(2))
                                                                     : static_cast<size_t>(pick(2))];
            if (!has(scope, second.name)) {
                n->ranges.push_back(second);
                inner.push_back(second);
            }
        }
        n->star_form = pick(3) == 0;
        n->list_form = !n->star_form && pick(2) == 0;
        // The body is built last, with inner as its scope, so its indexes may use the new counters
        // and are range-checked over them.
        n->args.push_back(expression(inner, depth - 1));
        return n;
    }

    node_ptr constant() {
        auto n = std::make_shared<node>();
        n->kind = node::constant;
        n->truth = pick(2) == 0;
        return n;
    }

    node_ptr element(const std::vector<counter_range>& scope) {
        auto n = std::make_shared<node>();
        n->kind = node::element;
        n->call_form = pick(2) == 0;
        if (pick(2) == 0) {
            n->name = "x";
            // Elements of a braced list are evaluated left to right, so the row index draws its
            // random numbers before the column index and a seed stays reproducible.
            n->indexes = {index(scope, 3), index(scope, 2)};
        } else {
            n->name = "y";
            n->indexes = {index(scope, 4)};
        }
        return n;
    }

private:
    static bool has(const std::vector<counter_range>& scope, const std::string& name) {
        for (const counter_range& r : scope) if (r.name == name) return true;
        return false;
    }

    // An index expression over the counters in scope whose value lies in 0..extent-1 everywhere.
    index_expr index(const std::vector<counter_range>& scope, int extent) {
        // Tries up to 20 random forms and keeps the first that stays in range; with extent 3 and i
        // in 0..2, "2 - i" passes while "i + 2" reaches 4 and is refused. An empty scope or 20
        // refusals ends in a constant.
        for (int attempt = 0; attempt < 20 && !scope.empty(); ++attempt) {
            const counter_range& r = scope[static_cast<size_t>(pick(static_cast<int>(scope.size())))];
            const std::string v = r.name;
            const int c = pick(3);
            // The lambdas capture by value because they live on in the tree after this call
            // returns. Some texts reduce to simpler arithmetic: (v * 3 + 1) / 3 is v for v >= 0,
            // as with v = 2, where 7 / 3 = 2.
            std::vector<index_expr> forms = {
                {v, [v](const env& e) { return e.at(v); }},
                {v + " + " + std::to_string(c), [v, c](const env& e) { return e.at(v) + c; }},
                {v + " - " + std::to_string(c), [v, c](const env& e) { return e.at(v) - c; }},
                {std::to_string(c) + " - " + v, [v, c](const env& e) { return c - e.at(v); }},
                {"(" + v + " + " + std::to_string(c) + ") * 2 / 2", [v, c](const env& e) { return e.at(v) + c; }},
                {"-" + v + " + " + std::to_string(c), [v, c](const env& e) { return c - e.at(v); }},
                {"(" + v + " * 3 + 1) / 3", [v](const env& e) { return e.at(v); }},
            };
            if (scope.size() > 1) {
                const counter_range& r2 = scope[static_cast<size_t>(pick(static_cast<int>(scope.size())))];
                const std::string w = r2.name;
                forms.push_back({v + " + " + w + " - " + w, [v, w](const env& e) { return e.at(v) + e.at(w) - e.at(w); }});
                // Integer division, so 1 and 2 give 1. The counters are non-negative, so rounding
                // down and truncation agree.
                forms.push_back({"(" + v + " + " + w + ") / 2", [v, w](const env& e) { return (e.at(v) + e.at(w)) / 2; }});
            }
            index_expr f = forms[static_cast<size_t>(pick(static_cast<int>(forms.size())))];
            if (valid(f, scope, extent)) return f;
        }
        const int c = pick(extent);
        return {std::to_string(c), [c](const env&) { return c; }};
    }

    // Evaluates f at the full product of the scope's ranges and stops at the first value outside
    // 0..extent-1. Counters need no erasing here, since each level overwrites its own before f is
    // evaluated.
    static bool valid(const index_expr& f, const std::vector<counter_range>& scope, int extent) {
        env e;
        bool ok = true;
        std::function<void(size_t)> walk = [&](size_t d) {
            if (!ok) return;
            if (d == scope.size()) {
                const int v = f.eval(e);
                ok = v >= 0 && v < extent;
                return;
            }
            for (int value : scope[d].values) {
                e[scope[d].name] = value;
                walk(d + 1);
            }
        };
        walk(0);
        return ok;
    }

    // All choices draw from this engine, so an added, removed or reordered pick changes what the
    // rest of a seed produces.
    std::mt19937 rng_;
};

// The clauses of a zero-terminated literal stream.
inline std::vector<std::vector<int>> split_clauses(const std::vector<int>& stream) {
    // Starts with one open clause; a 0 closes it and opens the next, and the last open one is
    // dropped at the end. {1, 0, 2, 3, 0} gives {1} and {2, 3}, an empty stream gives no clauses,
    // and a lone 0 gives an empty clause, which nothing satisfies.
    std::vector<std::vector<int>> out(1);
    for (int l : stream) {
        if (l == 0) out.emplace_back();
        else out.back().push_back(l);
    }
    out.pop_back();
    return out;
}

// True when clauses, with the business variables fixed by a, can be satisfied by some values of
// the other variables.
inline bool satisfiable_with(const std::vector<std::vector<int>>& clauses, assignment a, int max_var) {
    // max_var must be at least k_business and at least the largest variable in clauses, because
    // val is indexed by both without a check.
    std::vector<int> val(static_cast<size_t>(max_var) + 1, 0);  // 0 unknown, 1 true, -1 false
    for (int v = 1; v <= k_business; ++v) val[static_cast<size_t>(v)] = value(a, v) ? 1 : -1;
    std::function<bool()> dpll = [&]() -> bool {
        std::vector<int> trail;
        // Resets just the variables this level derived by unit propagation; the branching variable
        // belongs to the caller's level and is reset there.
        const auto undo = [&] {
            for (int v : trail) val[static_cast<size_t>(v)] = 0;
        };
        // Repeats full passes until one derives nothing, since a value set late in a pass can make
        // an earlier clause unit.
        for (bool changed = true; changed;) {
            changed = false;
            for (const std::vector<int>& c : clauses) {
                int unassigned = 0, last = 0;
                bool sat = false;
                for (int l : c) {
                    const int s = val[static_cast<size_t>(std::abs(l))];
                    if (s == 0) {
                        ++unassigned;
                        last = l;
                    } else if ((s > 0) == (l > 0)) {
                        sat = true;
                        break;
                    }
                }
                if (sat) continue;
                // All literals are false, or the clause is empty: this branch is dead, and its
                // derived values must go before the caller tries another.
                if (unassigned == 0) {
                    undo();
                    return false;
                }
                if (unassigned == 1) {
                    val[static_cast<size_t>(std::abs(last))] = last > 0 ? 1 : -1;
                    trail.push_back(std::abs(last));
                    changed = true;
                }
            }
        }
        int pick = 0;
        for (int v = 1; v <= max_var && pick == 0; ++v) {
            if (val[static_cast<size_t>(v)] == 0) pick = v;
        }
        // Nothing is left open and the last pass met no false clause, so each clause has a true
        // literal.
        if (pick == 0) return true;
        // A failed call has already undone its own trail, so the second value starts from the same
        // state as the first.
        for (int s : {1, -1}) {
            val[static_cast<size_t>(pick)] = s;
            if (dpll()) return true;
        }
        val[static_cast<size_t>(pick)] = 0;
        undo();
        return false;
    };
    return dpll();
}

} // namespace compile_oracle
