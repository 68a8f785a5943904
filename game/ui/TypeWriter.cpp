/*
 * Takes the text out of its object's Text in Awake and puts it back character by character. Play
 * starts the Typing routine, which schedules DialogueEnd once the shown text equals the whole
 * story. Skip cuts both short and calls DialogueEnd directly.
 */
#include "game/ui/TypeWriter.h"

#include "engine/core/Describe.h"
#include "game/ui/SoundManager.h"

namespace game {

void TypeWriter::Describe(engine::TypeInfo<TypeWriter>& t) {
    t.Field("Finish", &TypeWriter::Finish);
    t.Field("PlayOnStart", &TypeWriter::PlayOnStart);
    t.Field("Delay", &TypeWriter::Delay);
    t.Method("Play", &TypeWriter::Play);
    t.Method("Skip", &TypeWriter::Skip);
    t.Method("DialogueEnd", &TypeWriter::DialogueEnd);
}

void TypeWriter::Awake() {
    txt_ = GetComponent<engine::Text>();
    if (!txt_) {
        engine::Debug::LogWarning("TypeWriter on '", name(), "': no Text on its object; nothing is typed");
        return;
    }
    // The copy must come before the clear, as the Text is the story's only source.
    story_ = txt_->Content;
    txt_->Content.clear();
    txt_->Content.reserve(story_.size() * 2);  // typing appends without allocating
}

void TypeWriter::Start() {
    if (PlayOnStart) Play();
}

void TypeWriter::Play() {
    if (txt_) StartRoutine(Typing());
}

engine::Routine TypeWriter::Typing() {
    for (const char character : story_) {
        if (!txt_) co_return;
        txt_->Content.push_back(character);
        // No sound manager, or one without clips: the text types in silence.
        SoundManager* sound = SoundManager::Instance();
        if (sound && !sound->KeyPress.empty()) {
            const int pick = engine::Random::Range(0, static_cast<int>(sound->KeyPress.size()));
            sound->PlayOneShot(sound->KeyPress[static_cast<std::size_t>(pick)]);
        }
        co_await engine::Wait(kCharacterPause);
        // Tested after the pause, so Finish comes one pause plus Delay after the last character: 3
        // characters with a Delay of 1 take about 3 x 0.125 + 1 = 1.375 s.
        if (txt_ && txt_->Content == story_) {
            engine::Debug::Log("Text finish");
            Invoke("DialogueEnd", Delay);
        }
    }
}

void TypeWriter::Skip() {
    if (!gameObject()->activeInHierarchy()) return;  // finished already: the screen has gone
    // Both must be stopped: a running routine would add characters to the full text, and a pending
    // DialogueEnd would raise Finish again.
    StopAllRoutines();
    CancelInvoke("DialogueEnd");
    if (txt_) txt_->Content = story_;
    DialogueEnd();
}

void TypeWriter::DialogueEnd() {
    Finish.Invoke();
    gameObject()->SetActive(false);
}

}  // namespace game
