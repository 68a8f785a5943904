#pragma once

#include <utility>

namespace engine {

template <class E>
struct EnumNames;

// The two kinds of off-screen marker: a box on the target while it is on screen, an arrow at the
// screen's edge pointing toward it while it is not.
enum class IndicatorType { BOX = 0, ARROW = 1 };

template <>
struct EnumNames<IndicatorType> {
    static constexpr std::pair<const char*, int> values[] = {{"BOX", 0}, {"ARROW", 1}};
};

}  // namespace engine
