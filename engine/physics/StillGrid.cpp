/*
 * Copies the leaves of a Bullet tree into a flat array and sorts their indices into a uniform grid
 * over x and z, so that a look-up reads only the cells under its segment. Height plays no part in
 * the grid, only in the box test that decides each hit. The cells and the list of large boxes hold
 * positions in the array, so entries must keep their places between one Build and the next.
 * Objects in the array carry a mark, taken off again by Drop or Clear.
 */
#include "engine/physics/StillGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// An object whose box covers more cells than this is read by every look-up instead.
constexpr int kLargeCells = 64;
// Cells per side at most, and the extent the grid covers at most (rays stop at 10^6 m).
constexpr int kMaxSide = 2048;
// Limits each side of zero; a box farther out still lands in an edge cell through the clamp in
// Cell.
constexpr btScalar kMaxExtent = 1e6f;
// Boxes are entered into the cells they cover grown by the largest reach and this, against rounding.
constexpr btScalar kCellSlack = 0.5f;

// Takes the box from the leaf itself and the object from the proxy the leaf's data points to.
struct CollectLeaves final : btDbvt::ICollide {
    explicit CollectLeaves(std::vector<StillGrid::Entry>& out) : out_(out) {}
    void Process(const btDbvtNode* leaf) override {
        auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
        out_.push_back(
            {leaf->volume.Mins(), leaf->volume.Maxs(), static_cast<btCollisionObject*>(proxy->m_clientObject)});
    }
    std::vector<StillGrid::Entry>& out_;
};

}  // namespace

// Bullet starts this index at -1, which has every bit set, so negative values must read as no
// marks.
int StillGrid::Marks(const btCollisionObject& object) { return std::max(object.getUserIndex3(), 0); }

void StillGrid::SetMark(btCollisionObject& object, int bit, bool on) {
    object.setUserIndex3(on ? Marks(object) | bit : Marks(object) & ~bit);
}

void StillGrid::Clear() {
    // Marks come off before the entries go, since the entries are what leads back to the objects.
    // Those still listed must be alive here.
    for (const Entry& entry : entries_) {
        if (entry.object) SetMark(*entry.object, kGridded, false);
    }
    entries_.clear();
    large_.clear();
    cellStart_.clear();
    cellEntries_.clear();
    built_ = false;
}

void StillGrid::Build(const btDbvt& still) {
    Clear();
    built_ = true;
    CollectLeaves collect(entries_);
    if (still.m_root) btDbvt::enumLeaves(still.m_root, collect);
    // Starts inside out so the first box sets the bounds. With no boxes the width and depth come
    // out negative and are raised to 1 below.
    btScalar lowX = kMaxExtent, lowZ = kMaxExtent, highX = -kMaxExtent, highZ = -kMaxExtent;
    for (const Entry& entry : entries_) {
        SetMark(*entry.object, kGridded, true);
        lowX = std::min(lowX, entry.low.x());
        lowZ = std::min(lowZ, entry.low.z());
        highX = std::max(highX, entry.high.x());
        highZ = std::max(highZ, entry.high.z());
    }
    // The margin makes room for the growth that span adds to each box.
    lowX = std::max(lowX, -kMaxExtent) - kMaxReach - kCellSlack;
    lowZ = std::max(lowZ, -kMaxExtent) - kMaxReach - kCellSlack;
    highX = std::min(highX, kMaxExtent) + kMaxReach + kCellSlack;
    highZ = std::min(highZ, kMaxExtent) + kMaxReach + kCellSlack;
    const btScalar width = std::max<btScalar>(highX - lowX, 1);
    const btScalar depth = std::max<btScalar>(highZ - lowZ, 1);
    // About one cell per object.
    const auto count = static_cast<btScalar>(std::max<std::size_t>(entries_.size(), 1));
    // An area of 200 by 50 with 100 objects gives cells of 10, so 20 columns by 5 rows.
    cell_ = std::max<btScalar>(std::sqrt(width * depth / count), 1);
    // Widens the cells until the side limit can cover the whole area; otherwise the last column or
    // row would collect all that lies beyond it.
    cell_ = std::max({cell_, width / kMaxSide, depth / kMaxSide});
    columns_ = std::clamp(static_cast<int>(std::ceil(width / cell_)), 1, kMaxSide);
    rows_ = std::clamp(static_cast<int>(std::ceil(depth / cell_)), 1, kMaxSide);
    originX_ = lowX;
    originZ_ = lowZ;

    // Counted, then placed: each cell's entries lie together.
    const btScalar grow = kMaxReach + kCellSlack;
    // Growing the boxes here lets Find walk the cells of the bare segment for any reach up to
    // kMaxReach.
    auto span = [&](const Entry& e, int& x0, int& z0, int& x1, int& z1) {
        Cell(e.low.x() - grow, e.low.z() - grow, x0, z0);
        Cell(e.high.x() + grow, e.high.z() + grow, x1, z1);
    };
    // The extra slot at the end receives the total, so the last cell also has a following start to
    // stop at.
    counts_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_) + 1, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        int x0, z0, x1, z1;
        span(entries_[i], x0, z0, x1, z1);
        // A box over 8 by 8 cells is still entered; one over 9 by 8 goes to the large list.
        if ((x1 - x0 + 1) * (z1 - z0 + 1) > kLargeCells) {
            large_.push_back(static_cast<int>(i));
            continue;
        }
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) ++counts_[static_cast<std::size_t>(z * columns_ + x)];
        }
    }
    cellStart_.assign(counts_.size(), 0);
    int total = 0;
    // Counts of 2, 0, 3 and the extra 0 become starts 0, 2, 2 and 5.
    for (std::size_t c = 0; c < counts_.size(); ++c) {
        cellStart_[c] = total;
        total += counts_[c];
        counts_[c] = cellStart_[c];  // where the next entry of the cell goes
    }
    cellEntries_.assign(static_cast<std::size_t>(total), 0);
    std::size_t nextLarge = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The large list was filled in rising order, so one cursor is enough to skip the same
        // entries as the first pass.
        if (nextLarge < large_.size() && large_[nextLarge] == static_cast<int>(i)) {
            ++nextLarge;
            continue;
        }
        int x0, z0, x1, z1;
        span(entries_[i], x0, z0, x1, z1);
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                cellEntries_[static_cast<std::size_t>(counts_[static_cast<std::size_t>(z * columns_ + x)]++)] =
                    static_cast<int>(i);
            }
        }
    }
}

