#pragma once
// The encoder facade: one instance of every encoding, chosen by three selectors (at-most-one,
// cardinality, pseudo-Boolean), all wired to the same solver unit. The searches hand it literal
// lists, weights and bounds and never write such clauses themselves. A selector error is one error
// line and a false (or -1) result; the run's answer line comes with the search's answer. One
// thread per encoder.
#include <cstdint>
#include <memory>

#include "engines/zavi/adder.h"
#include "engines/zavi/cnetworks.h"
#include "engines/zavi/encodings.h"
#include "engines/zavi/gte.h"
#include "engines/zavi/mtotalizer.h"
#include "engines/zavi/swc.h"
#include "engines/zavi/totalizer.h"

namespace omsat {

class Encoder {
public:
    Encoder(int incremental = 0, int cardinality = 1, int amo = 0, int pb = 0);

    bool init(int incremental, int cardinality, int amo, int pb);
    void reset_data();
    void init_solvers(const std::shared_ptr<dade::i_solver>& dade_solver,
                      const std::shared_ptr<vaza::cd_solver>& vaza_solver);
    void set_unit_type(solver_unit_type unit);

    bool encodeAMO(zt::zt_vector<dade::Lit>& lits);
    bool encodeCardinality(const zt::zt_vector<dade::Lit>& lits, int64_t k);
    bool addCardinality(Encoder& other, int64_t k);
    bool updateCardinality(int64_t k);
    bool buildCardinality(zt::zt_vector<dade::Lit>& lits, int64_t k);
    bool incUpdateCardinality(zt::zt_vector<dade::Lit>& join, zt::zt_vector<dade::Lit>& lits, int64_t k,
                              zt::zt_vector<dade::Lit>& assumptions);
    bool joinEncoding(zt::zt_vector<dade::Lit>& lits, int64_t k);

    bool encodePB(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    int predictPB(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    bool updatePB(uint64_t rhs);
    bool updatePBA(zt::zt_vector<dade::Lit>& assumptions, uint64_t rhs);
    bool incEncodePB(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, int64_t rhs,
                     zt::zt_vector<dade::Lit>& assumptions, int size);
    bool incUpdatePB(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, int64_t rhs,
                     zt::zt_vector<dade::Lit>& assumptions);
    bool incUpdatePBAssumptions(zt::zt_vector<dade::Lit>& assumptions);

    // The totalizer's inputs (those of its build and its joins) and its outputs in position order.
    zt::zt_vector<dade::Lit>& lits() { return totalizer.ilits; }
    zt::zt_vector<dade::Lit>& outputs() { return totalizer.cardinality_outlits; }
    const zt::zt_vector<dade::Lit>& outputs() const { return totalizer.cardinality_outlits; }

    bool hasCardEncoding() const;
    bool hasPBEncoding() const;

    int32_t incremental_strategy = 0;
    int32_t cardinality_encoding = 1;
    int32_t pb_encoding = 0;
    int32_t amo_encoding = 0;

    Ladder ladder;
    CNetworks cnetworks;
    MTotalizer mtotalizer;
    Totalizer totalizer;
    Adder adder;
    SWC swc;
    GTE gte;

private:
    template <typename F>
    void for_each_encoding(F&& f);
};

} // namespace omsat
