/*
 * Declares a base class that frames the constraint and the encoders that fill in the construction.
 * A call enters at encode, goes through the virtual run and ends in encode_intern, which adds the
 * actual clauses. Encoders keep their working lists as members and overwrite them on later calls,
 * so one object can work on just one constraint at a time.
 */
#pragma once
// The seven at-most-one encodings (also exactly-one: comparator BOTH with lower bound 1). Each
// pushes the constraint's conditionals, so every clause it adds carries them. Group and dimension
// parameters below their minimum are clamped with an error line, so no construction loops.

#include <vector>

#include "pbl/encoder.h"

// Common frame: conditionals, log line, literal list, at-least-one clause, construction.
class amo_encoder_base : public Encoder {
public:
    using Encoder::Encoder;
    using Encoder::encode;
    using Encoder::encodingValue;
    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;

protected:
    virtual const char* log_line() const = 0;
    // True when the construction adds the at-least-one clause itself.
    virtual bool handles_at_least_one() const { return false; }
    // The default drops the flag because encode has already added the at-least-one clause for such
    // classes; an override is needed when the construction uses the flag itself.
    virtual void run(std::vector<int32_t>& literals, bool /*at_least_one*/, ClauseDatabase& db, AuxVarManager& aux) {
        encode_intern(literals, db, aux);
    }
    // Adds the at-most-one clauses alone. Called directly, it pushes no conditionals, so the
    // caller's current ones apply.
    virtual void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) = 0;
    void add2(ClauseDatabase& db, int32_t a, int32_t b);

    // Refilled by encode and passed on by reference; some estimate and helper methods overwrite it
    // too, so its content does not outlast the next call.
    std::vector<int32_t> literals;
    std::vector<int32_t> clause_;
};

// Needs no new variables but grows quadratically: 4 literals give 6 clauses, 10 give 45. It also
// serves as the building block for small groups in other encoders.
class Naive_amo_encoder : public amo_encoder_base {
public:
    using amo_encoder_base::amo_encoder_base;
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    // For callers that have no variable source at hand; the override below forwards to it.
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db);
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager&) override {
        encode_intern(literals, db);
    }

protected:
    const char* log_line() const override { return "c encode with naive amo encoder"; }
};

// Spends one new variable per split to stay below the pairwise count once lists are long.
class AMO_Encoder : public amo_encoder_base {
public:
    using amo_encoder_base::amo_encoder_base;
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) override;
    void encodeEq(const SimplePBConstraint& c, ClauseDatabase& db);
    static int64_t clauseCount(int n);
    static int64_t clauseCount1(double n) { return clauseCount(static_cast<int>(n)); }

protected:
    const char* log_line() const override { return "c encode with nested amo encoder"; }
};

// Takes n - 1 new variables and 3n - 4 clauses for n >= 2, so its size grows linearly.
class BDD_Seq_Amo : public amo_encoder_base {
public:
    using amo_encoder_base::amo_encoder_base;
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) override;

protected:
    const char* log_line() const override { return "c encode with BDD Seq Amo"; }
    std::vector<int32_t> aux_vars;
};

// Shared code assignment of the bimander and binary encodings: groups take the binary-reflected
// Gray codes of bits new variables, the first ones a pair of neighbouring codes each.
class gray_code_groups {
protected:
    // groups.size() must not exceed m, since m fixes the number of codes. m may be larger, which
    // lengthens the codes without adding groups.
    void assign_codes(const std::vector<std::vector<int32_t>>& groups, int64_t m, ClauseDatabase& db,
                      AuxVarManager& aux);
    // bit_vars[j] stands for bit j of the code, lowest bit first.
    std::vector<int32_t> bit_vars;
    int32_t bits = 0;
    // Number of codes, and in the next field how many of them are handed out in pairs: m = 3
    // leaves 4 and 2. Both are cut off at INT32_MAX.
    int32_t two_pow_bits = 0;
    int32_t merged_codes = 0;
    std::vector<int32_t> code_clause_;
};

class Bimander_amo_encoding : public amo_encoder_base, private gray_code_groups {
public:
    explicit Bimander_amo_encoding(const std::shared_ptr<PBConfigClass>& config)
        : amo_encoder_base(config), naive(config) {}
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) override;

protected:
    const char* log_line() const override { return "c encode with bimander amo"; }

private:
    // Can be 0 for an empty list, so callers raise the result to at least 1 before dividing by it.
    int32_t group_count(int32_t n) const;
    std::vector<std::vector<int32_t>> groups;
    // The requested number of groups; groups itself may hold fewer when there are not enough
    // literals.
    int32_t m = 0;
    Naive_amo_encoder naive;
};

class commander_encoding : public amo_encoder_base {
public:
    explicit commander_encoding(const std::shared_ptr<PBConfigClass>& config);
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux, bool at_least_one);
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) override {
        encode_intern(literals, db, aux, false);
    }
    void encode_non_recursive(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux);

protected:
    const char* log_line() const override { return "c encode with command encoder amo"; }
    // The at-least-one condition is woven into the groups, so encode must leave that clause to
    // encode_intern.
    bool handles_at_least_one() const override { return true; }
    void run(std::vector<int32_t>& l, bool alo, ClauseDatabase& db, AuxVarManager& aux) override {
        encode_intern(l, db, aux, alo);
    }

private:
    // Clamped once at construction, whereas encodingValue reads and clamps the configured value
    // again.
    int32_t k;
    // current is the level being grouped, next_level collects the commander literals, and the two
    // are swapped after each pass.
    std::vector<int32_t> current_group, next_level, current;
    Naive_amo_encoder naive;
};

class k_Product : public amo_encoder_base {
public:
    explicit k_Product(const std::shared_ptr<PBConfigClass>& config);
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) override;
    void encode_non_recursive(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux);

protected:
    const char* log_line() const override { return "c encode with k-product amo"; }

private:
    // Lists shorter than this are encoded pairwise; it applies again to the dimension lists in the
    // recursion.
    int32_t minimum_lit_count_for_splitting;
    int32_t k;
    Naive_amo_encoder naive;
};

class Binary_AMO_Encoder : public amo_encoder_base, private gray_code_groups {
public:
    using amo_encoder_base::amo_encoder_base;
    using Encoder::encodingValue;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    void encode_intern(std::vector<int32_t>& literals, ClauseDatabase& db, AuxVarManager& aux) override;

protected:
    const char* log_line() const override { return "c encode with binary amo"; }

private:
    // One-element groups, which give each literal a code or code pair of its own in assign_codes.
    std::vector<std::vector<int32_t>> singles_;
};

namespace PBL {
// Smallest b with 2^b >= n (0 for n <= 1).
int32_t ceil_log2(int64_t n);
// v when v >= minimum, else minimum after an error line naming the parameter.
int32_t clamp_parameter(int32_t v, int32_t minimum, const char* name);
}  // namespace PBL
