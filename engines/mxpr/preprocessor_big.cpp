// Binary implication graph equivalences (letters e and h): the binary clauses over non-label
// variables as implications; every strongly connected component is replaced by its smallest
// literal, recorded as equalities in the trace, and a component holding both polarities of a
// variable states the contradiction with two complementary units. With h, once per preprocessor,
// randomized traversal labels of the first component without equivalences prove implications
// that fix failed literals, drop implied literals from clauses and drop clauses a binary clause covers.
#include <algorithm>
#include <deque>
#include <random>

#include "core/static_string.h"
#include "engines/mxpr/mxpr_log.h"
#include "engines/mxpr/preprocessor.h"

namespace mxpr {

namespace {

bool is_label(const ProblemInstance& pi, int l) {
    return pi.labelMask[static_cast<size_t>(l >> 1)] != 0;
}

// The other literal of the live hard two-literal clause c, or -1.
int binary_partner(const ProblemInstance& pi, int c, int l) {
    // Literal l must occur in c. A clause (l or d) means that the complement of l implies d, and
    // the callers read their edges from that. Soft clauses, longer clauses and label partners give
    // no edge.
    const ClauseMP& cl = pi.clauses[static_cast<size_t>(c)];
    if (cl.lit.size() != 2 || !cl.isHard()) return -1;
    const int d = cl.lit[0] == l ? cl.lit[1] : cl.lit[0];
    return d == l || is_label(pi, d) ? -1 : d;
}

} // namespace

// Collects the literals connected to l when the direction of implications is ignored. A clause (x
// or d) gives the predecessor d ^ 1, a clause (x ^ 1 or f) the successor f. A literal may be
// queued several times; the stamp lets it through once per round and also tells doBIG which
// literals are already handled.
void Preprocessor::BIGdfs1(int l, zt::zt_vector<int>& comp) {
    std::deque<int> queue{l};
    while (!queue.empty()) {
        const int x = queue.front();
        queue.pop_front();
        if (bigStamp[static_cast<size_t>(x)] == bigRound) continue;
        bigStamp[static_cast<size_t>(x)] = bigRound;
        comp.push_back(x);
        for (const int c : pi.litClauses[static_cast<size_t>(x)]) {
            const int d = binary_partner(pi, c, x);
            if (d >= 0) queue.push_back(d ^ 1);
        }
        for (const int c : pi.litClauses[static_cast<size_t>(x ^ 1)]) {
            const int f = binary_partner(pi, c, x ^ 1);
            if (f >= 0) queue.push_back(f);
        }
    }
}

// First half of a two-pass search for strongly connected components: appends nodes to order as
// they finish, so a node comes after the ones first reached through it. Marks go from 0 to 1. The
// stack is explicit, so long implication chains do not exhaust the call stack.
void Preprocessor::BIGdfs2(zt::zt_vector<zt::zt_vector<int>>& G, int n, zt::zt_vector<int>& order) {
    if (bigMark[static_cast<size_t>(n)] != 0) return;
    zt::zt_vector<std::pair<int, size_t>> stack{{n, 0}};
    bigMark[static_cast<size_t>(n)] = 1;
    while (!stack.empty()) {
        auto& [u, i] = stack.back();
        if (i < G[static_cast<size_t>(u)].size()) {
            // The index advances before the push, because emplace_back may move the stack and
            // leave u and i dangling.
            const int w = G[static_cast<size_t>(u)][i++];
            if (bigMark[static_cast<size_t>(w)] == 0) {
                bigMark[static_cast<size_t>(w)] = 1;
                stack.emplace_back(w, 0);
            }
            continue;
        }
        order.push_back(u);
        stack.pop_back();
    }
}

// Second half: gathers what reaches n over the reversed edges and marks it 2. Called in reverse
// finishing order, it stops at nodes already marked 2, so what it gathers is exactly one strongly
// connected component.
void Preprocessor::BIGdfs3(zt::zt_vector<zt::zt_vector<int>>& GT, int n, zt::zt_vector<int>& scc) {
    zt::zt_vector<int> stack{n};
    bigMark[static_cast<size_t>(n)] = 2;
    scc.push_back(n);
    while (!stack.empty()) {
        const int u = stack.back();
        stack.pop_back();
        for (const int w : GT[static_cast<size_t>(u)])
            if (bigMark[static_cast<size_t>(w)] != 2) {
                bigMark[static_cast<size_t>(w)] = 2;
                scc.push_back(w);
                stack.push_back(w);
            }
    }
}

void Preprocessor::genIndex(zt::zt_vector<zt::zt_vector<int>>& G, zt::zt_vector<zt::zt_vector<int>>& GT, int n,
                            int xv, int yv, int& counter, zt::zt_vector<int>& pre, zt::zt_vector<int>& post,
                            zt::zt_vector<int>& X, zt::zt_vector<int>& Y, int type) {
    // An explicit stack with the visiting order and numbering of the recursive traversal.
    struct frame {
        // xv and yv are the values given to X and Y for this node; children inherit one of them
        // and replace the other.
        int node, xv, yv;
        zt::zt_vector<std::pair<int, bool>> children; // (node, forward)
        size_t next = 0;
    };
    std::random_device device;
    zt::zt_vector<frame> stack;
    const auto enter = [&](int m, int x, int y) {
        // Mark 4 means visited in the current try, so a start node already reached by an earlier
        // tree is left alone.
        if (bigMark[static_cast<size_t>(m)] == 4) return;
        bigMark[static_cast<size_t>(m)] = 4;
        X[static_cast<size_t>(m)] = x;
        Y[static_cast<size_t>(m)] = y;
        pre[static_cast<size_t>(m)] = counter++;
        frame f{m, x, y, {}, 0};
        const auto& succ = G[static_cast<size_t>(m)];
        const auto& pred = GT[static_cast<size_t>(m)];
        const auto append = [&f](const zt::zt_vector<int>& nodes, bool forward) {
            for (const int h : nodes) f.children.emplace_back(h, forward);
        };
        // Type 1 visits predecessors before successors, types 0 and 2 start from the opposite
        // order. Types 0 and 1 then shuffle within the two halves, while type 2 mixes them.
        // Different orders give different trees, and each tree can prove other paths.
        if (type == 1) {
            append(pred, false);
            append(succ, true);
        } else {
            append(succ, true);
            append(pred, false);
        }
        std::mt19937 gen(device());
        if (type == 0 || type == 1) {
            const size_t split = type == 1 ? pred.size() : succ.size();
            std::shuffle(f.children.begin(), f.children.begin() + static_cast<std::ptrdiff_t>(split), gen);
            std::shuffle(f.children.begin() + static_cast<std::ptrdiff_t>(split), f.children.end(), gen);
        } else if (type == 2) {
            std::shuffle(f.children.begin(), f.children.end(), gen);
        }
        stack.push_back(std::move(f));
    };
    enter(n, xv, yv);
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.next == f.children.size()) {
            post[static_cast<size_t>(f.node)] = counter++;
            stack.pop_back();
            continue;
        }
        const auto [h, forward] = f.children[f.next++];
        // Copied before enter is called, since pushing a frame may move the stack and invalidate
        // f.
        const int x = f.xv, y = f.yv;
        // A forward step starts a new X at h and keeps Y; a backward step keeps X and starts a new
        // Y at h. Hence a node reaches its X through backward steps alone, and its Y reaches the
        // node through forward steps alone.
        if (forward) enter(h, h, y);
        else enter(h, x, h);
    }
}

