// Invariants of a storage the DIMACS reader filled without error, checked by the fuzz targets.
#pragma once

#include <cmath>
#include <cstdint>

#include "model/cnf_storage.h"
#include "tests/fuzz_support.h"

namespace fuzz_support {

// Ties the flat literal stream to the counts: each 0 in it closes one clause, so the zeros must
// equal the received clauses. In a weighted storage they equal just the hard ones, since soft
// clauses keep separate literal lists without a closing 0.
inline void check_parsed_storage(const zt::sat::cnf_storage& st) {
    const auto& lits = st.get_input_lits();
    check(lits.empty() || lits.back() == 0);
    uint64_t zeros = 0;
    for (int v : lits) {
        if (v == 0) ++zeros;
        check(zt::sat::cnf_storage::magnitude(v) <= st.get_variable_count());
    }
    check(st.get_received_variable_max_value() <= st.get_variable_count());
    check(st.get_clause_count() == st.get_received_clauses_count());
    const auto* w = dynamic_cast<const zt::sat::wcnf_storage*>(&st);
    check(zeros == (w ? w->get_hard_clauses_count() : st.get_received_clauses_count()));
    if (!w) return;
    for (const auto& c : w->get_soft_clauses()) {
        // Zero weights must not be stored, and the comparison also rejects NaN.
        check(c.weight > 0.0 && std::isfinite(c.weight));
        for (int v : c.lits) check(v != 0 && zt::sat::cnf_storage::magnitude(v) <= st.get_variable_count());
    }
}

} // namespace fuzz_support
