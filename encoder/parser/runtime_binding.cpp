#include "encoder/parser/runtime_binding.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace antlr_pp {

namespace {

// One object's dynamic relocation tables, its symbols and the part the loader makes read-only.
struct object_tables {
    ElfW(Addr) base = 0;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    size_t name_bytes = 0;
    const ElfW(Rela)* tables[2] = {nullptr, nullptr};
    size_t sizes[2] = {0, 0};
    uintptr_t relro_begin = 0;
    uintptr_t relro_end = 0;
};

// The loader stores most dynamic entries of an object relocated, those of a read-only dynamic
// section (the kernel's vDSO) as written: an address below the load base is one left as written.
uintptr_t address_of(ElfW(Addr) value, ElfW(Addr) base) {
    return value < base ? value + base : value;
}

bool read_tables(const dl_phdr_info& info, object_tables& out) {
    out.base = info.dlpi_addr;
    const ElfW(Dyn)* dynamic = nullptr;
    for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info.dlpi_phdr[i];
        if (segment.p_type == PT_DYNAMIC) {
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info.dlpi_addr + segment.p_vaddr);
        } else if (segment.p_type == PT_GNU_RELRO) {
            // The loader protects the whole pages of the range, the partial last one staying writable.
            const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
            out.relro_begin = (info.dlpi_addr + segment.p_vaddr) & ~(page - 1);
            out.relro_end = (info.dlpi_addr + segment.p_vaddr + segment.p_memsz) & ~(page - 1);
        }
    }
    if (dynamic == nullptr) return false;
    bool rela_plt = true;
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB: out.symbols = reinterpret_cast<const ElfW(Sym)*>(address_of(d->d_un.d_ptr, out.base)); break;
        case DT_STRTAB: out.names = reinterpret_cast<const char*>(address_of(d->d_un.d_ptr, out.base)); break;
        case DT_STRSZ: out.name_bytes = d->d_un.d_val; break;
        case DT_RELA: out.tables[0] = reinterpret_cast<const ElfW(Rela)*>(address_of(d->d_un.d_ptr, out.base)); break;
        case DT_RELASZ: out.sizes[0] = d->d_un.d_val; break;
        case DT_JMPREL: out.tables[1] = reinterpret_cast<const ElfW(Rela)*>(address_of(d->d_un.d_ptr, out.base)); break;
        case DT_PLTRELSZ: out.sizes[1] = d->d_un.d_val; break;
        case DT_PLTREL: rela_plt = d->d_un.d_val == DT_RELA; break;
        default: break;
        }
    }
    if (!rela_plt) out.tables[1] = nullptr;
    return out.symbols != nullptr && out.names != nullptr;
}

// Calls f(slot address, symbol name) for every slot of a global offset table entry or of the
// procedure linkage table that the object's relocations give a symbol.
template <class F>
void each_symbol_slot(const object_tables& t, F f) {
    for (int k = 0; k < 2; ++k) {
        if (t.tables[k] == nullptr) continue;
        const size_t n = t.sizes[k] / sizeof(ElfW(Rela));
        for (size_t i = 0; i < n; ++i) {
            const ElfW(Rela)& r = t.tables[k][i];
            const auto type = ELF64_R_TYPE(r.r_info);
            if (type != R_X86_64_GLOB_DAT && type != R_X86_64_JUMP_SLOT) continue;
            const size_t name = t.symbols[ELF64_R_SYM(r.r_info)].st_name;
            if (name >= t.name_bytes) continue;
            f(reinterpret_cast<void**>(t.base + r.r_offset), t.names + name);
        }
    }
}

// Makes the slot's page writable when the loader protected it; false when that is refused.
bool open_slot(const object_tables& t, void** slot, void*& page_of_slot) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(slot);
    page_of_slot = nullptr;
    if (at < t.relro_begin || at >= t.relro_end) return true;
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    page_of_slot = reinterpret_cast<void*>(at & ~(page - 1));
    return mprotect(page_of_slot, page, PROT_READ | PROT_WRITE) == 0;
}

void close_slot(void* page_of_slot) {
    if (page_of_slot != nullptr) mprotect(page_of_slot, static_cast<size_t>(sysconf(_SC_PAGESIZE)), PROT_READ);
}

