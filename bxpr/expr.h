// Boolean expression nodes: constants, literals and operators over the variables of a Context.
//
// Ownership: an expression is a shared handle to an immutable const node; nodes are shared between
// any number of expressions and always created owned by a shared pointer (make_shared). Operations
// that need the node's own handle take it from enable_shared_from_this and throw std::bad_weak_ptr
// on a node that no shared pointer owns.
// Thread-safety: nodes are immutable and may be read from several threads; a Context is not
// synchronised (see context.h).
// Every virtual operation is public so that nodes can be subclassed from the Python bindings.
// Depth: every walk over an expression (destructor, support, dfs_iter, depth, size, simplify, the
// form rewrites, normal forms, composition, restriction, text, DOT, Tseytin encoding and so sat and
// equiv) keeps its pending nodes on the heap (walk.h), so nesting depth is bounded only by memory.
// Walks of the library's own operator classes run stepwise; any other node (a subclass, a Python
// node) is asked through its virtual operation. Growth by nature stays: simplify flattens nested
// Or/And into one node, and a normal form can be exponential in the nesting.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bxpr {

class BaseExpr;
class Constant;
class Literal;
class Variable;
class Operator;
class Context;
class Array;
class sat_iter;

using expr_t = std::shared_ptr<const BaseExpr>;
using expr_vec = std::vector<expr_t>;
using var_t = std::shared_ptr<const Variable>;
using lit_t = std::shared_ptr<const Literal>;
using op_t = std::shared_ptr<const Operator>;
// Variables keyed by node identity (address order).
using var_set = std::set<var_t>;
// A point: variable to constant; a substitution: variable to expression.
using point_t = std::map<var_t, std::shared_ptr<const Constant>>;
using subst_t = std::map<var_t, expr_t>;
// Answer of a satisfiability query: the flag and, when satisfiable, one satisfying point.
using sat_result = std::pair<bool, std::optional<point_t>>;

// One auxiliary variable of the Tseytin encoding and the operator it stands for, whose operator
// arguments are already replaced by their own auxiliary variables.
struct var2op_p {
    var_t var;
    op_t op;
};

class BaseExpr : public std::enable_shared_from_this<BaseExpr> {
public:
    // Bit layout: 0-7 constants, 8-15 literals, 16-31 operators; even codes are the negative members.
    enum Kind : int32_t {
        ZERO = 0, ONE = 1, LOG = 4, ILL = 6, COMP = 8, VAR = 9,
        NOR = 16, OR = 17, NAND = 18, AND = 19, XNOR = 20, XOR = 21,
        NEQ = 22, EQ = 23, NIMPL = 24, IMPL = 25, NITE = 26, ITE = 27,
    };

    explicit BaseExpr(Kind kind);
    virtual ~BaseExpr();
    BaseExpr(const BaseExpr&) = delete;
    BaseExpr& operator=(const BaseExpr&) = delete;

    Kind get_kind() const { return kind; }

    virtual uint32_t depth() const = 0;
    virtual uint32_t size() const = 0;
    virtual bool is_cnf() const = 0;
    virtual bool is_dnf() const = 0;
    virtual expr_t simplify() const = 0;
    virtual expr_t to_binop() const = 0;
    virtual expr_t to_cnf() const = 0;
    virtual expr_t to_dnf() const = 0;
    virtual expr_t to_latop() const = 0;
    virtual expr_t to_posop() const = 0;
    virtual expr_t invert() const = 0;
    virtual expr_t tseytin(Context& ctx, const std::string& auxvarname) const = 0;
    virtual expr_t compose(const subst_t& m) const = 0;
    virtual expr_t restrict_(const point_t& p) const = 0;
    virtual void op_lsh(std::string& s) const = 0;
    virtual void dot_node(std::string& s) const = 0;
    virtual void dot_edge(std::string& s) const = 0;
    // Satisfiability of an expression that is already simplified.
    virtual sat_result _sat() const = 0;
    virtual void insert_support_var(var_set& s) const = 0;
    virtual expr_t find_subop(bool& found, Context& ctx, const std::string& auxvarname, uint32_t& index,
                              std::vector<var2op_p>& records) const = 0;
    // Puts the iterator on its first satisfying point, or at the end.
    virtual void sat_iter_init(sat_iter* it) const = 0;

    // One satisfying point of the simplified expression. The unknown constants (Logical,
    // Illogical) count as unsatisfiable.
    sat_result sat() const;
    // True when both expressions have the same value at every point (a node is equivalent to
    // itself); false when either side, or their exclusive or, simplifies to an unknown constant.
    bool equiv(const expr_t& other) const;

