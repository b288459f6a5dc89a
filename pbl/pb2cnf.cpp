/*
 * Turns pseudo-Boolean constraints into clauses, or hands them to a solver natively. A public call
 * records its nesting, lets the pre-encoder simplify and classify the constraint, then dispatches
 * on the resulting type (AMK, PB, AMO, DONTCARE) and on the configured encoder. Threshold mode
 * estimates clause counts to decide between clauses and native constraints, while the vector calls
 * wrap the same path with a private database and variable manager. The pre-encoder and the
 * encoders share one configuration object and report into one failure record, which the outermost
 * call clears, so nested calls must not reset it.
 */
#include "pbl/pb2cnf.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
// Marks a public call; the outermost one starts with no failure recorded.
class public_call {
public:
    // Depth is raised even when the record is kept, because encode() calls itself and
    // encode_with_binary_merge() re-enters encode2(). A failure in the first half of a split
    // constraint therefore survives the start of the second half.
    public_call(PBL::failure_record& record, int& depth) : depth_(depth) {
        if (depth_++ == 0) record.clear();
    }
    // Runs on every return path of a public call, so early returns need no bookkeeping of their
    // own.
    ~public_call() { --depth_; }
    // A copy would lower the depth a second time on destruction, and a later nested call could
    // then clear the record.
    public_call(const public_call&) = delete;
    public_call& operator=(const public_call&) = delete;

private:
    int& depth_;
};

// Bits needed to tell v values apart: 1 gives 0, 5 gives 3 and 8 gives 3. Meaningful for positive
// v, since the logarithm of 0 is not finite.
double ceil_log2d(int64_t v) { return std::ceil(std::log2(static_cast<double>(v))); }

// The candidate with the smallest non-negative estimate encodes; ties keep the earlier one.
template <class Constraint>
bool encode_with_best(const std::vector<Encoder*>& encoders, const Constraint& c, ClauseDatabase& db,
                      AuxVarManager& aux) {
    // Guards the access to the first element below; false tells the caller that nothing was
    // encoded.
    if (encoders.empty()) return false;
    Encoder* best = encoders[0];
    int64_t best_value = best->encodingValue(c);
    for (size_t i = 1; i < encoders.size(); ++i) {
        const int64_t v = encoders[i]->encodingValue(c);
        // A negative estimate marks an encoder that cannot take the constraint. The first
        // candidate may itself be negative, so any non-negative one replaces it: estimates -1, 40,
        // 25, 25 select the third encoder.
        if (v >= 0 && (best_value < 0 || v < best_value)) {
            best = encoders[i];
            best_value = v;
        }
    }
    // Reached with a negative value when every candidate declined; no encoder has run and db is
    // untouched.
    if (best_value < 0) return false;
    best->encode(c, db, aux);
    return true;
}
}  // namespace

PB2CNF::PB2CNF() : PB2CNF(nullptr, nullptr) {}

PB2CNF::PB2CNF(const std::shared_ptr<PBConfigClass>& cfg) : PB2CNF(cfg, nullptr) {}

// A null configuration falls back to default_config, which is why that one is initialised first. A
// null st makes this object allocate its own statistic, and owns_stats remembers that for the
// destructor.
PB2CNF::PB2CNF(const std::shared_ptr<PBConfigClass>& cfg, statistic* st)
    : default_config(std::make_shared<PBConfigClass>()),
      config(cfg ? cfg : default_config),
      trial_database(config),
      pre_encoder(config, st),
      bdd_encoder(config),
      adder_encoder(config),
      nested_amo_encoder(config),
      binary_amo_encoder(config),
      k_product_encoder(config),
      commander_encoder(config),
      pairwise_amo_encoder(config),
      bimander_encoder(config),
      bdd_seq_amo_encoder(config),
      card_encoder(config),
      sorting_network_encoder(config),
      binary_merge_encoder(config),
      swc_encoder(config),
      stats(st ? st : new statistic()),
      owns_stats(st == nullptr) {
    // Done in the body, when failure_ and all encoders exist. An encoder added to the class must
    // be listed here too, or its failures will not reach getFailure().
    pre_encoder.failure_sink = &failure_;
    for (Encoder* e : std::initializer_list<Encoder*>{
             &bdd_encoder, &adder_encoder, &nested_amo_encoder, &binary_amo_encoder, &k_product_encoder,
             &commander_encoder, &pairwise_amo_encoder, &bimander_encoder, &bdd_seq_amo_encoder, &card_encoder,
             &sorting_network_encoder, &binary_merge_encoder, &swc_encoder})
        e->failure_sink = &failure_;
}

