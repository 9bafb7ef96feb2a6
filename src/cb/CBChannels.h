#pragma once

#include "cb/CBChannel.h"

#include <array>
#include <cstdint>
#include <optional>

// The 40 channels of the 27 MHz Citizens Band. Constant data and pure
// functions: thread-safe.
namespace kestrova::CBChannels {

// In channel-number order. The frequencies are used exactly as listed: channel 23
// lies above 24 and 25, and the steps are not uniform.
inline constexpr std::array<CBChannel, 40> all{{
    {1, 26.965},  {2, 26.975},  {3, 26.985},  {4, 27.005},  {5, 27.015},  {6, 27.025},  {7, 27.035},
    {8, 27.055},  {9, 27.065},  {10, 27.075}, {11, 27.085}, {12, 27.105}, {13, 27.115}, {14, 27.125},
    {15, 27.135}, {16, 27.155}, {17, 27.165}, {18, 27.175}, {19, 27.185}, {20, 27.205}, {21, 27.215},
    {22, 27.225}, {23, 27.255}, {24, 27.235}, {25, 27.245}, {26, 27.265}, {27, 27.275}, {28, 27.285},
    {29, 27.295}, {30, 27.305}, {31, 27.315}, {32, 27.325}, {33, 27.335}, {34, 27.345}, {35, 27.355},
    {36, 27.365}, {37, 27.375}, {38, 27.385}, {39, 27.395}, {40, 27.405},
}};

// Channel 19, 27.185 MHz.
inline constexpr CBChannel defaultChannel = all[18];

// The entry with this number, or nothing (no fall-back to the default).
constexpr std::optional<CBChannel> channel(std::int64_t number) {
    for (const CBChannel& entry : all) {
        if (entry.number == number) return entry;
    }
    return std::nullopt;
}

}  // namespace kestrova::CBChannels
