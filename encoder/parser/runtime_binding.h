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

// bind_imports' answers below zero, where nothing is left bound.
inline constexpr int imports_not_writable = -1;     // a slot could not be made writable
inline constexpr int imports_without_slot = -2;     // a binding's symbol has no slot in those objects
inline constexpr int imports_bound_elsewhere = -3;  // a slot holds a definition of another object

// In every loaded object whose slot for the data symbol `marker` holds `marker_address` (the
// objects that use the same object as the caller), writes each binding's target into the object's
// slots of that symbol (procedure linkage and global offset table alike; slots the loader made
// read-only are made writable for the write and read-only again). All or nothing: when a binding's
// symbol has no slot, or a slot already holds a definition that is neither the marker object's,
// nor the importing object's own (an unresolved lazy slot), nor the binding's target (another
// loaded copy of the caller bound it), nothing is written; when a slot cannot be made writable,
// the slots written before it get their old targets back. Returns the slots that hold their
// targets, or one of the codes above. With `over_own`, a slot holding a definition of the object
// that holds this function counts as free too: that object rebinds what it bound itself (a test
// standing a function of its own in for a lock call), while a slot bound by another loaded copy
// still refuses the binding. Call before any other thread uses those objects' functions, or with
// targets that keep their contract, since a concurrent call may take either.
int bind_imports(const char* marker, const void* marker_address, const import_binding* bindings, size_t count,
                 bool over_own = false);

} // namespace antlr_pp
