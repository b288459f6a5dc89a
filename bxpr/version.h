// Version text of the Boolean expression library.
#pragma once

namespace bxpr {

const char* get_bxpr_version();

}  // namespace bxpr
