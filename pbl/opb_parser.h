#pragma once
// Reader of pseudo-Boolean problems in the OPB text format: header, optional "min:" objective and
// one constraint per statement. Products of literals are replaced by fresh variables (numbered above
// every variable of the file) with defining constraints. Not thread-safe per object.

#include <cstdint>
#include <string>
#include <vector>

#include "pbl/pb_constraint.h"

class PBParser {
public:
    // Reads the file; on failure logs the reason (with the line), sets ok to false and returns an
    // empty list, leaving the other fields as the previous read left them.
    std::vector<PBL::PBConstraint> parseFile(const std::string& path);

    int64_t getMaxVarID() const { return max_var_id; }
    bool hasObjectiveFunction() const { return has_objective; }
    bool isOk() const { return ok; }
    PBL::PBConstraint getObjConstraint() const { return objective; }

    bool has_objective = false;
    int64_t max_var_id = 0;
    PBL::PBConstraint objective;
    bool ok = true;
};
