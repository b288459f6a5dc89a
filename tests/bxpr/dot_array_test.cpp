/*
 * Pins the Graphviz text written by to_dot and the behaviour of Array. The dot tests first compare
 * exact strings built from node addresses, then pass a document through the real dot program and
 * compare its node and edge counts with a walk over the same expression. The array tests mostly
 * compare printed forms, so they fix item order and the lack of simplification as well as the
 * values. Boundary keys, empty arrays and overflowing sizes are covered beside the ordinary cases.
 */
#include "bxpr/array.h"
#include "bxpr/iterators.h"
#include "expr_test_util.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// Uses EXPECT rather than ASSERT, so a failed to_dot is recorded and the caller still gets
// whatever text was written.
std::string dot_of(const expr_t& e)
{
    std::string s;
    EXPECT_TRUE(e->to_dot(s));
    return s;
}

// A node's dot name is its address in decimal, so equal handles give equal names. The node must
// stay alive while names are compared, since a freed address can be reused.
std::string id_of(const expr_t& e) { return "n" + std::to_string(reinterpret_cast<std::uintptr_t>(e.get())); }

std::string texts(const Array& a) { return a.to_string(); }

}  // namespace

TEST(bxpr_dot, documents)
{
    vars_fixture f(3);
    const expr_t a = f.v[0], b = f.v[1], c = f.v[2];
    const expr_t nb = ~b;
    const expr_t e = a & nb;
    // Nodes come before edges and arguments before their operator. The complement is a leaf of its
    // own, labelled "~b", and b gets no node.
    EXPECT_EQ(dot_of(e), "graph { rankdir=BT; " + id_of(a) + " [label=\"a\",shape=box]; " + id_of(nb) +
                             " [label=\"~b\",shape=box]; " + id_of(e) + " [label=\"and\",shape=circle]; " +
                             id_of(a) + " -- " + id_of(e) + "; " + id_of(nb) + " -- " + id_of(e) + "; }");
    EXPECT_EQ(dot_of(one()), "graph { rankdir=BT; " + id_of(one()) + " [label=\"1\",shape=box]; }");
    const expr_t A = a | b;
    const expr_t twice = A & A;
    const std::string d = dot_of(twice);
    const std::string edge = " " + id_of(A) + " -- " + id_of(twice) + ";";
    // Both arguments of twice are the same node, so its edge must appear twice in a row: the last
    // occurrence starts exactly one edge length after the doubled pair. The node itself is
    // declared once, which the next check shows by finding the first and last "or" label at one
    // position.
    EXPECT_EQ(d.find(edge + edge), d.rfind(edge) - edge.size());
    EXPECT_EQ(d.find("[label=\"or\""), d.rfind("[label=\"or\""));

    // to_dot appends, so text already in the string must survive at position 0.
    std::string prefix = "x";
    EXPECT_TRUE(illogical()->to_dot(prefix));
    EXPECT_EQ(prefix.rfind("x", 0), 0u);
    EXPECT_NE(prefix.find("[label=\"?\",shape=box]"), std::string::npos);

    // Quotes and backslashes gain a backslash inside the label, while the space stays as it is.
    const expr_t odd = f.ctx->get_var("we\"ird\\ name");
    EXPECT_NE(dot_of(odd).find("[label=\"we\\\"ird\\\\ name\",shape=box]"), std::string::npos);
}

