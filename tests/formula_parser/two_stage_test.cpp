// The two-stage parse over the shared tables gives the trees, error counts and log lines of a
// plain LL parse by recognizers with tables of their own, for every text of the encoder
// benchmark's families (tests/data/formula_texts.json, written by bench/encoder/run_bench.py
// --texts) and every string literal of the encoder's and the parser's tests, good or bad.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/formula_parser/parser_test_support.h"

using namespace formula_parser_test;

namespace {

struct parse_result {
    std::string tree;
    size_t errors = 0;
    bool at_eof = false;
    std::string log;
};

bool operator==(const parse_result& a, const parse_result& b) {
    return a.tree == b.tree && a.errors == b.errors && a.at_eof == b.at_eof && a.log == b.log;
}

std::ostream& operator<<(std::ostream& os, const parse_result& r) {
    return os << r.tree << " errors " << r.errors << (r.at_eof ? " at eof" : " not at eof") << "\n" << r.log;
}

// The log lines without their time stamps.
std::string untimed(const std::string& log) {
    static const std::regex stamp(R"(\(\d\d:\d\d:\d\d\.\d+\))");
    return std::regex_replace(log, stamp, "");
}

std::string tree_text(antlr_pp::TParser2::File_inputContext* tree, antlr_pp::TParser2& parser) {
    return tree == nullptr ? std::string("<null>") : tree->toStringTree(&parser);
}

// The parse as every parse ran before the tables were shared: private tables, LL mode.
parse_result reference_parse(log_scope& scope, const std::string& text) {
    parse_result r;
    r.log = untimed(scope.lines([&] {
        antlr_pp::formula_parse p(text, antlr_pp::parse_mode::ll_only);
        r.tree = tree_text(p.file_input(), p.parser());
        r.errors = p.syntax_errors();
        r.at_eof = p.at_eof();
    }));
    return r;
}

parse_result two_stage_parse(log_scope& scope, const std::string& text, bool& reparsed) {
    parse_result r;
    r.log = untimed(scope.lines([&] {
        antlr_pp::formula_parse p(text);
        r.tree = tree_text(p.file_input(), p.parser());
        r.errors = p.syntax_errors();
        r.at_eof = p.at_eof();
        reparsed = p.reparsed();
    }));
    return r;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The benchmark texts: each constraint as the compiler parses it, expression and for-all text.
std::vector<std::string> benchmark_texts() {
    const nlohmann::json records =
        nlohmann::json::parse(read_file(std::filesystem::path(TVX_SOURCE_DIR) / "tests/data/formula_texts.json"));
    std::vector<std::string> out;
    for (const nlohmann::json& r : records) out.push_back(r[0].get<std::string>() + "\n" + r[1].get<std::string>());
    return out;
}

// Every double-quoted literal of the C++ tests and every quoted literal of the Python tests of the
// encoder and the parser, escapes resolved for the common ones.
std::set<std::string> test_literals() {
    const std::filesystem::path root(TVX_SOURCE_DIR);
    std::set<std::string> out;
    const std::regex cpp_literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    const std::regex py_literal(R"re("((?:[^"\\\n]|\\.)*)"|'((?:[^'\\\n]|\\.)*)')re");
    const auto unescape = [](const std::string& s) {
        std::string r;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '\\' || i + 1 == s.size()) {
                r += s[i];
                continue;
            }
            const char c = s[++i];
            r += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        }
        return r;
    };
    const auto scan = [&](const std::filesystem::path& dir, const std::regex& literal, const char* extension) {
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != extension) continue;
            const std::string source = read_file(entry.path());
            for (std::sregex_iterator m(source.begin(), source.end(), literal), end; m != end; ++m) {
                const std::string body = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
                if (!body.empty()) out.insert(unescape(body));
            }
        }
    };
    scan(root / "tests/encoder", cpp_literal, ".cpp");
    scan(root / "tests/formula_parser", cpp_literal, ".cpp");
    for (const auto& entry : std::filesystem::directory_iterator(root / "tests/python")) {
        const std::string name = entry.path().filename().string();
        const bool encoder_test = name.find("encoder") != std::string::npos ||
                                  name.find("formula") != std::string::npos || name.find("hb_") != std::string::npos;
        if (entry.path().extension() == ".py" && encoder_test) {
            const std::string source = read_file(entry.path());
            for (std::sregex_iterator m(source.begin(), source.end(), py_literal), end; m != end; ++m) {
                const std::string body = (*m)[1].matched ? (*m)[1].str() : (*m)[2].str();
                if (!body.empty()) out.insert(unescape(body));
            }
        }
    }
    return out;
}

// Sanitizer builds compare every tenth text: a parse with tables of its own is slow under them.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr size_t k_text_step = 10;
#else
constexpr size_t k_text_step = 1;
#endif

void expect_same_parses(const std::vector<std::string>& texts, size_t& reparsed_count, size_t step = k_text_step) {
    log_scope scope;
    for (size_t i = 0; i < texts.size(); i += step) {
        const std::string& text = texts[i];
        bool reparsed = false;
        const parse_result two_stage = two_stage_parse(scope, text, reparsed);
        const parse_result reference = reference_parse(scope, text);
        if (reparsed) ++reparsed_count;
        if (!(two_stage == reference)) {
            ADD_FAILURE() << "text <" << text << ">\ntwo-stage: " << two_stage << "\nreference: " << reference;
        }
    }
}

} // namespace

TEST(FormulaTwoStage, BenchmarkTextsParseAsPerParserLl) {
    const std::vector<std::string> texts = benchmark_texts();
    ASSERT_GT(texts.size(), 1000u);
    size_t reparsed = 0;
    expect_same_parses(texts, reparsed);
    std::cout << texts.size() << " benchmark texts, " << reparsed << " parsed again in LL mode\n";
}

TEST(FormulaTwoStage, TestLiteralsParseAsPerParserLl) {
    const std::set<std::string> literals = test_literals();
    ASSERT_GT(literals.size(), 500u);
    // Each literal alone and as a constraint beside a for-all text, as the compiler parses it.
    std::vector<std::string> texts;
    for (const std::string& l : literals) {
        texts.push_back(l);
        texts.push_back(l + "\nForalls: {}");
    }
    size_t reparsed = 0;
    expect_same_parses(texts, reparsed);
    std::cout << texts.size() << " test texts, " << reparsed << " parsed again in LL mode\n";
}

TEST(FormulaTwoStage, BadTextsKeepTheirMessagesAndSharedTablesStayShared) {
    log_scope scope;
    // Texts that fail the first stage (syntax errors, lexer errors, a failed version predicate).
    const std::vector<std::string> bad = {"x = = 1", "bx.or_s([x[0], x[1]]", "print x\n", "a $ b\n",
                                          "x\n)\ny\n", "", "Foralls: {i: range(0, 3)"};
    size_t reparsed = 0;
    expect_same_parses(bad, reparsed, 1);
    EXPECT_GE(reparsed, 5u);
    antlr_pp::formula_parse a("x"), b("y");
    EXPECT_EQ(&a.parser().getATN(), &b.parser().getATN());
    EXPECT_EQ(&a.lexer().getATN(), &b.lexer().getATN());
    antlr4::ANTLRInputStream input("x");
    antlr_pp::TLexer2 own(&input, true);
    EXPECT_NE(&own.getATN(), &a.lexer().getATN());
    EXPECT_EQ(own.getATN().getNumberOfDecisions(), a.lexer().getATN().getNumberOfDecisions());
}
