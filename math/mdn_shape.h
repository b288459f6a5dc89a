#pragma once
// Shape of a row-major array of at most nine axes; immutable after construction.
// The axes in use are axes 0 .. dimension-1, where dimension-1 is the last axis whose extent exceeds
// 1 (at least one axis; a trailing 0 is not in use). Strides are row-major over every axis in use, inner extents of 1 included,
// so get_pos and get_indexes are exact inverses. Strides and positions are 64-bit; a shape whose
// item count does not fit into 64 bits is refused with an error line and holds no item.
// Safe to read from several threads; the text forms use this file's message ring.
#include <array>
#include <cstdint>

#include "core/zt_vector.h"

namespace zt::math {

using ushape_t = std::array<uint32_t, 9>;   // extents; an axis not in use has extent 1
using indexes_t = std::array<uint32_t, 9>;  // index tuple; entries of axes not in use are 0
using strides_t = std::array<uint64_t, 9>;

// Nine times fill; with a list of 1 to 9 entries, each positive entry replaces its axis.
ushape_t create_ushape(const zt::zt_vector<int>& extents, uint32_t fill);
// The extents up to the last one that is not 1; empty when every extent is 1.
zt::zt_vector<int> create_uinfo(const ushape_t& ushape);

class mdn_shape {
public:
    static constexpr uint64_t max_dimension = 9;

    mdn_shape();
    explicit mdn_shape(const ushape_t& extents);
    explicit mdn_shape(uint32_t a, uint32_t b = 1, uint32_t c = 1, uint32_t d = 1, uint32_t e = 1, uint32_t f = 1);

    uint64_t get_dimension() const { return dimension; }
    uint64_t get_max_dimension() const { return max_dimension; }
    uint64_t get_item_count() const { return item_count; }
    // 0 for an axis above 8.
    uint64_t get_dim(uint64_t axis) const { return axis < max_dimension ? ushape[axis] : 0; }
    bool check_dim(uint64_t axis, uint64_t index) const { return axis < max_dimension && index < ushape[axis]; }
    const ushape_t& get_ushape() const { return ushape; }
    const strides_t& get_strides() const { return strides; }

    // False (position 0) when an index is not below its axis's extent or the shape holds no item.
    bool get_pos(uint64_t& position, const indexes_t& indexes) const;
    // False (all indexes 0) when position >= item count.
    bool get_indexes(indexes_t& indexes, uint64_t position) const;
    // Indexes of the axes in use; empty for an invalid position.
    zt::zt_vector<int> get_indexes_info(uint64_t position) const;
    // "[i0<sep>i1...]" of the axes in use; "" for an invalid position. Text from this file's ring.
    const char* get_indexes_str(uint64_t position, const char* separator) const;
    zt::zt_vector<int> get_shape_info() const;    // extents of the axes in use (empty when all are 1)
    zt::zt_vector<int> get_strides_info() const;  // strides of axes 0 .. dimension-2
    const char* get_shape_info_str(const char* separator) const;
    const char* get_strides_info_str(const char* separator) const;
    bool is_equal(const mdn_shape& other) const;

private:
    uint64_t dimension;
    uint64_t item_count;
    ushape_t ushape;
    strides_t strides;
};

}  // namespace zt::math
