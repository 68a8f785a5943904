/*
 * Builds a level menu in code when it starts. Start gathers the scene names from the build list,
 * leaves out the hidden ones, and lays out a title and one button per level under a new canvas;
 * each button carries its scene name to Open, which loads it.
 */
#include "game/menu/LevelList.h"

#include <algorithm>

#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/input/Cursor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace game {

namespace {

// Both anchors are the same point, so the object keeps the given size and sits at an offset from
// that point whatever the size of its parent.
RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->AnchoredPosition = position;
    rect->SizeDelta = size;
    return rect;
}

// The text is a child stretched over its parent, so it stays centred on a button or title of any
// size.
Text* Label(GameObject* parent, const std::string& name, const std::string& content, int fontSize) {
    GameObject* object = GameObject::Create(name, parent->transform());
    object->AddComponent<RectTransform>()->Stretch();
    auto* text = object->AddComponent<Text>();
    text->Content = content;
    text->FontSize = fontSize;
    text->Alignment = TextAnchor::MiddleCenter;
    text->Wrap = false;
    return text;
}

}  // namespace

void LevelList::Describe(TypeInfo<LevelList>& t) {
    t.Field("Title", &LevelList::Title).Field("Hidden", &LevelList::Hidden).Method("Open", &LevelList::Open);
}

void LevelList::Start() {
    Cursor::SetVisible(true);
    Cursor::SetLockState(CursorLockMode::None);
    const std::vector<std::string>& scenes = SceneManager::Instance().buildList().scenes();
    // Entry 0 of the build list never gets a button. An empty list or one with a single entry
    // skips the loop.
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        if (std::find(Hidden.begin(), Hidden.end(), scenes[i]) == Hidden.end()) levels_.push_back(scenes[i]);
    }

    GameObject* canvas = GameObject::Create("LevelListCanvas", transform());
    canvas->AddComponent<Canvas>();
    GameObject* title = GameObject::Create("Title", canvas->transform());
    Place(title, Vector2(0.5f, 1.0f), Vector2(0, -110), Vector2(1200, 140));
    Label(title, "Text", Title, 96);

    // One column of up to ten buttons, a second beside it for more.
    const int perColumn = 10;
    // Rounds up: 10 levels make 1 column, 11 make 2.
    const int columns = levels_.empty() ? 1 : static_cast<int>((levels_.size() + perColumn - 1) / perColumn);
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const int column = static_cast<int>(i) / perColumn;
        const int row = static_cast<int>(i) % perColumn;
        // Centres the columns around the middle: two stand at -320 and 320, three at -640, 0 and
        // 640.
        const float x = (static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * 640.0f;
        GameObject* button = GameObject::Create(levels_[i], canvas->transform());
        Place(button, Vector2(0.5f, 1.0f), Vector2(x, -260.0f - 78.0f * static_cast<float>(row)), Vector2(600, 66));
        button->AddComponent<Image>()->Color = Color(0.12f, 0.16f, 0.22f, 0.9f);
        auto* click = button->AddComponent<Button>();
        // The method is found by its string, which must match the name given in Describe.
        click->OnClick.AddListener({gameObject(), this, "Open", levels_[i]});
        Label(button, "Text", levels_[i], 36);
    }
    if (levels_.empty()) Debug::LogWarning("LevelList on '", name(), "': the build list holds no level");
}

void LevelList::Open(std::string scene) { SceneManager::LoadScene(scene); }

}  // namespace game
