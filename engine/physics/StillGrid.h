#pragma once

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

// The broadphase's still objects (its tree of objects that don't move) laid out in a grid over x and
// z, for the look-ups along the ray-stepped bodies' paths: a path reads the few cells it crosses and
// the boxes listed there, close together in memory, where a walk of the tree reads dozens of nodes
// spread over it. Objects spanning many cells (the ground) are in one list every look-up reads.
// Each object's box is kept as it was when the grid was built: an object that moves leaves the tree
// for the moving objects' tree, which is walked every step, so its old box only ever adds a candidate
// that the exact tests drop. The objects carry a mark (a bit of Bullet's third user index) while the
// grid lists them, so that one leaving the world can be dropped.
class StillGrid {
public:
    // The most a look-up may thicken its segment by.
    static constexpr btScalar kMaxReach = 4.0f;
    // The mark bits of Bullet's third user index; -1, Bullet's default, carries none.
    static int Marks(const btCollisionObject& object);
    static void SetMark(btCollisionObject& object, int bit, bool on);
    static constexpr int kGridded = 2;

    bool built() const { return built_; }
    void Build(const btDbvt& still);
    void Clear();                                // unmarks its objects
    void Drop(const btCollisionObject& object);  // leaving the world
    // Appends each object whose box, grown by reach (at most kMaxReach) on every side, the segment
    // meets: the test Bullet's tree makes on its leaves, each object once.
    void Find(const btVector3& from, const btVector3& to, btScalar reach, std::vector<btCollisionObject*>& out) const;

    struct Entry {
        btVector3 low;
        btVector3 high;
        btCollisionObject* object;  // null once dropped
    };

private:
    void Cell(btScalar x, btScalar z, int& cx, int& cz) const;

    bool built_ = false;
    std::vector<Entry> entries_;
    std::vector<int> large_;      // entries read by every look-up
    std::vector<int> cellStart_;  // where each cell's entries begin in cellEntries_, one more at the end
    std::vector<int> cellEntries_;
    std::vector<int> counts_;  // scratch of a build
    btScalar originX_ = 0;
    btScalar originZ_ = 0;
    btScalar cell_ = 1;
    int columns_ = 1;  // along x
    int rows_ = 1;     // along z
};

}  // namespace engine
