#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/prefs/PreferenceStore.h"

namespace test {

// Values that tend to break a store: the integer limits, a written zero, empty, multi-byte and NUL-holding text,
// quotes and SQL in both keys and values.
inline const std::vector<std::pair<std::string, int>> SampleInts = {
    {"Mission", 7},       {"negative", -42},   {"smallest", INT_MIN},
    {"largest", INT_MAX}, {"written zero", 0}, {"'); DROP TABLE prefs;--", 13},
};

inline const std::vector<std::pair<std::string, std::string>> SampleStrings = {
    {"Control", "Gyro"},
    {"empty", ""},
    {"unicode", "Überschall ✈ 音速 🛩"},
    {"quotes", "it's a \"quoted\" `text`"},
    {"sql", "'); DROP TABLE prefs;--"},
    {"lines", "first\nsecond\r\n\ttabbed"},
    {"nul inside", std::string("before\0after", 12)},
    {"Schlüssel ✈", "unicode key"},
};

// Overwrites a first value on purpose, so a store that keeps the first write instead of the last is caught.
inline void WriteSamples(engine::PreferenceStore& store) {
    for (const auto& [key, value] : SampleInts) {
        store.SetInt(key, value == 0 ? 1 : 0);
        store.SetInt(key, value);
    }
    for (const auto& [key, value] : SampleStrings) {
        store.SetString(key, value + "stale");
        store.SetString(key, value);
    }
}

inline void ExpectSamples(const engine::PreferenceStore& store) {
    for (const auto& [key, value] : SampleInts) {
        EXPECT_EQ(store.GetInt(key), value) << key;
        EXPECT_EQ(store.GetString(key), "") << key;
    }
    for (const auto& [key, value] : SampleStrings) {
        EXPECT_EQ(store.GetString(key), value) << key;
        EXPECT_EQ(store.GetInt(key), 0) << key;
    }
}

}  // namespace test
