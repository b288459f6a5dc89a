#pragma once
// Observer that checks derived clauses against their LRAT chains. The proof hub hands it every
// derived clause together with its chain when LRAT chains are on. The check itself is not built
// yet: every event is accepted.
#include "engines/vaza/observer.h"
#include "engines/vaza/proof.h"

namespace vaza {

class LratChecker : public Observer {
public:
    ~LratChecker() override = default;
    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;
    // A derived clause with the ids of the clauses it follows from by unit propagation, in order.
    virtual bool add_derived_clause(const raw_clause& c, const lrat_ids& chain);
    virtual void finalize_check();
};

} // namespace vaza
