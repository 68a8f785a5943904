/*
 * Keeps the scene hierarchy and converts between local and world space. Only local values are
 * stored; world getters climb the parent chain on each call, and world setters convert into the
 * parent's space and go through the local setters. Each of those ends in MarkChanged, which flags
 * the whole subtree and adds watched transforms to their change list. SetParent is the one place
 * here that links a transform to a new parent, and it keeps parent_ and the parent's children_ in
 * step.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// An axis scaled to zero has no inverse; it gives 0 here instead of infinity or NaN, so a
// flattened axis loses its coordinate.
Vector3 DivideSafe(const Vector3& v, const Vector3& s) {
    return {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
}

}  // namespace

Transform::~Transform() {
    // The list holds raw pointers, so an entry left behind would dangle.
    if (listed_) std::erase(*changeList_, this);
}

void Transform::Watch(std::vector<Transform*>& list) {
    // There is one list pointer per transform, so watchers that overlap have to share the same
    // list.
    changeList_ = &list;
    ++watches_;
    if (hasChanged && !listed_) {  // a change not yet read counts
        listed_ = true;
        list.push_back(this);
    }
}

void Transform::Unwatch() {
    // While still listed, the pointer to the list is kept, because the destructor needs it to take
    // the entry out; Unlist drops it later.
    if (--watches_ == 0 && !listed_) changeList_ = nullptr;
}

void Transform::Unlist() {
    listed_ = false;
    if (watches_ == 0) changeList_ = nullptr;
}

void Transform::MarkChanged() {
    hasChanged = true;
    if (watches_ > 0 && !listed_) {
        listed_ = true;
        changeList_->push_back(this);
    }
    // Descends even when this transform was already flagged: a child's reader may have cleared the
    // child's flag in the meantime, and the child has moved again.
    for (Transform* child : children_) child->MarkChanged();
}

void Transform::SetLocalPosition(const Vector3& value) {
    localPosition_ = value;
    MarkChanged();
}

void Transform::SetLocalRotation(const Quaternion& value) {
    // Normalized on every write, so that rounding errors from repeated Rotate calls don't build
    // up.
    localRotation_ = value.normalized();
    MarkChanged();
}

void Transform::SetLocalScale(const Vector3& value) {
    localScale_ = value;
    MarkChanged();
}

Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }

void Transform::SetLocalEulerAngles(const Vector3& value) { SetLocalRotation(Quaternion::Euler(value)); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(const Vector3& value) {
    // The world point is taken into the parent's space first: under an unrotated, unscaled parent
    // at x = 10, world x = 12 is stored as 2.
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const Quaternion& value) {
    // Solves parent * local = world for local, hence the inverse on the left; quaternion products
    // don't commute.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }

void Transform::SetEulerAngles(const Vector3& value) { SetRotation(Quaternion::Euler(value)); }

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    SetPosition(position);
    SetRotation(rotation);
}

Vector3 Transform::lossyScale() const {
    // Multiplies axis by axis and ignores the rotations between levels, so under a rotated parent
    // with uneven scale it is only an approximation.
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::forward() const { return rotation() * Vector3::forward; }
Vector3 Transform::up() const { return rotation() * Vector3::up; }
Vector3 Transform::right() const { return rotation() * Vector3::right; }

void Transform::SetForward(const Vector3& direction) { SetRotation(Quaternion::LookRotation(direction)); }

// Unlinks both sides but leaves the local values alone and marks nothing changed; the caller sees
// to both.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // The world pose has to be read before the links change, since it is derived through the old
    // parent.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    const Vector3 worldScale = lossyScale();
    GameObject* object = gameObject();
    const bool wasActive = object->activeInHierarchy();

    DetachFromParent();
    parent_ = parent;
    if (parent) parent->children_.push_back(this);

    if (worldPositionStays) {
        // Written straight to the members so that the single MarkChanged below covers all three. A
        // world scale of 2 under a parent of scale 4 becomes a local scale of 0.5.
        localPosition_ = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
        localRotation_ = parent ? Quaternion::Inverse(parent->rotation()) * worldRotation : worldRotation;
        localScale_ = parent ? DivideSafe(worldScale, parent->lossyScale()) : worldScale;
    }
    MarkChanged();
    // Staged objects stay inactive until the world takes them; live ones follow their new parent.
    if (object->world_ && wasActive != object->ComputeActiveInHierarchy()) object->world_->UpdateActivation(*object);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        // For "A/B" the first pass matches "A" and leaves "B"; the second finds no slash and takes
        // the rest. The first child of a matching name wins, with no return to a later namesake if
        // the rest fails below it. An empty path gives this transform.
        const std::size_t slash = path.find('/');
        const std::string_view segment = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == segment) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    // Clamped after the removal, so the index counts the other siblings: with A, B, C, moving A to
    // 5 clamps to 2 and gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) return true;
    }
    return false;
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    SetPosition(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    const Quaternion delta = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world case multiplies
        // on the left and turns about the world's.
        SetLocalRotation(localRotation_ * delta);
    } else {
        SetRotation(delta * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        SetRotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    const Quaternion delta = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the pivot: around (1,0,0), half a turn about up takes (2,0,0) to
    // (0,0,0). The rotation below turns by the same delta, so the same side keeps facing the
    // pivot.
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    const Vector3 direction = worldPosition - position();
    // Closer than about a millionth of a unit there is no usable direction, and the rotation stays
    // as it was.
    if (direction.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) { LookAt(target.position(), worldUp); }

Vector3 Transform::TransformPoint(const Vector3& point) const {
    // Scale, then rotation, then offset: with position 1, scale 2 and no rotation, x = 3 maps to
    // 7.
    const Vector3 local = localPosition_ + localRotation_ * Vector3::Scale(localScale_, point);
    return parent_ ? parent_->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& point) const {
    // Undoes the ancestors first, from the root down, then this level in reverse order: offset,
    // rotation, scale. The 7 above returns as (7 - 1) / 2 = 3.
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(point) : point;
    return DivideSafe(Quaternion::Inverse(localRotation_) * (inParent - localPosition_), localScale_);
}

Vector3 Transform::TransformDirection(const Vector3& direction) const { return rotation() * direction; }

Vector3 Transform::InverseTransformDirection(const Vector3& direction) const {
    return Quaternion::Inverse(rotation()) * direction;
}

Vector3 Transform::TransformVector(const Vector3& vector) const {
    // As TransformPoint, but without the offset, so where the transform stands has no effect.
    const Vector3 local = localRotation_ * Vector3::Scale(localScale_, vector);
    return parent_ ? parent_->TransformVector(local) : local;
}

Vector3 Transform::InverseTransformVector(const Vector3& vector) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformVector(vector) : vector;
    return DivideSafe(Quaternion::Inverse(localRotation_) * inParent, localScale_);
}

}  // namespace engine
