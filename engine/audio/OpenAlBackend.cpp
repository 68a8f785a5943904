/*
 * Plays voices through OpenAL sources, using the gain and direction that arrive in each VoiceMix.
 * A handle is an index into sources_: Start takes one from free_ or generates a source, up to
 * kMaxSources, and Stop puts the handle back for reuse. The sources themselves live until the
 * destructor. Sample data is uploaded once per clip into a buffer that its sources share.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

// Each failure undoes the steps before it and sets why. On success the new object takes over the
// device and the context, and its destructor releases them.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& why) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        why = "OpenAL found no device to open";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        why = "OpenAL could not make a context on its device";
        if (context != nullptr) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    if (const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER); name != nullptr) deviceName_ = name;
    // Attenuation is already part of the mix's gain; a distance model here would apply it a second
    // time.
    alDistanceModel(AL_NONE);
    // With the listener fixed at the origin, a direction in its frame can serve as a source's
    // position.
    alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
    sources_.reserve(kMaxSources);
    free_.reserve(kMaxSources);
}

OpenAlBackend::~OpenAlBackend() {
    // OpenAL refuses to delete a buffer that is attached to a source, so the sources let go of
    // theirs before the buffers are deleted.
    for (unsigned source : sources_) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
    }
    if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// Returns 0, OpenAL's value for no buffer, when the buffer cannot be made or filled.
unsigned OpenAlBackend::BufferOf(const std::shared_ptr<AudioClip>& clip) {
    if (auto found = buffers_.find(clip.get()); found != buffers_.end()) return found->second.id;
    ALuint id = 0;
    // OpenAL holds an error until it is read; a leftover one would otherwise be blamed on the call
    // that follows.
    alGetError();
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    const auto& samples = clip->samples();
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip->frequency());
    // A failed upload is not recorded in buffers_, so the next Start with this clip tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_.emplace(clip.get(), Buffer{id, clip});
    return id;
}

int OpenAlBackend::Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix) {
    if (!clip || clip->IsSilent()) return -1;
    // Fetched before a source is chosen, so a failure here takes no handle out of free_.
    const unsigned buffer = BufferOf(clip);
    if (buffer == 0) return -1;
    int handle = -1;
    if (!free_.empty()) {
        handle = free_.back();
        free_.pop_back();
    } else if (static_cast<int>(sources_.size()) < kMaxSources) {
        ALuint source = 0;
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return -1;
        sources_.push_back(source);
        handle = static_cast<int>(sources_.size()) - 1;
    } else {
        // Every source is busy: the voice goes unheard, while AudioSystem goes on counting its
        // time under the handle -1.
        return -1;
    }
    const unsigned source = sources_[static_cast<std::size_t>(handle)];
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // Puts a reused source back at its beginning in the initial state. A voice that starts paused
    // stays in that state until Update finds it there and plays it.
    alSourceRewind(source);
    Apply(source, mix);
    if (!mix.paused) alSourcePlay(source);
    return handle;
}

// A voice straight ahead, direction (0, 0, 1), is placed at (0, 0, -1). OpenAL by default
// positions mono buffers only, so a stereo clip gets its gain but no panning.
void OpenAlBackend::Apply(unsigned source, const VoiceMix& mix) {
    alSourcef(source, AL_GAIN, std::max(mix.gain, 0.0f));
    // OpenAL wants a pitch above zero, so 0 is sent as 0.01; AudioSystem marks such a voice as
    // paused, so it does not creep on.
    alSourcef(source, AL_PITCH, std::clamp(mix.pitch, 0.01f, 4.0f));
    alSourcei(source, AL_LOOPING, mix.loop ? AL_TRUE : AL_FALSE);
    // OpenAL is right-handed with the listener looking down -z; the engine is left-handed, z forward.
    alSource3f(source, AL_POSITION, mix.direction.x, mix.direction.y, -mix.direction.z);
}

void OpenAlBackend::Update(int handle, const VoiceMix& mix) {
    if (handle < 0 || handle >= static_cast<int>(sources_.size())) return;
    const unsigned source = sources_[static_cast<std::size_t>(handle)];
    Apply(source, mix);
    ALint state = AL_STOPPED;
    // The state is asked for first because alSourcePlay on a source that is already playing would
    // restart it from the beginning.
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (mix.paused && state == AL_PLAYING) {
        alSourcePause(source);
    } else if (!mix.paused && (state == AL_PAUSED || state == AL_INITIAL)) {
        alSourcePlay(source);  // a stopped source has reached its end in real time: it is not started again
    }
}

// Call it once for each handle Start gave out: a second call would list the handle in free_ twice
// and two voices would share a source. AudioSystem drops a voice from its list along with the
// call.
void OpenAlBackend::Stop(int handle) {
    if (handle < 0 || handle >= static_cast<int>(sources_.size())) return;
    const unsigned source = sources_[static_cast<std::size_t>(handle)];
    alSourceStop(source);
    // A buffer can be detached only from a source that is not playing or paused, hence the stop
    // before it.
    alSourcei(source, AL_BUFFER, 0);
    free_.push_back(handle);
}

// Gives the device's view, which can differ from AudioSystem::IsPlaying: a paused source, or one
// that has reached its end in real time, is false here.
bool OpenAlBackend::IsSourcePlaying(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(sources_.size())) return false;
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[static_cast<std::size_t>(handle)], AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Reads back what Apply last set, so a handle already given back still reports its old gain; a
// handle out of range gives 0.
float OpenAlBackend::SourceGain(int handle) const {
    if (handle < 0 || handle >= static_cast<int>(sources_.size())) return 0.0f;
    ALfloat gain = 0.0f;
    alGetSourcef(sources_[static_cast<std::size_t>(handle)], AL_GAIN, &gain);
    return gain;
}

}  // namespace engine
