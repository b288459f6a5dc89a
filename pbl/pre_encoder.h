#pragma once
// Brings one constraint into the normal form every encoder expects (merged variables, positive
// weights, LEQ or BOTH, no weight above the upper bound, heaviest first), writes the clauses that
// settle easy cases straight into the database and classifies the rest (DONTCARE/AMO/AMK/PB).
// One object serves one thread at a time; its fields are the working state of the current call.

#include <memory>
#include <vector>

#include "pbl/clause_database.h"
#include "pbl/encoder.h"
#include "pbl/incremental.h"
#include "pbl/pb_config.h"
#include "pbl/pb_constraint.h"

class PreEncoder {
public:
    // stats may be null: a private zeroed statistic is then owned.
    PreEncoder(std::shared_ptr<PBConfigClass> config, statistic* stats);
    virtual ~PreEncoder();
    PreEncoder(const PreEncoder&) = delete;
    PreEncoder& operator=(const PreEncoder&) = delete;

    SimplePBConstraint preEncodePBConstraint(const PBL::PBConstraint& constraint, ClauseDatabase& db);
    std::shared_ptr<IncSimplePBConstraint> preEncodeIncPBConstraint(IncPBConstraint& constraint,
                                                                    ClauseDatabase& db);

    // Where a constraint whose sums leave 64-bit integers is reported (not owned; null: only logged).
    PBL::failure_record* failure_sink = nullptr;

private:
    void common_start(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator comparator, int64_t leq,
                      int64_t geq, const std::vector<int32_t>& conditionals, ClauseDatabase& db);
    void join_duplicat_literals();
    void normalize_variables();
    void remove_lits_with_w_greater_leq_and_check_isamk(ClauseDatabase& db);
    void check_for_trivial_constraints(ClauseDatabase& db);
    void sort_literals();
    void report_overflow();
    void type_two_sided();
    void add_leq_classification(ClauseDatabase& db);
    SimplePBConstraint finish(const PBL::PBConstraint& constraint, ClauseDatabase& db);

    std::vector<PBL::WeightedLit> terms;
    std::vector<int32_t> clause_buffer;
    int64_t largest_weight = 0;
    int64_t largest_sum = 0;
    int64_t bound_offset = 0;
    PBTYPE constraint_type = PB;
    bool all_ones = false;
    int32_t term_count = 0;
    int64_t upper_bound = 0;
    int64_t lower_bound = 0;
    PBL::Comparator relation = PBL::LEQ;
    std::shared_ptr<PBConfigClass> config;
    statistic* stats;
    bool owns_stats;
    std::vector<char> marks_;
    bool overflow_ = false;
};