PB2CNF::~PB2CNF() {
    // A statistic passed in by the caller belongs to the caller and must outlive this object.
    if (owns_stats) delete stats;
}

void PB2CNF::encode2(const PBL::PBConstraint& constraint, ClauseDatabase& db, AuxVarManager& aux) {
    const public_call call(failure_, call_depth_);
    // Pre-encoding may already write clauses to db; what remains to be encoded is the returned
    // constraint.
    SimplePBConstraint p = pre_encoder.preEncodePBConstraint(constraint, db);
    // The weight test keeps the divisions by M below from dividing by zero.
    if (config->just_approximate && p.getMaxWeight() > 0) {
        PBL::log_i("c warning, approximation is experimental code");
        const long double A = static_cast<long double>(config->approximate_max_value);
        const long double M = static_cast<long double>(p.getMaxWeight());
        // Weights are scaled so that the largest becomes A, and rounded down. With A = 10 and M =
        // 40, weight 25 becomes 6 (from 6.25) and weight 3 becomes 0.
        std::vector<PBL::WeightedLit> lits;
        for (const auto& t : p.getWeightedLiterals())
            lits.emplace_back(t.lit, static_cast<int64_t>(std::floor(static_cast<long double>(t.weight) / M * A)));
        // Rounded up while the weights are rounded down, so an assignment that meets the original
        // upper bound also meets the scaled one. With A = 10 and M = 40, bound 50 becomes 13 (from
        // 12.5). The scaled bound may admit further assignments.
        const int64_t U = static_cast<int64_t>(std::ceil(static_cast<long double>(p.getLeq()) / M * A));
        PBL::PBConstraint scaled =
            p.getComparator() == PBL::BOTH
                ? PBL::PBConstraint(lits, PBL::BOTH, U,
                                    static_cast<int64_t>(std::ceil(static_cast<long double>(p.getGeq()) / M * A)))
                : PBL::PBConstraint(lits, PBL::LEQ, U);
        // The scaled constraint is built from literals and bounds alone, so the conditionals have
        // to be carried over by hand.
        scaled.addConditionals(p.getConditionals());
        // Scaling can turn weights into zero or make them equal, so the constraint is simplified
        // and classified afresh before the dispatch.
        p = pre_encoder.preEncodePBConstraint(scaled, db);
    }
    switch (p.getType()) {
        case AMK: encode_amk(p, db, aux); break;
        case PB: encode_pb(p, db, aux); break;
        case AMO: encode_amo(p, db, aux); break;
        case DONTCARE: break;
    }
}

// Called when no candidate offered a non-negative estimate, so no encoder has run for this
// constraint.
void PB2CNF::report_failure(const SimplePBConstraint& c) {
    PBL::log_e("c [PBL] error: could not encode a constraint");
    PBL::log_e("c [PBL] current constraint: ");
    c.printNoNL(true);
}

void PB2CNF::encode_amo(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    stats->amo_encodings++;
    Encoder* chosen = nullptr;
    switch (config->amo_encoder) {
        case PB2CNF_AMO_Encoder::BEST:
            // List order matters, since the earlier encoder wins a tie between equal estimates.
            if (!encodeWithBestEncoder({&bdd_seq_amo_encoder, &nested_amo_encoder, &bimander_encoder,
                                        &commander_encoder, &k_product_encoder, &binary_amo_encoder,
                                        &pairwise_amo_encoder, &adder_encoder},
                                       c, db, aux))
                report_failure(c);
            return;
        case PB2CNF_AMO_Encoder::BDD: chosen = &bdd_seq_amo_encoder; break;
        case PB2CNF_AMO_Encoder::BIMANDER: chosen = &bimander_encoder; break;
        case PB2CNF_AMO_Encoder::COMMANDER: chosen = &commander_encoder; break;
        case PB2CNF_AMO_Encoder::KPRODUCT: chosen = &k_product_encoder; break;
        case PB2CNF_AMO_Encoder::BINARY: chosen = &binary_amo_encoder; break;
        case PB2CNF_AMO_Encoder::PAIRWISE: chosen = &pairwise_amo_encoder; break;
        default: chosen = &nested_amo_encoder; break;  // NESTED and values outside the enumeration
    }
    // A named encoder runs without being asked for an estimate.
    chosen->encode(c, db, aux);
}

void PB2CNF::encode_amk(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    switch (config->amk_encoder) {
        case PB2CNF_AMK_Encoder::CARD: encode_with_card(c, db, aux); return;
        case PB2CNF_AMK_Encoder::BDD: encode_with_bdd(c, db, aux); return;
        // BEST and values without a case of their own end here and compare estimates.
        default:
            if (!encodeWithBestEncoder({&card_encoder, &bdd_encoder, &adder_encoder}, c, db, aux)) report_failure(c);
    }
}

