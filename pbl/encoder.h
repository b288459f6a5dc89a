#pragma once
// Base of every pseudo-Boolean, cardinality and at-most-one encoder. An encoder object is reused
// for any number of constraints; encodingValue never writes to the caller's database or allocator.

#include <cstdint>
#include <memory>
#include <string>

#include "pbl/clause_database.h"
#include "pbl/incremental.h"
#include "pbl/pb_config.h"
#include "pbl/pb_constraint.h"

namespace PBL {
// Why a constraint could not be encoded: its sums leave 64-bit integers, or the chosen encoder cannot
// represent it (for example more auxiliary variables than exist).
enum class encode_failure { none, overflow, unrepresentable };

struct failure_record {
    encode_failure kind = encode_failure::none;
    std::string reason;  // the error line that was logged
    void clear() {
        kind = encode_failure::none;
        reason.clear();
    }
    // Logs "c [PBL] error: <who> cannot encode the constraint: <why>" and keeps the first failure.
    void set(encode_failure k, const std::string& who, const std::string& why);
};
}  // namespace PBL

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

    // Where refusals are recorded: the owning dispatcher's record, else the encoder's own.
    PBL::failure_record& failures() { return failure_sink ? *failure_sink : own_failure; }

    std::shared_ptr<PBConfigClass> config;
    PBL::failure_record* failure_sink = nullptr;  // not owned
    PBL::failure_record own_failure;
};
