#pragma once
// Definition extraction helpers: the receiver of core clause ids (filling the two `gates` sides
// from the watch lists as they stood when the extraction started) and the receiver of core clauses
// that writes the lemmas towards a one-sided definition's unit to the proof and the checker.
#include <cstddef>
#include <cstdint>

#include "engines/rure/subsolver.h"
#include "engines/rure/types.h"

namespace rure {

class rure_solver;

class definition_extractor {
public:
    void traverse_definition_core(uint32_t id);

    uint32_t lit = INVALID_LIT;
    rure_solver* solver = nullptr;
    watch_block blocks[2];
};

class lemma_extractor : public i_lemma_extractor {
public:
    void traverse(bool learned, size_t size, const unsigned* lits) override;

    rure_solver* solver = nullptr;
    uint32_t unit = INVALID_LIT;
};

} // namespace rure
