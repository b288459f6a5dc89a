// Compaction mapper (the renumbering follows with compaction).
#include "engines/vaza/mapper.h"

namespace vaza {

int Mapper::map_literal(int) const { return 0; }

} // namespace vaza
