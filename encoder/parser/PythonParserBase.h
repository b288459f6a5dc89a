#pragma once
// Base of the formula-language parser: the language version that the grammar's version predicates
// test. It starts at 3 and only an alternative that passed its predicate sets it (to the value it
// asked for), so it stays 3 for a whole parse.
#include <antlr4-runtime.h>

#include <cstdint>

namespace antlr_pp {

class PythonParserBase : public antlr4::Parser {
public:
    explicit PythonParserBase(antlr4::TokenStream* input) : antlr4::Parser(input) {}

    bool CheckVersion(int version) const { return version == _version; }
    void SetVersion(int version) { _version = version; }

private:
    int32_t _version = 3;
};

} // namespace antlr_pp
