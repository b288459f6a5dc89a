// A second source file with its own message ring, for the ring-isolation test.
#include "core/static_string.h"

namespace core_test {
const zt::static_string_t<2042>& ssb_in_other_file(int n) {
    return zt::ssb("other %d", n);
}
} // namespace core_test
