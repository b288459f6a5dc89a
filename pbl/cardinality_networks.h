#pragma once
// Cardinality networks: turn input literals into unary (sorted) outputs limited to the first k.
// Output i is forced true by i + 1 true inputs (INPUT_TO_OUTPUT) and/or can only be true with that
// many true inputs (OUTPUT_TO_INPUT). Each call picks the cheapest of the direct, counter and
// recursive odd-even constructions; the costs of the recursive ones are counted from their shapes
// (the clauses building them would add, without building them) and cached for the life of the
// process. The caches are guarded by one lock, so networks may be built on several threads (their
// construction is serialised).

#include <cstdint>
#include <vector>

class ClauseDatabase;
class AuxVarManager;

namespace PBL::Sorting {

enum class Impl_Dir : int32_t { INPUT_TO_OUTPUT = 0, OUTPUT_TO_INPUT = 1, BOTH = 2 };

void sort(int k, const std::vector<int32_t>& input, ClauseDatabase& db, AuxVarManager& aux,
          std::vector<int32_t>& output, Impl_Dir dir);
void merge(int k, const std::vector<int32_t>& a, const std::vector<int32_t>& b, ClauseDatabase& db, AuxVarManager& aux,
           std::vector<int32_t>& output, Impl_Dir dir);
void comparator(int32_t x1, int32_t x2, int32_t y1, int32_t y2, ClauseDatabase& db, Impl_Dir dir);

void direct_sorter(int m, const std::vector<int32_t>& input, ClauseDatabase& db, AuxVarManager& aux,
                   std::vector<int32_t>& output, Impl_Dir dir);
void counter_sorter(int k, const std::vector<int32_t>& input, ClauseDatabase& db, AuxVarManager& aux,
                    std::vector<int32_t>& output, Impl_Dir dir);
void recursive_sorter(int m, const std::vector<int32_t>& input, ClauseDatabase& db, AuxVarManager& aux,
                      std::vector<int32_t>& output, Impl_Dir dir);
void recursive_sorter(int m, int l, const std::vector<int32_t>& input, ClauseDatabase& db, AuxVarManager& aux,
                      std::vector<int32_t>& output, Impl_Dir dir);
void direct_merger(int m, const std::vector<int32_t>& a, const std::vector<int32_t>& b, ClauseDatabase& db,
                   AuxVarManager& aux, std::vector<int32_t>& output, Impl_Dir dir);
void recursive_merger(int c, const std::vector<int32_t>& a, int a_size, const std::vector<int32_t>& b, int b_size,
                      ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t>& output, Impl_Dir dir);

int64_t value_function(int64_t clauses, int variables);
int64_t direct_sorter_value(int m, int n, Impl_Dir dir);
int64_t counter_sorter_value(int m, int n, Impl_Dir dir);
int64_t recursive_sorter_value(int m, int n, Impl_Dir dir);
int64_t recursive_sorter_value(int m, int n, int l, Impl_Dir dir);
int64_t direct_merger_value(int m, int a, int b, Impl_Dir dir);
int64_t recursive_merger_value(int k, int a, int b, Impl_Dir dir);

}  // namespace PBL::Sorting