    // The variables the expression depends on, ordered by node identity; each distinct node is
    // visited once, without recursion. degree() is its size.
    var_set support() const;
    uint32_t degree() const;

    expr_t not_() const;
    expr_t or_p(const expr_t& other) const;
    expr_t and_p(const expr_t& other) const;
    expr_t xor_p(const expr_t& other) const;

    // Negation normal form: the simplified positive form of the lattice form.
    expr_t to_nnf() const;

    // Restriction at the point made of the pairs (vars[i], consts[i]); the first pair of a variable
    // wins, the longer vector's extra entries are ignored.
    expr_t restrict2(const std::vector<var_t>& vars, const std::vector<std::shared_ptr<const Constant>>& consts) const;
    // Shannon expansion over vars (unsimplified), and the Or, And and Xor of all cofactors over vars
    // (simplified). 2^n cofactors for n listed variables; a repeated variable counts each time.
    expr_t expand(const std::vector<var_t>& vars) const;
    expr_t smoothing(const std::vector<var_t>& vars) const;
    expr_t consensus(const std::vector<var_t>& vars) const;
    expr_t derivative(const std::vector<var_t>& vars) const;

    // Appends the text form; true when s is non-empty afterwards.
    bool to_string(std::string& s) const;
    std::string to_string_bind() const;
    // Appends the DOT document (one line, an undirected graph, operators above their arguments).
    // Node identifiers are "n" followed by the node's address in decimal, so each distinct node is
    // declared once; labels escape '"' and '\'. True when s is non-empty afterwards.
    bool to_dot(std::string& s) const;

    // The arrays [this, other] and [this] * n.
    std::unique_ptr<Array> add_p(const expr_t& other) const;
    std::unique_ptr<Array> mul_p(unsigned long n) const;

private:
    Kind kind;
};

class Atom : public BaseExpr {
public:
    explicit Atom(Kind kind);  // an atom kind (constant or literal)

    uint32_t depth() const override;
    uint32_t size() const override;
    bool is_cnf() const override;
    bool is_dnf() const override;
    expr_t simplify() const override;
    expr_t to_binop() const override;
    expr_t to_cnf() const override;
    expr_t to_dnf() const override;
    expr_t to_latop() const override;
    expr_t to_posop() const override;
    expr_t invert() const override;
    expr_t tseytin(Context& ctx, const std::string& auxvarname) const override;
    expr_t compose(const subst_t& m) const override;
    expr_t restrict_(const point_t& p) const override;
    void op_lsh(std::string& s) const override;
    void dot_node(std::string& s) const override;
    void dot_edge(std::string& s) const override;
    sat_result _sat() const override;
    void insert_support_var(var_set& s) const override;
    expr_t find_subop(bool& found, Context& ctx, const std::string& auxvarname, uint32_t& index,
                      std::vector<var2op_p>& records) const override;
    void sat_iter_init(sat_iter* it) const override;
};

class Constant : public Atom {
public:
    explicit Constant(Kind kind);  // ZERO, ONE, LOG or ILL
    expr_t compose(const subst_t& m) const override;
    expr_t restrict_(const point_t& p) const override;
};

class Known : public Constant {
public:
    Known(Kind kind, bool value);  // ZERO or ONE
    bool get_val() const { return val; }

private:
    bool val;
};

class Zero : public Known {
public:
    Zero();
    void dot_node(std::string& s) const override;
    bool is_dnf() const override;
    expr_t invert() const override;
    void op_lsh(std::string& s) const override;
    sat_result _sat() const override;
    void sat_iter_init(sat_iter* it) const override;
};

class One : public Known {
public:
    One();
    void dot_node(std::string& s) const override;
    bool is_cnf() const override;
    expr_t invert() const override;
    void op_lsh(std::string& s) const override;
    sat_result _sat() const override;
    void sat_iter_init(sat_iter* it) const override;
};

class Unknown : public Constant {
public:
    explicit Unknown(Kind kind);  // LOG or ILL
    sat_result _sat() const override;
    void sat_iter_init(sat_iter* it) const override;
};

class Logical : public Unknown {
public:
    Logical();
    void dot_node(std::string& s) const override;
    expr_t invert() const override;
    void op_lsh(std::string& s) const override;
};

class Illogical : public Unknown {
public:
    Illogical();
    void dot_node(std::string& s) const override;
    expr_t invert() const override;
    void op_lsh(std::string& s) const override;
};

// A variable of a Context in one polarity. The literal holds a weak reference to its context (the
// context owns its literals); operations that need the context throw std::logic_error when it is
// null or gone.
class Literal : public Atom {
public:
    Literal(Kind kind, const std::shared_ptr<Context>& ctx, uint32_t id);  // COMP or VAR

