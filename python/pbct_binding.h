#pragma once
// Shared pieces of the pbct submodule: non-null handle casters, the clause-sink trampoline and the
// recording auxiliary-variable allocator.
#include "pbl/clause_database.h"
#include "pbl/incremental.h"
#include "pbl/pb_config.h"
#include "python/shared_holder_caster.h"
#include "python/trampoline_call.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <vector>

// A configuration or an attached incremental constraint must be a real object, never None.
ZT_PYB_NONNULL_SHARED(PBConfigClass)
ZT_PYB_NONNULL_SHARED(IncSimplePBConstraint)

namespace zt::pyb {

// Clause sink served by Python: every finished clause goes to the Python method addClauseIntern
// (a new list of int per call). The other operations stay native.
class PyClauseDatabase : public ClauseDatabase {
public:
    using ClauseDatabase::ClauseDatabase;
    void addClauseIntern(const std::vector<int32_t>& clause) override {
        forwarded_call f(this, "ClauseDatabase", "addClauseIntern");
        f(clause);
    }
};

// Allocator whose record goes to a caller's Python list. The native allocator appends to a vector
// it does not own; this class owns that vector and moves its numbers into the Python list after
// every binding call that may hand out variables (see flush_record), so the list never refers to
// freed native memory. Holds a reference to the list while recording.
class recording_aux_vars : public AuxVarManager {
public:
    explicit recording_aux_vars(int32_t first) : AuxVarManager(first) {}
    ~recording_aux_vars() override;
    recording_aux_vars(const recording_aux_vars&) = delete;
    recording_aux_vars& operator=(const recording_aux_vars&) = delete;

    void start(pybind11::list target);
    void stop();
    void flush();

private:
    std::vector<int32_t> record_;
    pybind11::object target_;
};

// Moves recorded numbers of a recording allocator into its Python list; no-op for others.
void flush_record(AuxVarManager& aux);

// Flushes on scope exit, also when the guarded call throws.
class record_guard {
public:
    explicit record_guard(AuxVarManager& aux) : aux_(aux) {}
    ~record_guard();
    record_guard(const record_guard&) = delete;
    record_guard& operator=(const record_guard&) = delete;

private:
    AuxVarManager& aux_;
};

// The classes of constraints, clause sinks, encoder, parser and allocator.
void bind_pbct_classes(pybind11::module_& m);

} // namespace zt::pyb
