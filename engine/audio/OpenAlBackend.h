#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct ALCdevice_struct;  // OpenAL's ALCdevice and ALCcontext
struct ALCcontext_struct;

namespace engine {

// OpenAL Soft on the system's default device. Distances are the front's business: OpenAL's
// distance model is off and sources sit around a listener at the origin only to be panned.
class OpenAlBackend final : public AudioBackend {
public:
    // The default device, or nullptr with why it did not open.
    static std::unique_ptr<OpenAlBackend> Open(std::string& why);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    const char* name() const override { return "OpenAL"; }
    const std::string& deviceName() const { return deviceName_; }
    int Start(const std::shared_ptr<AudioClip>& clip, const VoiceMix& mix) override;
    void Update(int handle, const VoiceMix& mix) override;
    void Stop(int handle) override;

    // For tests: whether OpenAL reports the voice's source as playing, and its gain.
    bool IsSourcePlaying(int handle) const;
    float SourceGain(int handle) const;

    static constexpr int kMaxSources = 128;

private:
    struct Buffer {
        unsigned id = 0;
        std::shared_ptr<AudioClip> clip;  // keeps the clip, so its address is never reused by another
    };

    OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context);
    unsigned BufferOf(const std::shared_ptr<AudioClip>& clip);
    void Apply(unsigned source, const VoiceMix& mix);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::string deviceName_;
    std::vector<unsigned> sources_;  // by handle
    std::vector<int> free_;          // handles not in use
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace engine
