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
    // What refused the last read: nothing, the file or pipe (it could not be opened or read
    // whole), or its text (no OPB model: cut off, a malformed token).
    enum class failure : uint8_t { none, input, text };

    // Reads the file; on failure logs the reason (with the line), sets ok to false, `refusal` and
    // `error` (the path and the reason) and returns an empty list, leaving the other fields as the
    // previous read left them. A text of zero bytes (or of blanks only) is the empty model.
    std::vector<PBL::PBConstraint> parseFile(const std::string& path);

    int64_t getMaxVarID() const { return max_var_id; }
    bool hasObjectiveFunction() const { return has_objective; }
    bool isOk() const { return ok; }
    PBL::PBConstraint getObjConstraint() const { return objective; }

    bool has_objective = false;
    int64_t max_var_id = 0;
    PBL::PBConstraint objective;
    bool ok = true;
    failure refusal = failure::none;
    std::string error;
};
