#pragma once
// Interface of a user propagator over observed external variables. The three callbacks with a
// default answer 0; a propagator that keeps a default is not asked at all.
#include "core/zt_vector.h"

namespace vaza {

// The undefined literal: refused as input, and the mark of an absent per-variable literal.
constexpr int c_undefined_lit = 2147483647;

class ExternalPropagator {
public:
    virtual ~ExternalPropagator() = default;
    // Read once at connection: when set, only the model check and the external clauses are used.
    bool models_only = false;
    virtual void notify_assignment(int lit, bool is_fixed) = 0;
    virtual void notify_new_decision_level() = 0;
    virtual void notify_backtrack(int new_level) = 0;
    virtual bool cb_check_found_model(const zt::zt_vector<int>& model) = 0;
    virtual int cb_decide() { return 0; }                          // no decision of its own
    virtual int cb_propagate() { return 0; }                       // nothing implied
    virtual int cb_add_reason_clause_lit(int) { return 0; }        // empty reason
    virtual bool cb_has_external_clause() = 0;
    virtual int cb_add_external_clause_lit() = 0;
};

} // namespace vaza
