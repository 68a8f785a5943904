/*
 * Passes play and stop requests on to the AudioSystem, which owns the voices; a source holds only
 * its settings. Voices point back at their source without owning it, so disabling and destruction
 * both stop them all. Without a running system the playback calls quietly do nothing.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/Describe.h"
#include "engine/core/Transform.h"

namespace engine {

// destroyWhenDone_ is not described, as only PlayClipAtPoint sets it.
void AudioSource::Describe(TypeInfo<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip_);
    t.Field("volume", &AudioSource::volume_);
    t.Field("pitch", &AudioSource::pitch_);
    t.Field("loop", &AudioSource::loop_);
    t.Field("mute", &AudioSource::mute_);
    t.Field("playOnAwake", &AudioSource::playOnAwake_);
    t.Field("spatial", &AudioSource::spatial_);
    t.Field("minDistance", &AudioSource::minDistance_);
    t.Field("maxDistance", &AudioSource::maxDistance_);
    t.Field("rolloff", &AudioSource::rolloff_);
    t.Field("ignorePause", &AudioSource::ignorePause_);
    t.Method("Play", &AudioSource::Play);
    t.Method("Stop", &AudioSource::Stop);
}

AudioSource::~AudioSource() {
    if (AudioSystem::HasInstance()) AudioSystem::Instance().StopVoices(*this, true);
}

void AudioSource::OnEnable() {
    // Not limited to the first enabling: a source disabled and enabled again plays its clip from
    // the start.
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    if (AudioSystem::HasInstance()) AudioSystem::Instance().StopVoices(*this, true);
}

// The check for a running system lets callers use Instance() right after a true result. what is
// the calling method's name, for the warning.
bool AudioSource::CanPlay(const char* what) const {
    if (!AudioSystem::HasInstance()) return false;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("AudioSource.", what, ": '", name(), "' is disabled or inactive; nothing plays");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay("Play")) return;
    // The voice keeps its own share of the clip, so a later SetClip changes the next Play and not
    // the voice already playing.
    AudioSystem::Instance().StartVoice(*this, clip_, 1.0f, false);
}

void AudioSource::Stop() {
    if (AudioSystem::HasInstance()) AudioSystem::Instance().StopVoices(*this, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip || !CanPlay("PlayOneShot")) return;
    // The scale multiplies the source's live volume: 0.5 on a volume of 0.8 gives a gain of 0.4
    // before attenuation.
    AudioSystem::Instance().StartVoice(*this, clip, volumeScale, true);
}

bool AudioSource::isPlaying() const { return AudioSystem::HasInstance() && AudioSystem::Instance().IsPlaying(*this); }

void AudioSource::PlayClipAtPoint(const std::shared_ptr<AudioClip>& clip, const Vector3& position, float volume) {
    if (!clip || !AudioSystem::HasInstance()) return;
    GameObject* object = GameObject::Create("One shot audio");
    object->transform()->SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    // With this off, enabling the object again later does not replay the clip; the Play below is
    // its one start.
    source->playOnAwake_ = false;
    source->clip_ = clip;
    source->volume_ = std::clamp(volume, 0.0f, 1.0f);
    source->spatial_ = true;
    // Read by AudioSystem::OnRender, which destroys the object when its last voice has ended.
    source->destroyWhenDone_ = true;
    source->Play();
}

}  // namespace engine
