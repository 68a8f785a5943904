#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace fuzz {

// One reader of outside input, fed one input. A reader reports bad input its own way (a log line, a refusal);
// whatever escapes that, a crash, a hang or a leak, is a fault.
struct FuzzTarget {
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

const std::vector<FuzzTarget>& FuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);  // nullptr when there is none

// The readers, one per file kind.
void RunScene(const std::uint8_t* data, std::size_t size);
void RunPrefab(const std::uint8_t* data, std::size_t size);
void RunBuildList(const std::uint8_t* data, std::size_t size);
void RunMesh(const std::uint8_t* data, std::size_t size);
void RunHeightmap(const std::uint8_t* data, std::size_t size);
void RunWav(const std::uint8_t* data, std::size_t size);
void RunImage(const std::uint8_t* data, std::size_t size);
void RunFont(const std::uint8_t* data, std::size_t size);
void RunPrefs(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