// True proves that u implies v; false proves nothing. The intervals show that X[u] and Y[v] are
// common ancestors of both nodes, so u reaches their lowest common ancestor, which reaches v. For
// a -> b -> c started at b in type 0 from counter 1, the intervals are b [1, 6], c [2, 3] and a
// [4, 5]. X[a] and Y[c] are both b, so a to c holds, while c to a fails because a lies outside c's
// interval.
bool Preprocessor::BIGisPath(int u, int v, zt::zt_vector<int>& pre, zt::zt_vector<int>& post, zt::zt_vector<int>& X,
                             zt::zt_vector<int>& Y) {
    const size_t x = static_cast<size_t>(X[static_cast<size_t>(u)]);
    const size_t y = static_cast<size_t>(Y[static_cast<size_t>(v)]);
    const size_t su = static_cast<size_t>(u), sv = static_cast<size_t>(v);
    return pre[sv] >= pre[x] && post[x] >= post[sv] && pre[su] >= pre[y] && post[y] >= post[su];
}

// Returns the number of variables replaced, plus what the extra step yields. The graph uses
// positions in comp instead of literals: bigLocal maps a literal to its position, and bigMark is
// indexed by position.
int Preprocessor::tryBIG(int l, bool extra) {
    zt::zt_vector<int> comp;
    BIGdfs1(l, comp);
    const int k = static_cast<int>(comp.size());
    for (int i = 0; i < k; ++i) {
        bigLocal[static_cast<size_t>(comp[static_cast<size_t>(i)])] = i;
        bigMark[static_cast<size_t>(i)] = 0;
    }
    zt::zt_vector<zt::zt_vector<int>> G(static_cast<size_t>(k)), GT(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) {
        const int u = comp[static_cast<size_t>(i)];
        // A clause (u ^ 1 or v) is the edge u -> v. GT gets the reversed edges from the clauses
        // that hold u itself. Both ends are in comp, because BIGdfs1 follows the same clauses in
        // both directions.
        for (const int c : pi.litClauses[static_cast<size_t>(u ^ 1)]) {
            const int v = binary_partner(pi, c, u ^ 1);
            if (v >= 0) G[static_cast<size_t>(i)].push_back(bigLocal[static_cast<size_t>(v)]);
        }
        for (const int c : pi.litClauses[static_cast<size_t>(u)]) {
            const int w = binary_partner(pi, c, u);
            if (w >= 0) GT[static_cast<size_t>(i)].push_back(bigLocal[static_cast<size_t>(w ^ 1)]);
        }
    }
    zt::zt_vector<int> order;
    for (int i = 0; i < k; ++i) BIGdfs2(G, i, order);
    zt::zt_vector<zt::zt_vector<int>> sccs;
    zt::zt_vector<int> scc;
    // The second pass must run from the last finished node to the first; another order could merge
    // separate components. Single nodes state no equivalence and are dropped.
    for (size_t i = order.size(); i-- > 0;) {
        const int n = order[i];
        if (bigMark[static_cast<size_t>(n)] == 2) continue;
        scc.clear();
        BIGdfs3(GT, n, scc);
        if (scc.size() < 2) continue;
        zt::zt_vector<int> lits;
        for (const int m : scc) lits.push_back(comp[static_cast<size_t>(m)]);
        sccs.push_back(std::move(lits));
    }
    int result = 0;
    zt::zt_vector<int> substituted;
    for (zt::zt_vector<int>& S : sccs) {
        // Implications come in mirrored pairs, so a component of equal literals has a twin made of
        // their complements. After one of them is substituted, the other has nothing left to do,
        // and its first variable is enough to recognise it.
        if (std::find(substituted.begin(), substituted.end(), S[0] >> 1) != substituted.end()) continue;
        std::sort(S.begin(), S.end());
        bool contradiction = false;
        // In sorted order a literal and its complement are neighbours, such as 4 and 5.
        for (size_t i = 0; i + 1 < S.size(); ++i) contradiction = contradiction || (S[i] ^ 1) == S[i + 1];
        if (contradiction) {
            for (const int y : S)
                for (const int z : {y, y ^ 1}) {
                    const zt::zt_vector<int> occ = pi.litClauses[static_cast<size_t>(z)];
                    for (const int c : occ) {
                        pi.removeClause(c);
                        rLog.removeClause(1);
                    }
                }
            pi.addClause({S[0]}, {});
            pi.addClause({S[0] ^ 1}, {});
            rLog.removeVariable(static_cast<int>(S.size()) - 1);
            continue;
        }
        for (const int x : S) substituted.push_back(x >> 1);
        const int rep = S[0];
        for (size_t i = 1; i < S.size(); ++i) {
            const int x = S[i];
            // Both lists are copied before x and its complement are taken out, because the clauses
            // have to be found again for the substitution.
            const zt::zt_vector<int> L1 = pi.litClauses[static_cast<size_t>(x)];
            const zt::zt_vector<int> L2 = pi.litClauses[static_cast<size_t>(x ^ 1)];
            for (const int c : L1) pi.removeLiteralFromClause(x, c, true);
            for (const int c : L2) pi.removeLiteralFromClause(x ^ 1, c, true);
            // The clauses that held x take rep, those that held the complement take its complement.
            const auto substitute = [this](const zt::zt_vector<int>& L, int r) {
                for (const int c : L) {
                    const zt::zt_vector<int>& lits = pi.clauses[static_cast<size_t>(c)].lit;
                    // If the clause holds the complement of the replacement, it would become a
                    // tautology and is removed instead. With rep 4 and x 9, clause {5, 9} first
                    // loses 9; then 5 is the complement of 4, so the clause goes. If the
                    // replacement is already there, dropping x was enough.
                    if (std::binary_search(lits.begin(), lits.end(), r ^ 1)) {
                        pi.removeClause(c);
                        rLog.removeClause(1);
                    } else if (!std::binary_search(lits.begin(), lits.end(), r)) {
                        pi.addLiteralToClause(r, c, true);
                    }
                }
            };
            substitute(L1, rep);
            substitute(L2, rep ^ 1);
            trace.setEqual(rep, x);
        }
        rLog.removeVariable(static_cast<int>(S.size()) - 1);
        result += static_cast<int>(S.size()) - 1;
    }
    // The extra step needs a component without equivalences. Its graph then has no cycles and
    // still matches the clauses. With a cycle, two literals of a clause could imply each other and
    // both be dropped.
    if (sccs.empty() && k > 1 && extra && !bigHPhaseDone) {
        bigHPhaseDone = true;
        // The extra work is logged under its own technique; BIG is started again because the
        // caller will stop it.
        rLog.stopTechnique(Log::BIG);
        rLog.startTechnique(Log::BIG_EXTRA);
        result += bigExtraStep(comp, G, GT);
        rLog.stopTechnique(Log::BIG_EXTRA);
        rLog.startTechnique(Log::BIG);
    }
    return result;
}