TEST(bxpr_dot, parsed_back_by_graphviz)
{
    // scripts/setup.sh installs graphviz for the tests, so a missing dot is a broken set-up.
    ASSERT_EQ(std::system("dot -V > /dev/null 2>&1"), 0) << "graphviz dot not installed (run scripts/setup.sh)";
    vars_fixture f(3);
    const expr_t a = f.v[0], b = f.v[1];
    const expr_t odd = f.ctx->get_var("q\"u\\o{te};");
    const expr_t e = ite(xnor({a, odd}), nimpl(~b, zero()), or_({logical(), illogical(), a & ~odd, a & ~odd}));
    const auto dir = std::filesystem::temp_directory_path() / ("bxpr_dot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto in = dir / "e.dot", out = dir / "e.plain";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before dot reads it.
    std::ofstream(in) << dot_of(e);
    const int rc = std::system(("dot -Tplain " + in.string() + " -o " + out.string() + " 2>/dev/null").c_str());
    EXPECT_EQ(rc, 0);
    std::ifstream plain(out);
    unsigned nodes = 0, edges = 0;
    for (std::string line; std::getline(plain, line);) {
        // In the plain format each node and edge has a line starting with that word. rfind with
        // position 0 is a prefix test, and its bool adds 0 or 1.
        nodes += line.rfind("node ", 0) == 0;
        edges += line.rfind("edge ", 0) == 0;
    }
    unsigned distinct = 0, arg_count = 0;
    // Counts must be per distinct node: a shared argument adds one node but one edge for each
    // argument slot that holds it.
    for (dfs_iter it(e), end; it != end; ++it) {
        ++distinct;
        if (is_operator_kind((*it)->get_kind()))
            arg_count += as_operator(*it)->get_args().size();
    }
    EXPECT_EQ(nodes, distinct);
    EXPECT_EQ(edges, arg_count);
    std::filesystem::remove_all(dir);
}

TEST(bxpr_array, indexing_and_slices)
{
    vars_fixture f(3);
    const expr_t a = f.v[0], b = f.v[1], c = f.v[2];
    const Array abc{a, b, c};
    // Negative keys count from the end, so -1 is c and -3 is a. Keys outside -3..2 neither wrap
    // nor throw but give item 0: 100 modulo 3 would have been b, yet a is expected.
    const std::pair<int, expr_t> keys[] = {{-1, c}, {-3, a}, {3, a}, {-4, a}, {100, a}, {1, b}};
    for (const auto& [k, want] : keys)
        EXPECT_EQ(abc.get_item(k), want) << k;
    // The end is exclusive and -1 means 2 here, giving items 0 and 1. An end of 3 is out of range
    // and yields an empty slice, not the whole array.
    EXPECT_EQ(abc.get_slice(0, -1), (expr_vec{a, b}));
    EXPECT_EQ(abc.get_slice(1, 2), (expr_vec{b}));
    EXPECT_TRUE(abc.get_slice(1, 1).empty());
    EXPECT_TRUE(abc.get_slice(0, 3).empty());
    try {
        abc.get_slice(2, 1);
        ADD_FAILURE() << "no error";
    } catch (const std::length_error& e) {
        EXPECT_STREQ(e.what(), "cannot create std::vector larger than max_size()");
    }
    Array m = abc;
    m.set_item(-1, a);
    m[0] = c;
    EXPECT_EQ(texts(m), "(c, b, a, )");
    EXPECT_EQ(texts(abc), "(a, b, c, )");

    const Array empty;
    // With no item 0 to fall back on, every access to an empty array throws.
    EXPECT_THROW(empty.get_item(0), std::out_of_range);
    EXPECT_THROW(Array()[0] = a, std::out_of_range);
    EXPECT_THROW(Array().set_item(0, a), std::out_of_range);
    EXPECT_EQ(texts(empty), "()");
    EXPECT_EQ(texts(Array{a}), "(a, )");
}

TEST(bxpr_array, operations)
{
    vars_fixture f(3);
    const expr_t a = f.v[0], b = f.v[1], c = f.v[2], x = f.ctx->get_var("x"), y = f.ctx->get_var("y");
    const Array abc{a, b, c}, X{x}, E;
    // Empty reductions give the operator's identity, negated for the negative forms. For shifts,
    // item 0 is the low end: lsh(X) joins X and abc as x, a, b, c and cuts after three items,
    // while rsh(X) joins abc and X and cuts after one. arsh fills with copies of the last item.
    // Where lengths differ, the longer array's tail passes through unchanged, and for a variable
    // given twice to restrict2 the first value wins.
    struct row {
        std::string got, want;
    } rows[] = {
        {str(E.or_reduce()), "0"}, {str(E.xor_reduce()), "0"}, {str(E.and_reduce()), "1"},
        {str(E.nor_reduce()), "1"}, {str(E.xnor_reduce()), "1"}, {str(E.nand_reduce()), "0"},
        {str(abc.xor_reduce()), "Xor(a, b, c)"}, {str(abc.nand_reduce()), "Nand(a, b, c)"},
        {texts(*(Array{a, b} + Array{c})), "(a, b, c, )"}, {texts(*(0 * Array{a})), "()"},
        {texts(*(Array{a} * 0)), "()"}, {texts(*Array{a, b}.mul(3)), "(a, b, a, b, a, b, )"},
        {texts(*Array{a}.zext(2)), "(a, 0, 0, )"}, {texts(*Array{a, b}.sext(2)), "(a, b, b, b, )"},
        {texts(*abc.zext(0)), "(a, b, c, )"}, {texts(*abc.sext(0)), "(a, b, c, )"},
        {texts(*E.sext(0)), "()"},
        {texts(*abc.lsh(X).first) + texts(*abc.lsh(X).second), "(x, a, b, )(c, )"},
        {texts(*abc.rsh(X).first) + texts(*abc.rsh(X).second), "(a, )(b, c, x, )"},
        {texts(*abc.arsh(1).first) + texts(*abc.arsh(1).second), "(a, )(b, c, c, )"},
        {texts(*abc.arsh(0).first) + texts(*abc.arsh(0).second), "()(a, b, c, )"},
        {texts(*abc.arsh(3).first) + texts(*abc.arsh(3).second), "(a, b, c, )(c, c, c, )"},
        {texts(*abc.lsh(E).first) + texts(*abc.lsh(E).second), "(a, b, c, )()"},
        {texts(*abc.lsh(Array{x, y, a}).first) + texts(*abc.lsh(Array{x, y, a}).second), "(x, y, a, )(a, b, c, )"},
        {texts(*(Array{a} & Array{x, y})), "(And(a, x), y, )"},
        {texts(*(abc | X)), "(Or(a, x), b, c, )"},
        {texts(*(Array{a} | Array{~a})), "(Or(a, ~a), )"},
        {texts(*abc.xor_p(Array{x, x})), "(Xor(a, x), Xor(b, x), c, )"},
        {texts(*~abc), "(~a, ~b, ~c, )"},
        {texts(*Array{a | zero(), a & ~a}.simplify()), "(a, 0, )"},
        {texts(*Array{a | b}.compose({{f.v[0], y}})), "(Or(y, b), )"},
        {texts(*Array{a & b, a}.restrict_({{f.v[0], one()}})), "(b, 1, )"},
        {texts(*Array{a}.restrict2({f.v[0], f.v[0]}, {one(), zero()})), "(1, )"},
        {texts(*a->mul_p(3)), "(a, a, a, )"}, {texts(*a->mul_p(0)), "()"}, {texts(*a->add_p(y)), "(a, y, )"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.got, r.want);
    EXPECT_EQ(Array{a}.or_reduce(), a);

    // Sign extension needs a last item to repeat, so only a count of 0 works on an empty array. A
    // shift may be as long as the array but not longer.
    EXPECT_THROW(E.sext(1), std::length_error);
    EXPECT_THROW(X.lsh(abc), std::length_error);
    EXPECT_THROW(X.rsh(abc), std::length_error);
    EXPECT_THROW(X.arsh(2), std::length_error);
    EXPECT_THROW(E.arsh(1), std::length_error);
    // The new size must not wrap: with a 64-bit size, 3 + (2^64 - 1) would come out as 2.
    EXPECT_THROW(abc.mul(~0ul), std::length_error);
    EXPECT_THROW(abc.zext(~0ul), std::length_error);
    // A null item is accepted at construction and refused only when an operation reads it.
    Array with_hole{a, expr_t()};
    EXPECT_THROW(with_hole.to_string(), std::invalid_argument);
    EXPECT_THROW(with_hole.or_reduce(), std::invalid_argument);
}