// Blanks the entry instead of erasing it, which would shift the indices held by the cells. The
// object must still be alive, as its mark is changed.
void StillGrid::Drop(const btCollisionObject& object) {
    for (Entry& entry : entries_) {
        if (entry.object != &object) continue;
        SetMark(*entry.object, kGridded, false);
        entry.object = nullptr;
    }
}

void StillGrid::Cell(btScalar x, btScalar z, int& cx, int& cz) const {
    // Clamped first: a far point (or NaN) lands on an edge cell, whose boxes the exact test then checks.
    const btScalar fx = std::clamp<btScalar>((x - originX_) / cell_, 0, static_cast<btScalar>(columns_ - 1));
    const btScalar fz = std::clamp<btScalar>((z - originZ_) / cell_, 0, static_cast<btScalar>(rows_ - 1));
    // The clamp lets NaN through, and casting NaN to int is undefined.
    cx = std::isnan(fx) ? 0 : static_cast<int>(fx);
    cz = std::isnan(fz) ? 0 : static_cast<int>(fz);
}

void StillGrid::Find(const btVector3& from, const btVector3& to, btScalar reach,
                     std::vector<btCollisionObject*>& out) const {
    // The test of Bullet's tree: a ray along the segment against each box grown by reach, or for a
    // segment of no length, the box around its start.
    const btVector3 grow(reach, reach, reach);
    const btVector3 motion = to - from;
    const btScalar length = motion.length();
    const bool ray = length > SIMD_EPSILON;
    btVector3 inverse(0, 0, 0);
    unsigned int signs[3] = {0, 0, 0};
    if (ray) {
        const btVector3 direction = motion / length;
        for (int i = 0; i < 3; ++i) {
            // A large finite number stands in for infinity, which times zero would give NaN in the
            // box test.
            inverse[i] = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
            signs[i] = inverse[i] < 0;
        }
    }
    auto meets = [&](const Entry& entry) {
        if (!ray) return TestAabbAgainstAabb2(entry.low, entry.high, from - grow, from + grow);
        const btVector3 bounds[2] = {entry.low - grow, entry.high + grow};
        btScalar tmin = 1;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0, length);
    };
    // Duplicates are looked for only among this call's own finds; what the caller already had in
    // the list is not compared.
    const std::size_t first = out.size();
    auto consider = [&](const Entry& entry) {
        if (!entry.object || !meets(entry)) return;
        if (std::find(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), entry.object) != out.end()) return;
        out.push_back(entry.object);
    };
    // The cells were filled for kMaxReach at most, so a longer reach could miss boxes there and
    // reads all entries.
    if (reach > kMaxReach) {
        for (const Entry& entry : entries_) consider(entry);
        return;
    }
    for (const int i : large_) consider(entries_[static_cast<std::size_t>(i)]);
    if (cellStart_.empty()) return;
    // Row by row, the cells the segment's x range within the row covers.
    const btScalar dx = to.x() - from.x();
    const btScalar dz = to.z() - from.z();
    int x0, z0, x1, z1;
    Cell(std::min(from.x(), to.x()), std::min(from.z(), to.z()), x0, z0);
    Cell(std::max(from.x(), to.x()), std::max(from.z(), to.z()), x1, z1);
    for (int row = z0; row <= z1; ++row) {
        int c0 = x0, c1 = x1;
        // A segment within one row keeps its full x range, which also avoids dividing by a zero
        // dz.
        if (z1 > z0 && dz != 0) {
            const btScalar bandLow = originZ_ + static_cast<btScalar>(row) * cell_;
            // From (0, 0) to (10, 20) in x and z, with cells of 10 and the origin at 0, row 0
            // covers t from 0 to 0.5, so x from 0 to 5.
            btScalar ta = std::clamp<btScalar>((bandLow - from.z()) / dz, 0, 1);
            btScalar tb = std::clamp<btScalar>((bandLow + cell_ - from.z()) / dz, 0, 1);
            if (ta > tb) std::swap(ta, tb);
            const btScalar xa = from.x() + dx * ta;
            const btScalar xb = from.x() + dx * tb;
            int ignored;
            Cell(std::min(xa, xb), 0, c0, ignored);
            Cell(std::max(xa, xb), 0, c1, ignored);
            // The band's edges are rounded: a cell more each side keeps the walk conservative.
            c0 = std::max(c0 - 1, x0);
            c1 = std::min(c1 + 1, x1);
        }
        for (int column = c0; column <= c1; ++column) {
            const auto cell = static_cast<std::size_t>(row * columns_ + column);
            for (int k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) {
                consider(entries_[static_cast<std::size_t>(cellEntries_[static_cast<std::size_t>(k)])]);
            }
        }
    }
}

}  // namespace engine
