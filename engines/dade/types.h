#pragma once
// Literal, truth-value and clause-reference codes of the DADE solver.
// Lit: 2*var + sign (sign 1 = negated), variables from 0; lit_undef (-2) means no literal.
// lbool: one byte, 0 true, 1 false, 2 undefined; the value of a literal is assignment[var] ^ sign.
#include <cstdint>

namespace dade {

using Lit = int32_t;
using lbool = uint8_t;
using CRef = uint32_t;

constexpr Lit lit_undef = -2;
constexpr int var_undef = -1;
constexpr lbool l_True = 0;
constexpr lbool l_False = 1;
constexpr lbool l_Undef = 2;
constexpr CRef cref_undef = 0xFFFFFFFFu;

inline constexpr Lit mkLit(int var, bool negated = false) { return (var << 1) | (negated ? 1 : 0); }
inline constexpr int var(Lit p) { return p >> 1; }
inline constexpr int sign(Lit p) { return p & 1; }
inline constexpr Lit neg(Lit p) { return p ^ 1; }
// A value byte with bit 1 set (2 or 3) is undefined.
inline constexpr bool is_undef(lbool v) { return (v & 2) != 0; }

} // namespace dade
