// libFuzzer target for ZAVI's OPB reader: any byte string must parse or fail cleanly (an error line,
// no crash or hang), and a good parse must use only variables of the formula, each name numbered
// once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/pb_parser.h"
#include "tests/fuzz_support.h"

using fuzz_support::check;
using fuzz_support::quiet_root;

namespace {

void check_lits(const zt::zt_vector<dade::Lit>& lits, uint64_t var_count) {
    for (const dade::Lit l : lits) {
        check(l >= 0);
        check(static_cast<uint64_t>(dade::var(l)) < var_count);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
    const std::string& input = fuzz_support::write_input("zavi_opb_fuzz", ".opb", data, size);
    const auto formula = omsat::MaxSATFormula::create_new_formula(omsat::maxsat_formula_type::standard);
    omsat::ParserPB parser;
    parser.formula = formula;
    if (!parser.parse(input)) return 0;
    const uint64_t vars = formula->var_count;
    check(vars <= 1073741824ULL);
    for (const omsat::Hard& h : formula->hard_clauses) check_lits(h.clause, vars);
    for (const auto& c : formula->cardinality_constraints) check_lits(c->literals, vars);
    for (const auto& p : formula->pb_constraints) {
        check(p->coefficients.size() == p->literals.size());
        check_lits(p->literals, vars);
    }
    if (formula->objective) {
        check(formula->objective->coefficients.size() == formula->objective->literals.size());
        check_lits(formula->objective->literals, vars);
    }
    // Every name has its variable, and the numbering is a one-to-one map.
    check(formula->name_to_index.size() == formula->index_to_name.size());
    for (const auto& [name, index] : formula->name_to_index) {
        check(index >= 0 && static_cast<uint64_t>(index) < vars);
        const auto back = formula->index_to_name.find(index);
        check(back != formula->index_to_name.end() && back->second == name);
    }
    return 0;
}
