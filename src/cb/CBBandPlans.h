#pragma once

#include "cb/CBBandPlan.h"
#include "cb/CBBandPlanTable.h"
#include "cb/CBChannel.h"
#include "cb/CBEmission.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The channels of a band plan, read from CBBandPlanTable, and the texts that
// name them. Pure functions over constant data: thread-safe.
namespace kestrova::CBBandPlans {

const CBBandPlanTable::Plan& plan(CBBandPlan plan);

// Every channel, in the pickers' order (the first set, then the second).
std::vector<CBChannel> channels(CBBandPlan plan);

// The channel of that number in `set` (a set's name in any case; empty: the
// plan's first set), or nothing (no fall-back).
std::optional<CBChannel> channel(CBBandPlan plan, std::string_view set, std::int64_t number);

// Channel 19 of the plan's first set.
CBChannel defaultChannel(CBBandPlan plan);

// Empty for a channel of the plan's first set, else its set's name: what a
// station keeps beside the number.
std::string_view setOf(CBBandPlan plan, const CBChannel& channel);

// The emissions the plan allows on the channel.
CBEmission::Mask emissions(CBBandPlan plan, const CBChannel& channel);

// What the plan sets the channel aside for ("emergency"), or empty.
std::string_view use(CBBandPlan plan, const CBChannel& channel);

// "Channel 9 is the emergency channel." for a channel set aside for a use; empty otherwise.
std::string useSentence(CBBandPlan plan, const CBChannel& channel);

// The channel as the command takes it: "19", or "UK19" / "CEPT19" in a plan of two sets.
std::string key(const CBChannel& channel);

// A key read back: a number (the first set), or a set's name in any case and a
// number ("CEPT19", "uk 19"); nothing when the plan has no such channel.
std::optional<CBChannel> channelByKey(CBBandPlan plan, std::string_view key);

// The keys the plan takes, for a refusal: "1 to 80", "1 to 40 (UK), UK1 to UK40 or CEPT1 to CEPT40".
std::string keyRange(CBBandPlan plan);

}  // namespace kestrova::CBBandPlans
