#pragma once
// Pseudo-Boolean constraint (upper bound, or both bounds) as a reduced BDD whose inner nodes become
// auxiliary variables; only node -> children is encoded and the root is asserted. The diagram is
// built on an explicit stack (one record per level) with a memo per (level, sum), so the work is one
// evaluation per distinct node.

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "pbl/encoder.h"

class BDD_Encoder : public Encoder {
public:
    struct build_data {
        int64_t rest = 0;
        int64_t sum = 0;
        int32_t result = 0;
        int32_t low = 0;
        int32_t high = 0;
    };

    explicit BDD_Encoder(const std::shared_ptr<PBConfigClass>& config) : Encoder(config) {}

    using Encoder::encode;
    using Encoder::encodingValue;
    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;
    // -1 when the node clauses would exceed max_clauses_per_constraint.
    int64_t encodingValue(const SimplePBConstraint& c) override;

    // With really_encode false the construction stops once more than max_clauses node clauses were
    // added and sets the to-big flag (the clauses so far stay in db, for the caller to discard).
    void bddEncode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux, bool really_encode,
                   int64_t max_clauses);
    bool wasToBig() const { return to_big; }

    int32_t buildBDD(int depth, int64_t sum, int64_t rest, ClauseDatabase& db, AuxVarManager& aux);
    void recusiveEncoding(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux);
    void iterativeEncoding(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux,
                           bool really_encode, int64_t max_clauses);

private:
    // Terminal value of a node (true_lit, -true_lit) or 0 for an inner node.
    int32_t terminal(int64_t sum, int64_t rest) const;
    // Steps after both children are known: merge, reuse or create the node and its clauses.
    int32_t make_node(int level, int64_t sum, int32_t high, int32_t low, ClauseDatabase& db, AuxVarManager& aux);
    void add_root(const SimplePBConstraint& c, int32_t root, ClauseDatabase& db);

    // Hashes of the memo and unique-table keys (both tables are only searched and filled).
    struct memo_hash {
        size_t operator()(const std::pair<int32_t, int64_t>& k) const {
            uint64_t h = (static_cast<uint64_t>(static_cast<uint32_t>(k.first)) << 32) ^ static_cast<uint64_t>(k.second);
            h *= 0x9e3779b97f4a7c15ull;
            return static_cast<size_t>(h ^ (h >> 32));
        }
    };
    struct node_hash {
        size_t operator()(const std::tuple<int32_t, int32_t, int32_t>& k) const {
            uint64_t h = static_cast<uint32_t>(std::get<0>(k));
            h = (h * 0x100000001b3ull) ^ static_cast<uint32_t>(std::get<1>(k));
            h = (h * 0x100000001b3ull) ^ static_cast<uint32_t>(std::get<2>(k));
            h *= 0x9e3779b97f4a7c15ull;
            return static_cast<size_t>(h ^ (h >> 32));
        }
    };
    std::unordered_map<std::pair<int32_t, int64_t>, int32_t, memo_hash> node_memo;
    std::unordered_map<std::tuple<int32_t, int32_t, int32_t>, int32_t, node_hash> unique_table;
    int64_t K = 0;
    int64_t R = 0;
    bool two_sided = false;
    int32_t true_lit = 0;
    std::vector<PBL::WeightedLit> levels;
    std::vector<build_data> stack;
    bool to_big = false;
    int64_t budget_ = 0;
    std::vector<int32_t> clause_;
};
