#pragma once
// Per-literal occurrence lists with lazy deletion: a list is marked dirty and the deleted entries
// (as told by Deleted) are dropped at the next clean-up, keeping the order of the others.
// Indexed by literal code. Not thread-safe.
#include "core/zt_vector.h"

#include <cstdint>

namespace dade {

template <typename Idx, typename Elem, typename Deleted>
class OccLists {
public:
    explicit OccLists(const Deleted& d) : deleted_(d) {}
    OccLists(const OccLists& other, const Deleted& d)
        : occs_(other.occs_), dirty_(other.dirty_), dirties_(other.dirties_), deleted_(d) {}

    // Sets the number of literal slots to exactly n (new lists empty).
    void resize_slots(size_t n) {
        occs_.resize(n);
        dirty_.resize(n, 0);
    }
    void reserve_slots(size_t n) {
        occs_.reserve(n);
        dirty_.reserve(n);
    }
    size_t slots() const { return occs_.size(); }
    // The lists as one array indexed by literal code; valid until the slots are resized.
    zt::zt_vector<Elem>* lists() { return occs_.data(); }

    zt::zt_vector<Elem>& operator[](Idx idx) { return occs_[static_cast<size_t>(idx)]; }
    const zt::zt_vector<Elem>& operator[](Idx idx) const { return occs_[static_cast<size_t>(idx)]; }

    // The list after dropping deleted entries.
    zt::zt_vector<Elem>& lookup(Idx idx) {
        if (dirty_[static_cast<size_t>(idx)]) clean(idx);
        return occs_[static_cast<size_t>(idx)];
    }

    void smudge(Idx idx) {
        uint8_t& d = dirty_[static_cast<size_t>(idx)];
        if (d == 0) {
            d = 1;
            dirties_.push_back(idx);
        }
    }

    void cleanAll() {
        for (const Idx idx : dirties_)
            if (dirty_[static_cast<size_t>(idx)]) clean(idx);
        dirties_.clear();
    }

    void clean(Idx idx) {
        zt::zt_vector<Elem>& v = occs_[static_cast<size_t>(idx)];
        size_t j = 0;
        for (size_t i = 0; i < v.size(); ++i)
            if (!deleted_(v[i])) v[j++] = v[i];
        v.resize(j);
        dirty_[static_cast<size_t>(idx)] = 0;
    }

    bool is_dirty(Idx idx) const { return dirty_[static_cast<size_t>(idx)] != 0; }
    const zt::zt_vector<Idx>& dirty_list() const { return dirties_; }

    void clear() {
        occs_.clear();
        dirty_.clear();
        dirties_.clear();
    }

private:
    zt::zt_vector<zt::zt_vector<Elem>> occs_;
    zt::zt_vector<uint8_t> dirty_;
    zt::zt_vector<Idx> dirties_;
    Deleted deleted_;
};

} // namespace dade
