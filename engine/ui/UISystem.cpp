/*
 * Lays out the canvases, routes the pointer to buttons and draws the graphics, once per frame.
 * OnGUIBegin samples the pointer, walks each canvas into items_ and buttons_ in drawing order,
 * updates the button states and then draws. OnGUIEnd decides the click from the same items_ and
 * empties both lists. The hit areas are kept beyond that, so OverInterface can answer between GUI
 * phases. Raycast reads items_ and finds nothing outside the two calls.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/core/Scratch.h"
#include "engine/core/SystemInstance.h"
#include "engine/core/Transform.h"
#include "engine/render/Overlay.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GUI.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIPointer.h"

namespace engine {

namespace {

// The sign tells on which side of the line from a to b the point p lies; the size is twice the
// triangle's area.
float Cross(const Vector2& a, const Vector2& b, const Vector2& p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside a convex quad of either winding; a collapsed quad (scaled to nothing) holds no point.
bool InsideQuad(const Vector2 (&c)[4], const Vector2& p) {
    if (std::abs(Cross(c[0], c[1], c[2])) + std::abs(Cross(c[0], c[2], c[3])) < 1e-6f) return false;
    bool anyPositive = false, anyNegative = false;
    for (int i = 0; i < 4; ++i) {
        // A point inside lies on the same side of all four edges. One on an edge gives zero, which
        // sets neither flag and counts as inside.
        const float side = Cross(c[i], c[(i + 1) % 4], p);
        anyPositive |= side > 0;
        anyNegative |= side < 0;
    }
    return !(anyPositive && anyNegative);
}

}  // namespace

// The pointer, GUI and overlay state is static and could carry over from an earlier system, so it
// is emptied here.
UISystem::UISystem() {
    covers_.reserve(4);
    UIPointer::Reset();
    GUI::BeginFrame();
    Overlay::List().Clear();
    instance_ = this;
}

UISystem::~UISystem() {
    Overlay::List().Clear();
    // Only the registered system clears the pointer; destroying an older one leaves its successor
    // in place.
    if (instance_ == this) instance_ = nullptr;
}

UISystem& UISystem::Instance() { return RunningInstance(instance_, "No UISystem is running"); }

void UISystem::OnGUIBegin() {
    // Markers follow the frame's final poses, and are laid out with everything else.
    OffScreenIndicator::PlaceAll();
    DrawList2D& list = Overlay::List();
    list.Clear();
    UIPointer::SampleFrame();
    GUI::BeginFrame();
    items_.clear();
    buttons_.clear();
    const float height = static_cast<float>(Screen::height());
    // Turns y over: overlay y is height minus screen y, so 80 on a screen 1080 high becomes 1000.
    screenToOverlay_ =
        Matrix4x4(Vector4(1, 0, 0, 0), Vector4(0, -1, 0, 0), Vector4(0, 0, 1, 0), Vector4(0, height, 0, 1));

    Scratch<Canvas*> borrowed;
    std::vector<Canvas*>& canvases = *borrowed;
    for (const Ref<Canvas>& canvas : Canvas::All()) {
        if (Canvas* live = canvas.get()) canvases.push_back(live);
    }
    // Insertion sort: stable, in place (std::stable_sort takes a buffer each call), and canvases are few.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
        // Lower SortOrder goes first and so is drawn beneath. The strict comparison keeps equal
        // canvases in their listed order.
        for (std::size_t j = i; j > 0 && canvases[j - 1]->SortOrder > canvases[j]->SortOrder; --j) {
            std::swap(canvases[j - 1], canvases[j]);
        }
    }
    for (Canvas* canvas : canvases) {
        if (canvas->isActiveAndEnabled()) LayoutCanvas(*canvas);
    }

    // A copy that OnGUIEnd does not clear; its graphics are checked for null when read.
    hitAreas_.clear();
    for (const Item& item : items_) {
        if (!item.graphic->RaycastTarget) continue;
        HitArea& area = hitAreas_.emplace_back();
        area.graphic = item.graphic;
        std::copy(std::begin(item.corners), std::end(item.corners), std::begin(area.corners));
    }

    // Pointer: which button it is over, and which one a press began on.
    Button* hovered = ButtonFor(Raycast(UIPointer::position()));
    // Cast from where the press began, as the pointer may have moved since. A press on nothing, or
    // on a button that is not interactable, forgets the former target.
    if (UIPointer::pressedThisFrame()) {
        Button* target = ButtonFor(Raycast(UIPointer::pressPosition()));
        pressed_ = target && target->IsInteractable() ? target : nullptr;
    }
    Button* pressed = pressed_.get();
    for (Button* button : buttons_) {
        button->ApplyState(button == hovered && button->IsInteractable(), button == pressed && UIPointer::held());
    }

    // Drawing comes after ApplyState, so a state change can show in this same frame. List order is
    // drawing order: later items cover earlier ones.
    for (Item& item : items_) {
        item.frame.list = &list;
        item.graphic->Draw(item.frame);
    }
}

// What the pointer did while the game was held was the holder's (a tap on an ad's close button): none
// of it reaches the interface when the game comes back.
void UISystem::OnHold(bool held) {
    if (!held) UIPointer::Reset();
}

// A click needs the release over the button the press began on, and no GUI control may have taken
// it. The test must run before items_ is emptied, since Raycast reads it.
void UISystem::OnGUIEnd() {
    if (UIPointer::releasedThisFrame()) {
        Button* pressed = pressed_.get();
        // Forgotten before Click runs, and also when the release lands elsewhere, so one press
        // gives at most one click.
        pressed_ = nullptr;
        if (pressed && !GUI::clickTaken() && ButtonFor(Raycast(UIPointer::position())) == pressed) pressed->Click();
    }
    items_.clear();  // raw pointers never outlive the frame
    buttons_.clear();
}

// The canvas rectangle is in canvas units with its origin at the screen's: a 960 by 540 canvas at
// scale 2 covers 1920 by 1080 pixels.
void UISystem::LayoutCanvas(Canvas& canvas) {
    const float scale = canvas.scaleFactor();
    const Rect rect(Vector2::zero, canvas.size());
    const Matrix4x4 toScreen = Matrix4x4::Scale(Vector3(scale, scale, 1));
    Transform& root = *canvas.transform();
    if (RectTransform* rt = canvas.GetComponent<RectTransform>()) rt->SetLayout(rect, toScreen, Matrix4x4::identity);
    LayoutObject(root, rect, toScreen, scale);
}

// Parent before children: an object's own graphics enter items_ first, so its children are drawn
// over it and are hit first by Raycast.
void UISystem::LayoutObject(Transform& node, const Rect& rect, const Matrix4x4& localToScreen, float canvasScale) {
    GameObject& object = *node.gameObject();
    Matrix4x4 localToOverlay;
    bool haveOverlay = false;
    for (const auto& component : object.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) {
            if (!graphic->enabled()) continue;
            // The overlay matrix is built at the first enabled graphic and shared by the others on
            // the object; objects without one skip the multiplication.
            if (!haveOverlay) {
                localToOverlay = screenToOverlay_ * localToScreen;
                haveOverlay = true;
            }
            // The draw list stays null until OnGUIBegin's last loop fills it in.
            Item item{graphic, Graphic::Frame{nullptr, rect, localToOverlay, canvasScale}, {}};
            const Vector2 local[4] = {{rect.xMin(), rect.yMin()},
                                      {rect.xMin(), rect.yMax()},
                                      {rect.xMax(), rect.yMax()},
                                      {rect.xMax(), rect.yMin()}};
            // Corners go around the edge in order, as InsideQuad needs, and in screen pixels, to
            // be compared with the pointer directly.
            for (int i = 0; i < 4; ++i) {
                const Vector3 p = localToScreen.MultiplyPoint3x4(Vector3(local[i].x, local[i].y, 0));
                item.corners[i] = Vector2(p.x, p.y);
            }
            items_.push_back(item);
        } else if (auto* button = dynamic_cast<Button*>(component.get())) {
            if (button->enabled()) buttons_.push_back(button);
        }
    }
    LayoutChildren(node, rect, localToScreen, canvasScale);
}

void UISystem::LayoutChildren(Transform& node, const Rect& parentRect, const Matrix4x4& parentToScreen,
                              float canvasScale) {
    for (Transform* child : node.children()) {
        GameObject& object = *child->gameObject();
        // Skips the whole subtree, so nothing below is drawn or hit.
        if (!object.activeInHierarchy() || object.IsDestroyPending()) continue;
        const Vector3& offset = child->localPosition();
        Rect rect;
        Vector2 pivot;
        RectTransform* rt = object.GetComponent<RectTransform>();
        if (rt) {
            rt->Place(parentRect, Vector2(offset.x, offset.y), rect, pivot);
        } else {
            // A plain transform takes its parent's size, centred on its own pivot. In a parent
            // spanning 0..200 by 0..100, an offset of (10, 0) puts the pivot at (110, 50) and the
            // rectangle at -100..100 by -50..50.
            pivot = parentRect.center() + Vector2(offset.x, offset.y);
            rect = Rect(-parentRect.width * 0.5f, -parentRect.height * 0.5f, parentRect.width, parentRect.height);
        }
        // The rectangle is relative to the pivot, which becomes the local origin here, so rotation
        // and scale act about the pivot.
        const Matrix4x4 toScreen =
            parentToScreen * Matrix4x4::TRS(Vector3(pivot.x, pivot.y, 0), child->localRotation(), child->localScale());
        if (rt) rt->SetLayout(rect, toScreen, parentToScreen);
        LayoutObject(*child, rect, toScreen, canvasScale);
    }
}

bool UISystem::Covered(const Vector2& screenPoint) const {
    for (const Rect& cover : covers_) {
        if (cover.Contains(screenPoint)) return true;
    }
    return false;
}

// Walks backwards to find the topmost graphic first. One refused by a filter lets the search go on
// to what lies beneath; a cover ends it with no hit.
Graphic* UISystem::Raycast(const Vector2& screenPoint) const {
    if (Covered(screenPoint)) return nullptr;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->graphic->RaycastTarget || !InsideQuad(it->corners, screenPoint)) continue;
        if (FiltersAccept(*it->graphic, screenPoint)) return it->graphic;
    }
    return nullptr;
}

bool UISystem::OverInterface(const Vector2& screenPoint) const {
    if (Covered(screenPoint)) return true;
    for (auto it = hitAreas_.rbegin(); it != hitAreas_.rend(); ++it) {
        const Graphic* graphic = it->graphic.get();
        if (!graphic || !InsideQuad(it->corners, screenPoint)) continue;
        if (FiltersAccept(*graphic, screenPoint)) return true;
    }
    // GUI areas are tested with y measured from the top, so the point is flipped first.
    const Vector2 gui(screenPoint.x, static_cast<float>(Screen::height()) - screenPoint.y);
    for (const GUI::Corners& corners : GUI::buttonAreas()) {
        const Vector2 quad[4] = {corners[0], corners[1], corners[2], corners[3]};
        if (InsideQuad(quad, gui)) return true;
    }
    return false;
}

// Every active filter from the graphic up to and including its canvas object must accept the
// point; one refusal is enough.
bool UISystem::FiltersAccept(const Graphic& graphic, const Vector2& screenPoint) {
    for (const Transform* t = graphic.transform(); t; t = t->parent()) {
        for (const auto& component : t->gameObject()->components()) {
            const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
            if (!filter) continue;
            // A disabled filter is ignored. One that is not a Behaviour has no enabled state and
            // counts.
            if (const auto* behaviour = Behaviour::Of(*component); behaviour && !behaviour->enabled()) {
                continue;
            }
            if (!filter->IsRaycastLocationValid(screenPoint, nullptr)) return false;
        }
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return true;
}

// Finds the nearest button at or above the graphic, so a hit on a child image works its parent's
// button. The search stops at the canvas object, after checking it too. Whether the button is
// interactable is left to the caller.
Button* UISystem::ButtonFor(Graphic* hit) {
    if (!hit) return nullptr;
    for (Transform* t = hit->transform(); t; t = t->parent()) {
        if (Button* button = t->gameObject()->GetComponent<Button>()) return button;
        if (t->gameObject()->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

}  // namespace engine
