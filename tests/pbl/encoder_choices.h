/*
 * Supplies a table of named setters, each of which changes a PBConfigClass in place to force one
 * encoder or option. A caller applies a row to a new default config, since a setter touches only
 * its own fields and leaves earlier changes standing.
 */
#pragma once
// Configurations that force each encoder choice of the dispatcher, shared by the encoder tests.

#include <functional>
#include <vector>

#include "pbl/pb_config.h"

namespace pb_oracle {

struct config_row {
    const char* name;
    std::function<void(PBConfigClass&)> set;
};

// A row steers one class of constraint: a "pb" row leaves the at-most-k and at-most-one settings
// at their defaults. "best" changes nothing and so covers the default choice.
inline std::vector<config_row> forced_configurations() {
    // The inner lambda copies e, because it is stored in the table and outlives the call that made
    // it.
    auto pb = [](PB2CNF_PB_Encoder e) { return [e](PBConfigClass& c) { c.pb_encoder = e; }; };
    auto amk = [](PB2CNF_AMK_Encoder e) { return [e](PBConfigClass& c) { c.amk_encoder = e; }; };
    auto amo = [](PB2CNF_AMO_Encoder e) { return [e](PBConfigClass& c) { c.amo_encoder = e; }; };
    return {
        {"best", [](PBConfigClass&) {}},
        {"pb bdd", pb(PB2CNF_PB_Encoder::BDD)},
        {"pb swc", pb(PB2CNF_PB_Encoder::SWC)},
        {"pb sorting networks", pb(PB2CNF_PB_Encoder::SORTINGNETWORKS)},
        {"pb adder", pb(PB2CNF_PB_Encoder::ADDER)},
        {"pb binary merge", pb(PB2CNF_PB_Encoder::BINARY_MERGE)},
        {"pb binary merge gac",
         [](PBConfigClass& c) {
             // The option rows set the encoder too, so that the option is tried with the encoder
             // it belongs to.
             c.pb_encoder = PB2CNF_PB_Encoder::BINARY_MERGE;
             c.use_gac_binary_merge = true;
         }},
        {"pb binary merge gac all bits",
         [](PBConfigClass& c) {
             c.pb_encoder = PB2CNF_PB_Encoder::BINARY_MERGE;
             c.use_gac_binary_merge = true;
             // The one difference from the row before.
             c.binary_merge_no_support_for_single_bits = false;
         }},
        {"pb binary merge totalizer",
         [](PBConfigClass& c) {
             c.pb_encoder = PB2CNF_PB_Encoder::BINARY_MERGE;
             c.use_watch_dog_encoding_in_binary_merger = true;
         }},
        {"pb sorting networks cached gates",
         [](PBConfigClass& c) {
             c.pb_encoder = PB2CNF_PB_Encoder::SORTINGNETWORKS;
             c.use_formula_cache = true;
         }},
        {"amk bdd", amk(PB2CNF_AMK_Encoder::BDD)},
        {"amk card", amk(PB2CNF_AMK_Encoder::CARD)},
        {"amo nested", amo(PB2CNF_AMO_Encoder::NESTED)},
        {"amo bdd", amo(PB2CNF_AMO_Encoder::BDD)},
        {"amo bimander", amo(PB2CNF_AMO_Encoder::BIMANDER)},
        {"amo commander", amo(PB2CNF_AMO_Encoder::COMMANDER)},
        {"amo k-product", amo(PB2CNF_AMO_Encoder::KPRODUCT)},
        {"amo binary", amo(PB2CNF_AMO_Encoder::BINARY)},
        {"amo pairwise", amo(PB2CNF_AMO_Encoder::PAIRWISE)},
        {"small budget",
         [](PBConfigClass& c) { c.max_clauses_per_constraint = 40; }},
    };
}

}  // namespace pb_oracle
