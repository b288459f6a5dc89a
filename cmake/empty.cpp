// Anchor translation unit of the combined static library.
namespace zt { int talvex_core_anchor = 0; }
