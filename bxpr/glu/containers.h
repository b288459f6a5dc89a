/*
 * Provides the solver's storage primitives, layered on one another: vec and occ_list get memory
 * from xrealloc, while OccLists, Heap and BoundedQueue keep their elements in vec. Elements move
 * bytewise, so growth can invalidate pointers and references into a container. OccLists expects
 * init for a key before that key is used, then smudge when watchers go stale and cleanAll to drop
 * them. Heap keeps the order and each variable's position in step, so a changed key is repaired
 * without a search. BoundedQueue needs initSize before the first push.
 */
#pragma once
// Flat containers of the embedded CDCL core: a realloc-grown array, lazily cleaned occurrence lists,
// an activity heap, a bounded queue with a running sum and an in-place sort. Single-threaded; no
// bounds checks (indices are the caller's preconditions). Growth failures throw std::bad_alloc.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace glu {

// Reallocates `ptr` to `n` elements of T; throws std::bad_alloc on failure or size overflow.
template <class T> T* xrealloc(T* ptr, uint64_t n) {
    // Checked before the multiplication below, which could otherwise wrap to a small byte count
    // and yield a block shorter than the caller expects.
    if (n > std::numeric_limits<size_t>::max() / sizeof(T)) throw std::bad_alloc();
    // realloc with a zero size is implementation-defined, so the empty case frees explicitly and
    // yields null.
    if (n == 0) {
        std::free(ptr);
        return nullptr;
    }
    void* p = std::realloc(ptr, static_cast<size_t>(n) * sizeof(T));
    // On failure realloc leaves the old block allocated; callers assign the result only after a
    // normal return, so they still own their old pointer.
    if (p == nullptr) throw std::bad_alloc();
    return static_cast<T*>(p);
}

// Growable array of plain values; memory comes from the C allocator and grows by about 1.5x.
template <class T> class vec {
    static_assert(std::is_trivially_copyable_v<T>, "glu::vec moves its elements bytewise");

public:
    vec() = default;
    vec(const vec& o) { o.copyTo(*this); }
    vec& operator=(const vec& o) {
        if (this != &o) o.copyTo(*this);
        return *this;
    }
    // Leaves the source empty so that its destructor frees nothing. There is no move assignment:
    // assigning from a temporary goes through copyTo.
    vec(vec&& o) noexcept : data_(o.data_), size_(o.size_), cap_(o.cap_) { o.data_ = nullptr, o.size_ = o.cap_ = 0; }
    ~vec() { std::free(data_); }

    uint64_t size() const { return size_; }
    uint64_t capacity() const { return cap_; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](uint64_t i) { return data_[i]; }
    const T& operator[](uint64_t i) const { return data_[i]; }
    T& last() { return data_[size_ - 1]; }
    const T& last() const { return data_[size_ - 1]; }

    // Adds the larger of the shortfall and about half the capacity, both made even. Pushing one
    // element at a time gives capacities 0, 2, 4, 8, 14, 22. cap_ changes only after xrealloc
    // returns, so a throw leaves the array as it was.
    void reserve(uint64_t min) {
        if (cap_ >= min) return;
        const uint64_t a = (min - cap_ + 1) & ~uint64_t(1);
        const uint64_t b = (cap_ / 2 + 2) & ~uint64_t(1);
        const uint64_t add = a > b ? a : b;
        if (add > std::numeric_limits<uint64_t>::max() - cap_) throw std::bad_alloc();
        data_ = xrealloc(data_, cap_ + add);
        cap_ += add;
    }
    void push(const T& v) {
        if (size_ == cap_) {
            const T copy = v; // v may live inside this array
            reserve(size_ + 1);
            data_[size_++] = copy;
            return;
        }
        data_[size_++] = v;
    }
    // Does nothing when the array is already long enough. fill must not refer to an element of
    // this array, because reserve may move the storage before fill is read.
    void growTo(uint64_t n, const T& fill = T()) {
        if (size_ >= n) return;
        reserve(n);
        for (uint64_t i = size_; i < n; ++i) data_[i] = fill;
        size_ = n;
    }
    // Requires k <= size(), since the unsigned size would wrap. Capacity is kept, as in the other
    // shortening methods.
    void shrink(uint64_t k) { size_ -= k; }
    void shrinkTo(uint64_t n) { size_ = n; }
    void pop() { --size_; }
    void clear() { size_ = 0; }
    // Reuses the destination's block when it is large enough. Copying onto itself would empty the
    // array, because dst is cleared first; operator= guards against that.
    void copyTo(vec& dst) const {
        dst.clear();
        dst.reserve(size_);
        if (size_ != 0) std::memcpy(static_cast<void*>(dst.data_), data_, size_ * sizeof(T));
        dst.size_ = size_;
    }

private:
    T* data_ = nullptr;
    uint64_t size_ = 0;
    uint64_t cap_ = 0;
};

