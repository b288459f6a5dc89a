// Shared pieces of the stepwise form rewrites and normal forms (library-internal).
#pragma once

#include "bxpr/walk.h"

namespace bxpr::walk {

// One rewrite: the stepwise version for native operators and the node's own operation for others.
struct form_walk {
    step<expr_t> (*native)(expr_t);
    expr_t (*own)(const BaseExpr&);
};

// x rewritten (an empty result of a node's own operation throws std::invalid_argument).
step<expr_t> rewrite(const expr_t& x, form_walk w);
// The native operator e with every argument rewritten: e itself when no argument changed, else a
// new node of its class (from_args, not simplified).
step<expr_t> rewrite_args(expr_t e, form_walk w);
// Rewrites the inputs in order, then answers fn(results, e, tag). The per-kind rules of the walks
// are plain functions of this shape, so no coroutine holds more than this loop.
using combiner = expr_t (*)(const expr_vec& results, const expr_t& e, int tag);
step<expr_t> combine(expr_vec inputs, form_walk w, combiner fn, expr_t e, int tag = 0);

}  // namespace bxpr::walk
