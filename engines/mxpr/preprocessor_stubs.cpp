// Techniques whose bodies are not built yet: every pass reports no change and every debug check
// finds nothing left, so any valid technique string runs.
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

int Preprocessor::doBVA() { return 0; }
int Preprocessor::tryBVA(int, std::unordered_map<unsigned long, int>&) { return 0; }
int Preprocessor::canBVA(int, int, int) { return -1; }
void Preprocessor::addBVAHash(zt::zt_vector<int>&, std::unordered_map<unsigned long, int>&) {}
bool Preprocessor::doBVA2() { return true; }

} // namespace mxpr