void PB2CNF::encode_pb(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    switch (config->pb_encoder) {
        case PB2CNF_PB_Encoder::BDD: encode_with_bdd(c, db, aux); return;
        case PB2CNF_PB_Encoder::SWC: encode_with_swc(c, db, aux); return;
        case PB2CNF_PB_Encoder::SORTINGNETWORKS: sorting_network_encoder.encode(c, db, aux); return;
        case PB2CNF_PB_Encoder::ADDER: encode_with_adder(c, db, aux); return;
        case PB2CNF_PB_Encoder::BINARY_MERGE: encode_with_binary_merge(c, db, aux); return;
        default:
            if (!encodeWithBestEncoder({&sorting_network_encoder, &adder_encoder, &bdd_encoder, &binary_merge_encoder},
                                       c, db, aux))
                report_failure(c);
    }
}

void PB2CNF::encode_with_bdd(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    // Counts the encodings that reach the BDD encoder by name. A BEST choice calls the encoder
    // directly and does not pass through here; the threshold path raises the counter itself.
    stats->bdd_gates_encodings++;
    bdd_encoder.encode(c, db, aux);
}

void PB2CNF::encode_with_card(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    stats->card_encodings++;
    card_encoder.encode(c, db, aux);
}

void PB2CNF::encode_with_adder(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    stats->adder_encodings++;
    adder_encoder.encode(c, db, aux);
}

void PB2CNF::encode_with_swc(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    swc_encoder.encode(c, db, aux);
}

void PB2CNF::encode_with_binary_merge(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    // A two-sided constraint is split, and each half goes through encode2() again. The halves are
    // thus pre-encoded and dispatched on their own type, which may differ from PB.
    if (c.getComparator() == PBL::BOTH) {
        encode2(c.getGeqConstraint(), db, aux);
        encode2(c.getLeqConstraint(), db, aux);
        return;
    }
    binary_merge_encoder.encode(c, db, aux);
}

bool PB2CNF::encodeWithBestEncoder(const std::vector<Encoder*>& encoders, const SimplePBConstraint& c,
                                   ClauseDatabase& db, AuxVarManager& aux) {
    return encode_with_best(encoders, c, db, aux);
}

bool PB2CNF::encodeWithBestEncoder(const std::vector<Encoder*>& encoders,
                                   const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db,
                                   AuxVarManager& aux) {
    return encode_with_best(encoders, c, db, aux);
}

// Returns true when the constraint is fully handled in db, or needs nothing; returns false with db
// unchanged, so the caller can still pass it on natively. A threshold of 0 refuses everything
// except DONTCARE.
bool PB2CNF::try_to_encode_in_threshold(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux,
                                        int32_t threshold) {
    if (c.getType() == DONTCARE) return true;
    if (threshold == 0) return false;
    const int64_t n = c.getN();
    if (c.getType() == AMO) {
        // Estimates three clauses per literal: 10 literals need a threshold of at least 31.
        if (3 * n < threshold) {
            encode_amo(c, db, aux);
            return true;
        }
        return false;
    }
    const double lb = ceil_log2d(c.getLeq());
    if (c.getType() == AMK) {
        // Estimates n times the squared bit width of the bound: 20 literals with bound 5 give 20 *
        // 3 * 3 = 180, so a threshold of 181 encodes and 180 does not.
        if (threshold > static_cast<double>(n) * lb * lb) {
            encode_amk(c, db, aux);
            return true;
        }
        return false;
    }
    // The BDD attempt goes to a scratch database, because its size is known only afterwards and db
    // must stay clean if it is rejected. The variables it draws are recorded for the same reason.
    trial_database.clearDatabase();
    trial_aux_vars.clear();
    aux.startRememberReturnedVariables(&trial_aux_vars);
    bdd_encoder.bddEncode(c, trial_database, aux, false, threshold);
    aux.stopRememerReturnedVariables();
    // Clause budget for the PB case. With bound 100, largest weight 20 and 10 literals it is 7 * 7
    // * 5 * 10 = 2450, and twice that for a two-sided constraint.
    const int64_t E = static_cast<int64_t>(lb * lb * ceil_log2d(c.getMaxWeight())) *
                      (c.getComparator() == PBL::BOTH ? 2 * n : n);
    if (!bdd_encoder.wasToBig() && static_cast<int64_t>(trial_database.getClauses().size()) <= E) {
        stats->bdd_gates_encodings++;
        // The recorded variables are now used by clauses in db, so the list is just cleared and
        // they are not freed.
        db.addClauses(trial_database.getClauses());
        trial_database.clearDatabase();
        trial_aux_vars.clear();
        return true;
    }
    // The trial clauses are dropped, so the variables drawn for them are given back.
    aux.freeVariables2(trial_aux_vars);
    if (E >= threshold) return false;
    // The configuration object is shared with the encoders, so the flag is changed for this one
    // call and must be restored afterwards.
    const bool saved = config->use_gac_binary_merge;
    config->use_gac_binary_merge = false;
    encode_with_binary_merge(c, db, aux);
    config->use_gac_binary_merge = saved;
    trial_database.clearDatabase();
    trial_aux_vars.clear();
    return true;
}