struct LessThan_default {
    template <class T> bool operator()(const T& a, const T& b) const { return a < b; }
};

// Selection sort up to 15 elements, else quicksort around the middle element (not stable).
template <class T, class LessThan> void sort(T* a, uint64_t n, LessThan lt) {
    // Writing the loop bound as i + 1 < n keeps n == 0 from wrapping, as n - 1 would.
    if (n <= 15) {
        for (uint64_t i = 0; i + 1 < n; ++i) {
            uint64_t best = i;
            for (uint64_t j = i + 1; j < n; ++j)
                if (lt(a[j], a[best])) best = j;
            std::swap(a[i], a[best]);
        }
        return;
    }
    // Taken by value because the swaps below can move the middle element.
    const T pivot = a[n / 2];
    int64_t i = -1, j = static_cast<int64_t>(n);
    for (;;) {
        // The scans have no bounds check. The pivot stops both on the first pass and swapped
        // elements stop them later, so lt must be strict: returning true for equal elements would
        // run a scan off the array.
        do ++i;
        while (lt(a[i], pivot));
        do --j;
        while (lt(pivot, a[j]));
        if (i >= j) break;
        std::swap(a[i], a[j]);
    }
    // Everything before i is now not greater than the pivot and everything from i on is not less.
    // Both parts are non-empty, so each recursive call gets a shorter range.
    sort(a, static_cast<uint64_t>(i), lt);
    sort(a + i, n - static_cast<uint64_t>(i), lt);
}
template <class T, class LessThan> void sort(vec<T>& v, LessThan lt) { sort(v.data(), v.size(), lt); }
template <class T> void sort(vec<T>& v) { sort(v.data(), v.size(), LessThan_default()); }

// One watcher list: a plain record whose memory the owning OccLists frees.
template <class W> struct occ_list {
    W* data;
    uint64_t size;
    uint64_t cap;
    // w must not be an element of this same list: unlike vec::push, no copy is taken before
    // xrealloc may release the old block.
    void push(const W& w) {
        if (size == cap) {
            const uint64_t grow = ((cap / 2 + 2) & ~uint64_t(1));
            data = xrealloc(data, cap + grow);
            cap += grow;
        }
        data[size++] = w;
    }
    W& operator[](uint64_t i) { return data[i]; }
    const W& operator[](uint64_t i) const { return data[i]; }
    void shrinkTo(uint64_t n) { size = n; }
};

