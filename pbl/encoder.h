#pragma once
// Base of every pseudo-Boolean, cardinality and at-most-one encoder. An encoder object is reused
// for any number of constraints; encodingValue never writes to the caller's database or allocator.

#include <cstdint>
#include <memory>

#include "pbl/clause_database.h"
#include "pbl/incremental.h"
#include "pbl/pb_config.h"
#include "pbl/pb_constraint.h"

class Encoder {
public:
    explicit Encoder(const std::shared_ptr<PBConfigClass>& cfg) : config(cfg) {}
    virtual ~Encoder() = default;

    virtual void encode(const SimplePBConstraint& pbconstraint, ClauseDatabase& formula,
                        AuxVarManager& auxVars) = 0;
    virtual void encode(const std::shared_ptr<IncSimplePBConstraint>&, ClauseDatabase&, AuxVarManager&) {}
    // Estimated clause count; negative when the encoder declines the constraint.
    virtual int64_t encodingValue(const SimplePBConstraint& pbconstraint) = 0;
    virtual int64_t encodingValue(const std::shared_ptr<IncSimplePBConstraint>&) { return -1; }

    int64_t valueFunction(int64_t clauses, int64_t /*auxVars*/) const { return clauses; }

    std::shared_ptr<PBConfigClass> config;
};