bool write_slot(const object_tables& t, void** slot, void* target) {
    void* page_of_slot = nullptr;
    if (!open_slot(t, slot, page_of_slot)) return false;
    // One aligned word: a call made meanwhile on another thread reads the old target or the new.
    __atomic_store_n(slot, target, __ATOMIC_RELEASE);
    close_slot(page_of_slot);
    return true;
}

// The base address of the loaded object that holds `address`, or null when none does.
const void* object_holding(const void* address) {
    Dl_info info;
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

struct request {
    const char* marker;
    const void* marker_address;
    const void* marker_object;
    const import_binding* bindings;
    size_t count;
    const void* own_object = nullptr;  // with over_own: the object whose bindings may be written over
    bool writing = false;  // false: the survey, which writes nothing
    // The survey's findings.
    static constexpr size_t binding_capacity = 8;
    int slots_of[binding_capacity] = {};
    bool elsewhere = false;
    // The writes, for taking them back.
    static constexpr int written_capacity = 32;
    struct write {
        const object_tables* tables;
        void** slot;
        void* old;
    };
    object_tables tables[written_capacity] = {};
    write written[written_capacity] = {};
    int written_count = 0;
    int table_count = 0;
    bool failed = false;
};

// Whether a slot's present target is another object's binding: a definition outside the marker's
// object and the importing object (where an unresolved lazy slot points), other than the binding's.
bool bound_elsewhere(const request& r, void** slot, void* target) {
    void* now = __atomic_load_n(slot, __ATOMIC_RELAXED);
    if (now == target) return false;
    const void* holder = object_holding(now);
    return holder != nullptr && holder != r.marker_object && holder != object_holding(slot) &&
           holder != r.own_object;
}

int bind_object(dl_phdr_info* info, size_t, void* data) {
    request& r = *static_cast<request*>(data);
    if (r.failed) return 0;
    object_tables t;
    if (!read_tables(*info, t)) return 0;
    bool uses_marker = false;
    each_symbol_slot(t, [&](void** slot, const char* name) {
        if (!uses_marker && std::strcmp(name, r.marker) == 0)
            uses_marker = __atomic_load_n(slot, __ATOMIC_RELAXED) == r.marker_address;
    });
    if (!uses_marker) return 0;
    const object_tables* kept = nullptr;
    each_symbol_slot(t, [&](void** slot, const char* name) {
        for (size_t i = 0; i < r.count && !r.failed; ++i) {
            if (std::strcmp(name, r.bindings[i].symbol) != 0) continue;
            void* target = r.bindings[i].target;
            if (!r.writing) {
                ++r.slots_of[i];
                if (bound_elsewhere(r, slot, target)) r.elsewhere = true;
                continue;
            }
            void* old = __atomic_load_n(slot, __ATOMIC_RELAXED);
            if (old == target) continue;
            if (r.written_count == request::written_capacity || r.table_count == request::written_capacity) {
                r.failed = true;
                continue;
            }
            if (kept == nullptr) {
                r.tables[r.table_count] = t;
                kept = &r.tables[r.table_count++];
            }
            if (!write_slot(t, slot, target)) {
                r.failed = true;
                continue;
            }
            r.written[r.written_count++] = {kept, slot, old};
        }
    });
    return 0;
}

int slots_bound(const request& r) {
    int slots = 0;
    for (size_t i = 0; i < r.count; ++i) slots += r.slots_of[i];
    return slots;
}

} // namespace

int bind_imports(const char* marker, const void* marker_address, const import_binding* bindings, size_t count,
                 bool over_own) {
    request r{marker, marker_address, object_holding(marker_address), bindings, count};
    if (over_own) r.own_object = object_holding(reinterpret_cast<const void*>(&bind_imports));
    if (count > request::binding_capacity) return imports_without_slot;
    dl_iterate_phdr(&bind_object, &r);
    for (size_t i = 0; i < count; ++i) {
        if (r.slots_of[i] == 0) return imports_without_slot;
    }
    if (r.elsewhere) return imports_bound_elsewhere;
    r.writing = true;
    dl_iterate_phdr(&bind_object, &r);
    if (!r.failed) return slots_bound(r);
    // A binding half made would pair one definition's lock with another's unlock: every slot
    // written gets its old target back.
    for (int k = r.written_count - 1; k >= 0; --k) write_slot(*r.written[k].tables, r.written[k].slot, r.written[k].old);
    return imports_not_writable;
}

} // namespace antlr_pp