    bool is_cnf() const override;
    bool is_dnf() const override;
    // The positive literal of the same variable; empty when the context no longer holds it.
    virtual lit_t abs() const;

    std::shared_ptr<Context> get_ctx() const { return ctx.lock(); }
    uint32_t get_id() const { return id; }
    // Address of the context the literal was made for; used only to order literals, never followed.
    const Context* ctx_key() const { return ctx_addr; }
    // The live context, or std::logic_error.
    std::shared_ptr<Context> need_ctx() const;

private:
    std::weak_ptr<Context> ctx;
    const Context* ctx_addr;
    uint32_t id;
};

class Complement : public Literal {
public:
    Complement(const std::shared_ptr<Context>& ctx, uint32_t id);
    expr_t invert() const override;
    expr_t compose(const subst_t& m) const override;
    expr_t restrict_(const point_t& p) const override;
    void op_lsh(std::string& s) const override;
    void dot_node(std::string& s) const override;
    // Inserts the variable of the same id pair; nothing when the context no longer holds it.
    void insert_support_var(var_set& s) const override;
    lit_t abs() const override;
    sat_result _sat() const override;
    void sat_iter_init(sat_iter* it) const override;
};

class Variable : public Literal {
public:
    Variable(const std::shared_ptr<Context>& ctx, uint32_t id);
    expr_t invert() const override;
    expr_t compose(const subst_t& m) const override;
    expr_t restrict_(const point_t& p) const override;
    void op_lsh(std::string& s) const override;
    void dot_node(std::string& s) const override;
    void insert_support_var(var_set& s) const override;
    lit_t abs() const override;
    sat_result _sat() const override;
    void sat_iter_init(sat_iter* it) const override;
};

// A node with an ordered argument list (arguments are never empty handles). The destructor releases
// deep chains of uniquely owned operators without recursion.
class Operator : public BaseExpr {
public:
    Operator(Kind kind, bool simple, const expr_vec& args);  // an operator kind
    ~Operator() override;

    uint32_t depth() const override;
    uint32_t size() const override;
    bool is_cnf() const override;
    bool is_dnf() const override;
    expr_t simplify() const override;
    expr_t to_binop() const override;
    expr_t to_cnf() const override;
    expr_t to_dnf() const override;
    expr_t to_latop() const override;
    expr_t to_posop() const override;
    expr_t invert() const override;
    expr_t tseytin(Context& ctx, const std::string& auxvarname) const override;
    // Argument-wise; compose is not simplified, restrict_ simplifies the rebuilt node.
    expr_t compose(const subst_t& m) const override;
    expr_t restrict_(const point_t& p) const override;
    void op_lsh(std::string& s) const override;
    void dot_node(std::string& s) const override;
    void dot_edge(std::string& s) const override;
    // Tseytin encoding into a private context, then the embedded CDCL core.
    sat_result _sat() const override;
    void insert_support_var(var_set& s) const override;
    expr_t find_subop(bool& found, Context& ctx, const std::string& auxvarname, uint32_t& index,
                      std::vector<var2op_p>& records) const override;
    // Encodes the operator (not simplified) into the iterator's core and finds the first point.
    void sat_iter_init(sat_iter* it) const override;

    virtual std::string opname_camel() const;
    virtual std::string opname_compact() const;
    virtual expr_t _simplify() const;
    // The simplified clauses saying v is equivalent to this operator over its (atom) arguments.
    virtual expr_t eqvar(const var_t& v) const;
    // A new node of this class over other arguments, not simplified.
    virtual expr_t from_args(const expr_vec& args) const;

    bool get_simple() const { return simple; }
    const expr_vec& get_args() const { return args; }
    // True when every argument is a literal.
    bool is_clause() const;
    // This node with f applied to every argument: the node itself when every result is the very
    // argument it came from, else from_args of the results (not simplified).
    expr_t transform(const std::function<expr_t(const expr_t&)>& f) const;

    var_t to_con1(Context& ctx, const std::string& auxvarname, uint32_t& index,
                  std::vector<var2op_p>& records) const;
    op_t to_con2(Context& ctx, const std::string& auxvarname, uint32_t& index,
                 std::vector<var2op_p>& records) const;

private:
    bool simple;
    expr_vec args;
};

class LatticeOperator : public Operator {
public:
    LatticeOperator(Kind kind, bool simple, const expr_vec& args);  // OR or AND
    expr_t to_latop() const override;
};

