#pragma once
// Python's standard streams flushed before the system's file handles write to a descriptor of the
// process (/dev/stdout, /proc/self/fd/N), so that what print() wrote before stands before.
namespace zt::pyb {

// Registers the flush with the file handles; called once by the module's registration.
void flush_streams_before_descriptor_writes();

} // namespace zt::pyb