void PB2CNF::encode(const PBL::PBConstraint& constraint, PBSATSolver& solver, AuxVarManager& aux, int32_t threshold) {
    const public_call call(failure_, call_depth_);
    VectorClauseDatabase local(config);
    const SimplePBConstraint p = pre_encoder.preEncodePBConstraint(constraint, local);
    // Clauses from pre-encoding are needed whether the rest ends up as clauses or native, so they
    // are sent before that choice.
    for (const auto& clause : local.getClauses()) solver.addClause(clause);
    if (p.getType() == DONTCARE) return;
    // Marks where the encoding's own clauses begin, so the ones already sent are not added twice.
    const size_t before = local.getClauses().size();
    if (try_to_encode_in_threshold(p, local, aux, threshold)) {
        if (config->print_used_encodings) PBL::log_i("c debug: encoded in clauses");
        for (size_t i = before; i < local.getClauses().size(); ++i) solver.addClause(local.getClauses()[i]);
        return;
    }
    if (config->print_used_encodings) PBL::log_i("c debug: encoded native");
    // The native calls take an upper bound only, so both sides are sent separately and share the
    // clause budget: 1000 becomes 500 each. A threshold of 1 becomes 0, which makes the halves
    // native.
    if (p.getComparator() == PBL::BOTH) {
        encode(p.getLeqConstraint(), solver, aux, threshold / 2);
        encode(p.getGeqConstraint(), solver, aux, threshold / 2);
        return;
    }
    std::vector<int32_t> lits;
    std::vector<int64_t> weights;
    for (const auto& t : p.getWeightedLiterals()) {
        lits.push_back(t.lit);
        weights.push_back(t.weight);
    }
    // AMO and AMK both go through addAtMostK with the bound from pre-encoding; weights matter for
    // PB alone.
    if (p.getType() == PB)
        solver.addPBLeq(lits, weights, p.getLeq(), 0);
    else
        solver.addAtMostK(lits, p.getLeq());
}

// Shared body of the vector calls. It works on a private database and appends to formula as the
// last step, so each refusal leaves formula unchanged.
int32_t PB2CNF::encode_vector(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals,
                              PBL::Comparator comparator, int64_t leq, int64_t geq,
                              std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable) {
    const public_call call(failure_, call_depth_);
    if (weights.size() != literals.size()) {
        PBL::log_e("c [PBL] error: size of weights differ from size of literals, can not encode constraint");
        return 0;
    }
    int64_t largest_variable = 0;
    // Widened to 64 bits before abs, since the smallest 32-bit value has no positive 32-bit
    // counterpart.
    for (int32_t l : literals) largest_variable = std::max<int64_t>(largest_variable, std::abs(static_cast<int64_t>(l)));
    std::vector<PBL::WeightedLit> terms;
    for (size_t i = 0; i < literals.size(); ++i) terms.emplace_back(literals[i], weights[i]);
    // Only the bounds that belong to the comparator are read, so the one-sided callers can pass 0
    // for the other.
    const PBL::PBConstraint c = comparator == PBL::BOTH  ? PBL::PBConstraint(terms, PBL::BOTH, leq, geq)
                                : comparator == PBL::GEQ ? PBL::PBConstraint(terms, PBL::GEQ, geq)
                                                         : PBL::PBConstraint(terms, PBL::LEQ, leq);
    VectorClauseDatabase db(config);
    AuxVarManager aux(first_free_variable);
    encode2(c, db, aux);
    if (failure_.kind != PBL::encode_failure::none) return 0;
    // Tested after encoding, because a constraint that draws no auxiliary variable is valid with
    // any first free variable. Literals 1 and -5 with first free variable 5 are refused only if
    // the encoding drew one.
    if (aux.next_free_variable != first_free_variable && first_free_variable <= largest_variable) {
        // The encoding drew auxiliary variables that alias the constraint's own variables.
        PBL::log_e("c [PBL] error: first free variable " + std::to_string(first_free_variable) +
                   " is not above the literals, can not encode constraint");
        return 0;
    }
    formula.insert(formula.end(), db.getClauses().begin(), db.getClauses().end());
    return aux.getBiggestReturnedAuxVar();
}