class NegativeOperator : public Operator {
public:
    NegativeOperator(Kind kind, bool simple, const expr_vec& args);  // a negated operator kind
    expr_t _simplify() const override;
    expr_t to_binop() const override;
    expr_t to_latop() const override;
};

// The operations that each of the twelve operator classes overrides.
#define BXPR_OPERATOR_OVERRIDES                                   \
    expr_t to_cnf() const override;                               \
    expr_t to_dnf() const override;                               \
    expr_t to_posop() const override;                             \
    expr_t invert() const override;                               \
    std::string opname_camel() const override;                    \
    std::string opname_compact() const override;                  \
    expr_t eqvar(const var_t& v) const override;                  \
    expr_t from_args(const expr_vec& args) const override;

class Or : public LatticeOperator {
public:
    Or(bool simple, const expr_vec& args);
    static expr_t identity();
    static expr_t dominator();
    bool is_cnf() const override;
    bool is_dnf() const override;
    BXPR_OPERATOR_OVERRIDES
    expr_t to_binop() const override;
    expr_t _simplify() const override;
};

class And : public LatticeOperator {
public:
    And(bool simple, const expr_vec& args);
    static expr_t identity();
    static expr_t dominator();
    bool is_cnf() const override;
    bool is_dnf() const override;
    BXPR_OPERATOR_OVERRIDES
    expr_t to_binop() const override;
    expr_t _simplify() const override;
};

class Nor : public NegativeOperator {
public:
    Nor(bool simple, const expr_vec& args);
    BXPR_OPERATOR_OVERRIDES
};

class Nand : public NegativeOperator {
public:
    Nand(bool simple, const expr_vec& args);
    BXPR_OPERATOR_OVERRIDES
};

class Xor : public Operator {
public:
    Xor(bool simple, const expr_vec& args);
    static expr_t identity();
    BXPR_OPERATOR_OVERRIDES
    expr_t to_binop() const override;
    expr_t to_latop() const override;
    expr_t _simplify() const override;
};

class Xnor : public NegativeOperator {
public:
    Xnor(bool simple, const expr_vec& args);
    BXPR_OPERATOR_OVERRIDES
};

class Equal : public Operator {
public:
    Equal(bool simple, const expr_vec& args);
    BXPR_OPERATOR_OVERRIDES
    expr_t to_binop() const override;
    expr_t to_latop() const override;
    expr_t _simplify() const override;
};

class Unequal : public NegativeOperator {
public:
    Unequal(bool simple, const expr_vec& args);
    BXPR_OPERATOR_OVERRIDES
};

// Implications hold [antecedent, consequent]; from_args throws std::invalid_argument on fewer.
class Implies : public Operator {
public:
    Implies(bool simple, const expr_t& p, const expr_t& q);
    BXPR_OPERATOR_OVERRIDES
    expr_t to_binop() const override;
    expr_t to_latop() const override;
    expr_t _simplify() const override;
};

class NotImplies : public NegativeOperator {
public:
    NotImplies(bool simple, const expr_t& p, const expr_t& q);
    BXPR_OPERATOR_OVERRIDES
};

// If-then-else nodes hold [selector, then-value, else-value]; from_args throws on fewer.
class IfThenElse : public Operator {
public:
    IfThenElse(bool simple, const expr_t& s, const expr_t& d1, const expr_t& d0);
    BXPR_OPERATOR_OVERRIDES
    expr_t to_binop() const override;
    expr_t to_latop() const override;
    expr_t _simplify() const override;
};

class NotIfThenElse : public NegativeOperator {
public:
    NotIfThenElse(bool simple, const expr_t& s, const expr_t& d1, const expr_t& d0);
    BXPR_OPERATOR_OVERRIDES
};

#undef BXPR_OPERATOR_OVERRIDES

// The shared constants: one node each for the life of the process.
std::shared_ptr<const Zero> zero();
std::shared_ptr<const One> one();
std::shared_ptr<const Logical> logical();
std::shared_ptr<const Illogical> illogical();

// Kind tests on the bit layout.
inline bool is_known_kind(int32_t k) { return (k >> 2) == 0; }
inline bool is_literal_kind(int32_t k) { return (k >> 3) == 1; }
inline bool is_operator_kind(int32_t k) { return (k >> 4) != 0; }
inline bool is_atom_kind(int32_t k) { return k < 16; }

// Checked access for library code: a node whose kind says literal or operator but whose class is not
// one, or an empty handle where an expression is needed, throws std::invalid_argument.
const Literal& as_literal(const BaseExpr& e);
const Operator& as_operator(const BaseExpr& e);
lit_t as_literal(const expr_t& e);
op_t as_operator(const expr_t& e);
const expr_t& need(const expr_t& e);

}  // namespace bxpr