int Preprocessor::bigExtraStep(const zt::zt_vector<int>& comp, zt::zt_vector<zt::zt_vector<int>>& G,
                               zt::zt_vector<zt::zt_vector<int>>& GT) {
    const int k = static_cast<int>(comp.size());
    const auto node = [this](int lit) { return bigLocal[static_cast<size_t>(lit)]; };
    // Literals of the component: the stamp of this pass alone does not say it, since other
    // components of the pass carry it too.
    zt::zt_vector<int> sorted = comp;
    std::sort(sorted.begin(), sorted.end());
    const auto inComp = [&sorted](int lit) { return std::binary_search(sorted.begin(), sorted.end(), lit); };
    // For each variable present in both polarities, the position of the negative literal followed
    // by that of the positive one.
    zt::zt_vector<std::pair<int, int>> pairs;
    for (const int lit : sorted)
        if ((lit & 1) == 0 && inComp(lit + 1)) pairs.emplace_back(node(lit + 1), node(lit));
    int counter = 1;
    zt::zt_vector<int> perm(static_cast<size_t>(k)), pre(static_cast<size_t>(k)), post(static_cast<size_t>(k)),
        X(static_cast<size_t>(k)), Y(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) perm[static_cast<size_t>(i)] = i;
    std::random_device device;
    std::mt19937 gen(device());
    zt::zt_vector<int> units, clauseRemovals;
    zt::zt_vector<std::pair<int, int>> literalRemovals;
    // Proofs from all tries are collected first and applied afterwards, so the graph, the clauses
    // and the clause ids stay fixed while the index is queried. Each try clears the marks, and the
    // type cycles through 0, 1 and 2.
    for (int r = 0; r < opt.BIG_tries; ++r) {
        std::shuffle(perm.begin(), perm.end(), gen);
        for (int i = 0; i < k; ++i) bigMark[static_cast<size_t>(i)] = 0;
        for (const int n : perm) genIndex(G, GT, n, n, n, counter, pre, post, X, Y, r % 3);
        for (const auto& [a, b] : pairs) {
            const int x = comp[static_cast<size_t>(b)];
            // A path from the complement to x forces x, and the reverse path forces the
            // complement. For literals 6 and 7, a path from 7 to 6 yields the unit 6.
            if (BIGisPath(a, b, pre, post, X, Y)) units.push_back(x);
            else if (BIGisPath(b, a, pre, post, X, Y)) units.push_back(x ^ 1);
        }
        for (const int u : comp)
            for (const int c : pi.litClauses[static_cast<size_t>(u)])
                for (const int w : pi.clauses[static_cast<size_t>(c)].lit) {
                    if (w == u || !inComp(w)) continue;
                    // If u implies another literal w of the clause, u adds nothing: whenever u
                    // holds, w satisfies the clause.
                    if (BIGisPath(node(u), node(w), pre, post, X, Y)) literalRemovals.emplace_back(u, c);
                }
        for (const int u : comp)
            for (const int c : pi.litClauses[static_cast<size_t>(u)]) {
                // Two-literal clauses are skipped, since such a clause is itself an edge and would
                // count as its own cover.
                if (pi.clauses[static_cast<size_t>(c)].lit.size() < 3) continue;
                for (const int w : pi.clauses[static_cast<size_t>(c)].lit) {
                    if (w == u || !inComp(w ^ 1)) continue;
                    // A path from the complement of w to u amounts to the clause (w or u), which
                    // covers this longer clause.
                    if (BIGisPath(node(w ^ 1), node(u), pre, post, X, Y)) clauseRemovals.push_back(c);
                }
            }
    }
    int result = 0;
    // Several tries, or several literals w, can prove the same removal; without deduplication it
    // would be applied and counted more than once.
    std::sort(literalRemovals.begin(), literalRemovals.end());
    literalRemovals.erase(std::unique(literalRemovals.begin(), literalRemovals.end()), literalRemovals.end());
    for (const auto& [u, c] : literalRemovals) {
        pi.removeLiteralFromClause(u, c, true);
        rLog.removeLiteral(1);
        ++result;
    }
    std::sort(clauseRemovals.begin(), clauseRemovals.end());
    clauseRemovals.erase(std::unique(clauseRemovals.begin(), clauseRemovals.end()), clauseRemovals.end());
    // Dropped clauses go to the log but not into result, which counts removed literals and fixed
    // variables.
    for (const int c : clauseRemovals) {
        pi.removeClause(c);
        rLog.removeClause(1);
    }
    std::sort(units.begin(), units.end());
    units.erase(std::unique(units.begin(), units.end()), units.end());
    // Units come last because setVariable takes clauses away, and the removal lists above still
    // refer to clauses by id. An even literal sets its variable to true, an odd one to false.
    for (const int x : units) {
        const int removed = setVariable(x >> 1, (x & 1) == 0);
        ++result;
        rLog.removeVariable(1);
        rLog.removeClause(removed);
    }
    return result;
}

