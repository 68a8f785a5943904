/*
 * Enters a listener in the audio system's list when it is enabled and takes it out on disabling
 * and destruction, so that no pointer to a dead listener stays behind.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Describe.h"

namespace engine {

void AudioListener::Describe(TypeInfo<AudioListener>&) {}

AudioListener::~AudioListener() {
    if (AudioSystem::HasInstance()) AudioSystem::Instance().RemoveListener(*this);
}

void AudioListener::OnEnable() {
    if (AudioSystem::HasInstance()) AudioSystem::Instance().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (AudioSystem::HasInstance()) AudioSystem::Instance().RemoveListener(*this);
}

}  // namespace engine
