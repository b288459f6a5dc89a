#pragma once
// Consumer of proof events (checkers, tracers, LRAT builders). Literals are external; the result
// says whether the event was handled.
#include "engines/vaza/clause.h"

namespace vaza {

class Observer {
public:
    virtual ~Observer() = default;
    virtual bool add_original_clause(const raw_clause& c) = 0;
    virtual bool add_derived_clause(const raw_clause& c) = 0;
    virtual bool delete_clause(const raw_clause& c) = 0;
    virtual bool finalize_clause(const raw_clause& c) = 0;
};

} // namespace vaza
