/*
 * Returns the version as a string literal, so callers never free it.
 */
#include "bxpr/version.h"

namespace bxpr {

const char* get_bxpr_version() { return "2.7.2"; }

}  // namespace bxpr
