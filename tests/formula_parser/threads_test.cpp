// Parsers for different texts share only the grammar tables and prediction caches: a thousand
// texts (250 distinct ones, each four times) parsed on eight threads, one parser per text, give
// the same trees as a parse on one thread.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "encoder/parser/formula_parse.h"

namespace {

std::string text_of(int i) {
    const std::string n = std::to_string(i);
    switch (i % 8) {
    case 0: return "bx.or_s([x(i, 0), x(i, " + n + ")])";
    case 1: return "Foralls: {i: range(0, " + n + "), j: [1, -2, " + n + "]}";
    case 2: return "x[" + n + "] + 2 * y[i - 1] ** 2 <= " + n + "\n";
    case 3: return "FormulaPB(Sum(x[i] for i in range(0, " + n + ")), pb.Comparator_type.LEQ, " + n + ")";
    case 4: return "if a" + n + ":\n    b = [k for k in r]\nelse:\n    c\n";
    case 5: return "bx.and_s(*[bx.impl_s(x(i), ~y(i)) for i in range(" + n + ")])";
    case 6: return "not a" + n + " and (b or c) == d\n";
    default: return "x = = " + n + " $\n";  // errors are part of the mix
    }
}

std::string parse_tree(const std::string& text) {
    antlr_pp::formula_parse p(text);
    antlr_pp::TParser2::File_inputContext* tree = p.file_input();
    return (tree == nullptr ? std::string("<null>") : tree->toStringTree(&p.parser())) + " errors " +
           std::to_string(p.syntax_errors());
}

} // namespace

// Sanitizer builds parse fewer texts: every parse is several times slower under them.
#if defined(__SANITIZE_THREAD__)
constexpr int k_text_count = 48;
#elif defined(__SANITIZE_ADDRESS__)
constexpr int k_text_count = 160;
#else
constexpr int k_text_count = 1000;
#endif

TEST(FormulaParserThreads, ParallelParsesEqualSerialParses) {
    constexpr int count = k_text_count;
    constexpr int distinct = count / 4;
    std::vector<std::string> serial(distinct), parallel(count);
    for (int i = 0; i < distinct; ++i) serial[i] = parse_tree(text_of(i));
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < count; i = next++) parallel[i] = parse_tree(text_of(i % distinct));
        });
    }
    for (std::thread& t : threads) t.join();
    for (int i = 0; i < count; ++i) EXPECT_EQ(parallel[i], serial[i % distinct]) << text_of(i % distinct);
}