// Per-literal watcher lists with lazy deletion: removal marks a list dirty; cleanAll drops the
// watchers for which the predicate says deleted.
template <class K, class W, class Deleted> class OccLists {
public:
    explicit OccLists(const Deleted& d) : deleted_(d) {}
    // Gives every non-empty list its own buffer, since copying the records alone would make two
    // owners free the same memory. Dirty marks are copied too, so pending cleaning stays pending.
    // The predicate is passed in because it may point at state belonging to the source's owner.
    OccLists(const OccLists& o, const Deleted& d) : dirty_(o.dirty_), dirtyLiterals_(o.dirtyLiterals_), deleted_(d) {
        lists_.growTo(o.lists_.size(), occ_list<W>{nullptr, 0, 0});
        for (uint64_t i = 0; i < o.lists_.size(); ++i) {
            const occ_list<W>& src = o.lists_[i];
            occ_list<W>& dst = lists_[i];
            if (src.size == 0) continue;
            dst.data = xrealloc<W>(nullptr, src.size);
            dst.cap = src.size;
            dst.size = src.size;
            std::memcpy(static_cast<void*>(dst.data), src.data, src.size * sizeof(W));
        }
    }
    OccLists(const OccLists&) = delete;
    OccLists& operator=(const OccLists&) = delete;
    ~OccLists() {
        for (uint64_t i = 0; i < lists_.size(); ++i) std::free(lists_[i].data);
    }

    // Also creates empty lists for every lower index. Calling it again for a known key changes
    // nothing.
    void init(const K& k) {
        const uint64_t idx = static_cast<uint64_t>(k.x);
        lists_.growTo(idx + 1, occ_list<W>{nullptr, 0, 0});
        dirty_.growTo(idx + 1, 0);
    }
    occ_list<W>& operator[](const K& k) { return lists_[static_cast<uint64_t>(k.x)]; }
    const occ_list<W>& operator[](const K& k) const { return lists_[static_cast<uint64_t>(k.x)]; }
    uint64_t size() const { return lists_.size(); }
    occ_list<W>& at_index(uint64_t i) { return lists_[i]; }

    // The flag keeps a key from being queued twice, however many of its watchers go stale.
    void smudge(const K& k) {
        char& d = dirty_[static_cast<uint64_t>(k.x)];
        if (d == 0) {
            d = 1;
            dirtyLiterals_.push(k);
        }
    }
    bool isDirty(const K& k) const { return dirty_[static_cast<uint64_t>(k.x)] != 0; }
    uint64_t dirtyCount() const { return dirtyLiterals_.size(); }

    // Compacts in place and keeps the order of the survivors. The dirty flag is left alone, so a
    // queued key is scanned again by cleanAll.
    void clean(const K& k) {
        occ_list<W>& l = lists_[static_cast<uint64_t>(k.x)];
        uint64_t j = 0;
        for (uint64_t i = 0; i < l.size; ++i)
            if (!deleted_(l.data[i])) l.data[j++] = l.data[i];
        l.size = j;
    }
    // Visits queued keys only; stale watchers in a list that was not smudged stay there. The
    // predicate must still be able to inspect the watched clauses at this point.
    void cleanAll() {
        for (uint64_t i = 0; i < dirtyLiterals_.size(); ++i) {
            const K k = dirtyLiterals_[i];
            if (dirty_[static_cast<uint64_t>(k.x)] != 0) {
                clean(k);
                dirty_[static_cast<uint64_t>(k.x)] = 0;
            }
        }
        dirtyLiterals_.clear();
    }

private:
    vec<occ_list<W>> lists_;
    vec<char> dirty_;
    vec<K> dirtyLiterals_;
    Deleted deleted_;
};