int Preprocessor::doBIG(bool extra) {
    rLog.startTechnique(Log::BIG);
    if (!rLog.requestTime(Log::BIG)) {
        rLog.stopTechnique(Log::BIG);
        return 0;
    }
    // A new round number makes all older stamps stale at once, so bigStamp needs no clearing;
    // resize just adds entries for new variables.
    ++bigRound;
    const size_t n = 2 * static_cast<size_t>(pi.vars);
    bigStamp.resize(n, 0);
    bigMark.resize(n, 0);
    bigLocal.resize(n, 0);
    int sum = 0;
    for (const int l : pi.touched.getBinaryLiterals(itr::BIG)) {
        if (!rLog.requestTime(Log::BIG)) break;
        // A stamped literal belongs to a component already processed in this round.
        if (bigStamp[static_cast<size_t>(l)] != bigRound && !is_label(pi, l)) sum += tryBIG(l, extra);
    }
    rLog.stopTechnique(Log::BIG);
    return sum;
}

// Runs over all non-label literals instead of the touched ones and fails as soon as tryBIG reports
// a change; that change has then already been made.
bool Preprocessor::doBIG2(bool extra) {
    ++bigRound;
    rLog.startTechnique(Log::BIG);
    const size_t n = 2 * static_cast<size_t>(pi.vars);
    bigStamp.resize(n, 0);
    bigMark.resize(n, 0);
    bigLocal.resize(n, 0);
    for (int i = 0; i < 2 * pi.vars; ++i) {
        if (bigStamp[static_cast<size_t>(i)] == bigRound || is_label(pi, i)) continue;
        if (tryBIG(i, extra) == 0) continue;
        log_line(log_error, "doBIG2", __LINE__, [i] { return zt::ssb("fail BIG = %d", i).c_str(); });
        return false;
    }
    rLog.stopTechnique(Log::BIG);
    return true;
}

} // namespace mxpr