int32_t PB2CNF::encodeLeq(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals, int64_t leq,
                          std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable) {
    return encode_vector(weights, literals, PBL::LEQ, leq, 0, formula, first_free_variable);
}

int32_t PB2CNF::encodeGeq(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals, int64_t geq,
                          std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable) {
    return encode_vector(weights, literals, PBL::GEQ, 0, geq, formula, first_free_variable);
}

int32_t PB2CNF::encodeBoth(const std::vector<int64_t>& weights, const std::vector<int32_t>& literals, int64_t leq,
                           int64_t geq, std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable) {
    return encode_vector(weights, literals, PBL::BOTH, leq, geq, formula, first_free_variable);
}

int32_t PB2CNF::encodeAtMostK(const std::vector<int32_t>& literals, int64_t k,
                              std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable) {
    // Unit weights turn the count into a sum: three literals with k = 2 become weights 1, 1, 1 and
    // upper bound 2.
    return encodeLeq(std::vector<int64_t>(literals.size(), 1), literals, k, formula, first_free_variable);
}

int32_t PB2CNF::encodeAtLeastK(const std::vector<int32_t>& literals, int64_t k,
                               std::vector<std::vector<int32_t>>& formula, int32_t first_free_variable) {
    return encodeGeq(std::vector<int64_t>(literals.size(), 1), literals, k, formula, first_free_variable);
}

// Encodes the initial bound and, for DONTCARE and AMO, attaches the incremental data here. AMK and
// PB pass the shared pointer itself on to the incremental encoders.
void PB2CNF::encodeIncInital(IncPBConstraint& constraint, ClauseDatabase& db, AuxVarManager& aux) {
    const public_call call(failure_, call_depth_);
    const std::shared_ptr<IncSimplePBConstraint> inc = pre_encoder.preEncodeIncPBConstraint(constraint, db);
    switch (inc->getType()) {
        case DONTCARE: inc->setIncrementalData(std::make_shared<IncrementalDontCare>()); break;
        case AMO: {
            // The literals are saved in the incremental data because encode_amo() treats the
            // constraint as an ordinary one.
            std::vector<int32_t> lits;
            for (const auto& t : inc->getWeightedLiterals()) lits.push_back(t.lit);
            inc->setIncrementalData(std::make_shared<AMOIncrementalData>(lits));
            encode_amo(*inc, db, aux);
            break;
        }
        case AMK: encode_inc_amk(inc, db, aux); break;
        case PB: encode_inc_pb(inc, db, aux); break;
    }
}

void PB2CNF::encode_inc_amk(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) {
    // The limit is exclusive: with a maximum of 5000, an estimate of 4999 uses the cardinality
    // encoder and 5000 the adder.
    if (card_encoder.encodingValue(c) < config->max_clauses_per_constraint)
        encode_inc_with_card(c, db, aux);
    else
        encode_inc_with_adder(c, db, aux);
}

void PB2CNF::encode_inc_pb(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) {
    // ADDER and SWC are honoured by name. Other settings, BDD and BINARY_MERGE included, are
    // decided by the estimate of the SWC encoder against the clause limit.
    if (config->pb_encoder == PB2CNF_PB_Encoder::ADDER)
        encode_inc_with_adder(c, db, aux);
    else if (config->pb_encoder == PB2CNF_PB_Encoder::SWC)
        encode_inc_with_swc(c, db, aux);
    else if (const int64_t v = swc_encoder.encodingValue(c); v < 0 || v >= config->max_clauses_per_constraint)
        encode_inc_with_adder(c, db, aux);  // also when the counter cannot represent the constraint
    else
        encode_inc_with_swc(c, db, aux);
}

void PB2CNF::encode_inc_with_card(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db,
                                  AuxVarManager& aux) {
    stats->card_encodings++;
    card_encoder.encode(c, db, aux);
}

void PB2CNF::encode_inc_with_adder(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db,
                                   AuxVarManager& aux) {
    stats->adder_encodings++;
    adder_encoder.encode(c, db, aux);
}

void PB2CNF::encode_inc_with_swc(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db,
                                 AuxVarManager& aux) {
    swc_encoder.encode(c, db, aux);
}