// Binary max-heap of variables by the comparator; indices[v] is v's position or -1.
template <class Comp> class Heap {
public:
    explicit Heap(const Comp& c) : lt_(c) {}
    Heap(const Heap& o, const Comp& c) : lt_(c), heap_(o.heap_), indices_(o.indices_) {}
    Heap(const Heap&) = delete;
    Heap& operator=(const Heap&) = delete;

    uint64_t size() const { return heap_.size(); }
    bool empty() const { return heap_.size() == 0; }
    int operator[](uint64_t i) const { return heap_[i]; }
    bool inHeap(int v) const { return static_cast<uint64_t>(v) < indices_.size() && indices_[v] >= 0; }

    // v must not be in the heap already, or it would occupy two positions with one index entry.
    void insert(int v) {
        indices_.growTo(static_cast<uint64_t>(v) + 1, -1);
        indices_[v] = static_cast<int>(heap_.size());
        heap_.push(v);
        percolateUp(indices_[v]);
    }
    void decrease(int v) { percolateUp(indices_[v]); } // v's key improved: move it towards the top
    // Requires a non-empty heap. The order of the index writes matters for a single element: with
    // heap {7}, indices_[7] becomes 0 and then -1, which is the value that must remain.
    int removeMin() {
        const int x = heap_[0];
        heap_[0] = heap_.last();
        indices_[heap_[0]] = 0;
        indices_[x] = -1;
        heap_.pop();
        if (heap_.size() > 1) percolateDown(0);
        return x;
    }
    // Old members are marked absent before the new ones are placed. ns must hold no duplicates.
    // Sifting starts at the last parent: with 5 elements that is 5 / 2 - 1 = 1, so positions 1 and
    // 0 are processed.
    void build(const vec<int>& ns) {
        for (uint64_t i = 0; i < heap_.size(); ++i) indices_[heap_[i]] = -1;
        heap_.clear();
        for (uint64_t i = 0; i < ns.size(); ++i) {
            indices_.growTo(static_cast<uint64_t>(ns[i]) + 1, -1);
            indices_[ns[i]] = static_cast<int>(i);
            heap_.push(ns[i]);
        }
        for (int64_t i = static_cast<int64_t>(heap_.size()) / 2 - 1; i >= 0; --i) percolateDown(static_cast<int>(i));
    }

private:
    static int parent(int i) { return (i - 1) >> 1; }
    // Moves worse parents down into the gap and writes x once at the end, updating indices_ with
    // each move.
    void percolateUp(int i) {
        const int x = heap_[i];
        while (i != 0 && lt_(x, heap_[parent(i)])) {
            heap_[i] = heap_[parent(i)];
            indices_[heap_[i]] = i;
            i = parent(i);
        }
        heap_[i] = x;
        indices_[x] = i;
    }
    void percolateDown(int i) {
        const int x = heap_[i];
        const int n = static_cast<int>(heap_.size());
        while (2 * i + 1 < n) {
            const int l = 2 * i + 1, r = l + 1;
            const int child = (r < n && lt_(heap_[r], heap_[l])) ? r : l;
            if (!lt_(heap_[child], x)) break;
            heap_[i] = heap_[child];
            indices_[heap_[i]] = i;
            i = child;
        }
        heap_[i] = x;
        indices_[x] = i;
    }

    Comp lt_;
    vec<int> heap_;
    vec<int> indices_;
};

// Fixed-capacity queue of the last `capacity` values with their running sum.
class BoundedQueue {
public:
    // n must be at least 1, because push writes a slot even when the capacity is zero.
    void initSize(int n) {
        elems_.clear();
        elems_.growTo(static_cast<uint64_t>(n), 0u);
        max_ = n;
        count_ = 0;
        first_ = last_ = 0;
        sum_ = 0;
    }
    void push(unsigned x) {
        // When full, last_ is the oldest slot, which is the one about to be overwritten. With
        // capacity 3 and pushes 4, 5, 6, 9, the fourth push subtracts 4, stores 9 in slot 0 and
        // leaves a sum of 20.
        if (count_ == max_) {
            sum_ -= elems_[static_cast<uint64_t>(last_)];
            if (++last_ == max_) last_ = 0;
        } else {
            ++count_;
        }
        sum_ += x;
        elems_[static_cast<uint64_t>(first_)] = x;
        if (++first_ == max_) {
            first_ = 0;
            last_ = 0;
        }
    }
    // Needs at least one value, and rounds down: a sum of 8 over 3 values gives 2.
    unsigned getavg() const { return static_cast<unsigned>(sum_ / static_cast<uint64_t>(count_)); }
    bool isvalid() const { return count_ == max_; }
    // Keeps the capacity and the old slot contents; isvalid stays false until a full window of new
    // values has arrived.
    void fastclear() { first_ = last_ = count_ = 0, sum_ = 0; }
    int size() const { return count_; }
    uint64_t sum() const { return sum_; }
    unsigned value_at(int slot) const { return elems_[static_cast<uint64_t>(slot)]; }

private:
    vec<unsigned> elems_;
    int first_ = 0;
    int last_ = 0;
    uint64_t sum_ = 0;
    int max_ = 0;
    int count_ = 0;
};

} // namespace glu
