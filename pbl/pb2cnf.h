#pragma once
// Entry point of the pseudo-Boolean library: pre-encodes a constraint, then encodes it with the
// encoder the configuration names or, for BEST, with the one of the smallest estimated clause count.
// One object serves one thread at a time; the configuration is read at every call and shared with
// the pre-encoder and all encoders.

#include <memory>
#include <vector>

#include "pbl/adder_encoder.h"
#include "pbl/amo_encoders.h"
#include "pbl/bdd_encoder.h"
#include "pbl/binary_merge.h"
#include "pbl/card_encoder.h"
#include "pbl/pre_encoder.h"
#include "pbl/sorting_networks.h"
#include "pbl/swc_encoder.h"

// Solver that takes clauses or native cardinality / pseudo-Boolean constraints (caller-implemented).
class PBSATSolver {
public:
    virtual void addClause(const std::vector<int32_t>& clause) = 0;
    virtual void addAtMostK(const std::vector<int32_t>& lits, int64_t k) = 0;
    virtual void addPBLeq(const std::vector<int32_t>& lits, const std::vector<int64_t>& weights, int64_t leq,
                          int32_t flag) = 0;
    virtual ~PBSATSolver() = default;
};

class PB2CNF {
public:
    PB2CNF();
    explicit PB2CNF(const std::shared_ptr<PBConfigClass>& config);
    // stats is used, not owned; null allocates a private one.
    PB2CNF(const std::shared_ptr<PBConfigClass>& config, statistic* stats);
    virtual ~PB2CNF();
    PB2CNF(const PB2CNF&) = delete;
    PB2CNF& operator=(const PB2CNF&) = delete;

    void encode2(const PBL::PBConstraint& constraint, ClauseDatabase& db, AuxVarManager& aux);
    void encode(const PBL::PBConstraint& constraint, PBSATSolver& solver, AuxVarManager& aux, int32_t threshold);
    // Vector calls append the clauses to formula and return the largest auxiliary variable handed out.
    // An encoding that needs auxiliary variables while the first free variable is not above every
    // literal's variable is refused (error line, result 0, formula unchanged).
    int32_t encodeLeq(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals, int64_t leq,
                      std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable);
    int32_t encodeGeq(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals, int64_t geq,
                      std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable);
    int32_t encodeBoth(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals, int64_t leq,
                       int64_t geq, std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable);
    int32_t encodeAtMostK(const std::vector<int32_t>& literals, int64_t k, std::vector<std::vector<int32_t>>& formula,
                          int32_t first_free_variable);
    int32_t encodeAtLeastK(const std::vector<int32_t>& literals, int64_t k, std::vector<std::vector<int32_t>>& formula,
                           int32_t first_free_variable);
    void encodeIncInital(IncPBConstraint& constraint, ClauseDatabase& db, AuxVarManager& aux);

    // Outcome of the last public call: none, or why a constraint could not be represented (its error
    // line was logged). On failure the vector calls write nothing and return 0; the other calls may
    // have written clauses implied by the constraint, but never a complete encoding.
    PBL::encode_failure getFailure() const { return failure_.kind; }
    const std::string& getFailureReason() const { return failure_.reason; }

    statistic* getStatistic() const { return stats; }

private:
    void encode_amo(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_amk(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_pb(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_with_bdd(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_with_card(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_with_adder(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_with_swc(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_with_binary_merge(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    bool encodeWithBestEncoder(const std::vector<Encoder*>& encoders, const SimplePBConstraint& c, ClauseDatabase& db,
                               AuxVarManager& aux);
    bool encodeWithBestEncoder(const std::vector<Encoder*>& encoders, const std::shared_ptr<IncSimplePBConstraint>& c,
                               ClauseDatabase& db, AuxVarManager& aux);
    bool try_to_encode_in_threshold(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux,
                                    int32_t threshold);
    void encode_inc_amk(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_inc_pb(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_inc_with_card(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_inc_with_adder(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux);
    void encode_inc_with_swc(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux);
    void report_failure(const SimplePBConstraint& c);
    int32_t encode_vector(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals,
                          PBL::Comparator comparator, int64_t leq, int64_t geq,
                          std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable);

    std::shared_ptr<PBConfigClass> default_config;
    std::shared_ptr<PBConfigClass> config;  // in use (declared before the members built from it)
    VectorClauseDatabase trial_database;
    std::vector<int32_t> trial_aux_vars;
    PreEncoder pre_encoder;
    BDD_Encoder bdd_encoder;
    AdderEncoding adder_encoder;
    AMO_Encoder nested_amo_encoder;
    Binary_AMO_Encoder binary_amo_encoder;
    k_Product k_product_encoder;
    commander_encoding commander_encoder;
    Naive_amo_encoder pairwise_amo_encoder;
    Bimander_amo_encoding bimander_encoder;
    BDD_Seq_Amo bdd_seq_amo_encoder;
    CardEncoding card_encoder;
    SortingNetworks sorting_network_encoder;
    BinaryMerge binary_merge_encoder;
    SWC_Encoder swc_encoder;
    statistic* stats;
    PBL::failure_record failure_;
    int call_depth_ = 0;  // nesting of public calls; the outermost one clears failure_
    bool owns_stats;
};
