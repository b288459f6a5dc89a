#pragma once
// Points calls that a loaded library makes to functions of its own, through its table of imported
// symbols, at other definitions, whatever the dynamic loader bound those slots to: the loader's
// choice depends on the order in which the process loaded its libraries (a library loaded first,
// or preloaded, binds its calls to its own definitions), so a definition meant to stand in for a
// library's own is written into that library's slots here instead. x86-64 ELF, glibc's loader.
#include <cstddef>

namespace antlr_pp {

struct import_binding {
    const char* symbol;  // the mangled name the library imports
    void* target;        // the definition its calls are to reach
};

// In every loaded object whose slot for the data symbol `marker` holds `marker_address` (the
// objects that use the same object as the caller), writes each binding's target into the object's
// slots of that symbol (procedure linkage and global offset table alike; slots the loader made
// read-only are made writable for the write and read-only again). Returns the slots written, or
// -1 when a slot could not be made writable. Call before any other thread uses those objects'
// functions, or with targets that keep their contract, since a concurrent call may take either.
int bind_imports(const char* marker, const void* marker_address, const import_binding* bindings, size_t count);

} // namespace antlr_pp
