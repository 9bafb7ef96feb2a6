#include "cb/CBBandPlans.h"

#include "base/AsciiText.h"
#include "cb/CBChannels.h"

#include <charconv>
#include <cmath>

namespace kestrova::CBBandPlans {

namespace {

using CBBandPlanTable::ChannelRun;

bool used(const ChannelRun& run) { return run.first != 0; }

double frequencyMHz(const ChannelRun& run, std::int64_t number) {
    std::int64_t hz = run.hz + run.stepHz * (number - run.first);
    if (run.usFrequencies) {
        const auto us = CBChannels::channel(number);
        hz = std::llround(us.value_or(CBChannels::defaultChannel).frequencyMHz * 1e6) + run.hz;
    }
    return static_cast<double>(hz) / 1e6;
}

bool sameSet(std::string_view a, std::string_view b) { return lowerAscii(a) == lowerAscii(b); }

// The run holding the channel of that number in `set` (empty: the first set's).
const ChannelRun* runOf(CBBandPlan which, std::string_view set, std::int64_t number) {
    const auto& runs = plan(which).runs;
    const std::string_view wanted = set.empty() ? runs.front().set : set;
    for (const ChannelRun& run : runs) {
        if (used(run) && sameSet(run.set, wanted) && number >= run.first && number <= run.last) return &run;
    }
    return nullptr;
}

}  // namespace

const CBBandPlanTable::Plan& plan(CBBandPlan which) {
    for (const auto& entry : CBBandPlanTable::plans) {
        if (entry.plan == which) return entry;
    }
    return CBBandPlanTable::plans.front();
}

std::vector<CBChannel> channels(CBBandPlan which) {
    std::vector<CBChannel> all;
    for (const ChannelRun& run : plan(which).runs) {
        if (!used(run)) continue;
        for (std::int64_t n = run.first; n <= run.last; ++n) all.push_back({n, frequencyMHz(run, n), run.set});
    }
    return all;
}

std::optional<CBChannel> channel(CBBandPlan which, std::string_view set, std::int64_t number) {
    const ChannelRun* run = runOf(which, set, number);
    if (!run) return std::nullopt;
    return CBChannel{number, frequencyMHz(*run, number), run->set};
}

CBChannel defaultChannel(CBBandPlan which) {
    return channel(which, {}, CBChannels::defaultChannel.number).value_or(CBChannels::defaultChannel);
}

std::string_view setOf(CBBandPlan which, const CBChannel& channel) {
    return sameSet(channel.set, plan(which).runs.front().set) ? std::string_view{} : channel.set;
}

CBEmission::Mask emissions(CBBandPlan which, const CBChannel& channel) {
    const ChannelRun* run = runOf(which, channel.set, channel.number);
    if (!run) return 0;
    if (setOf(which, channel).empty()) {
        for (const auto& entry : plan(which).uses) {
            if (entry.number == channel.number) return entry.emissions;
        }
    }
    return run->emissions;
}

std::string_view use(CBBandPlan which, const CBChannel& channel) {
    if (!setOf(which, channel).empty()) return {};
    for (const auto& entry : plan(which).uses) {
        if (entry.number != 0 && entry.number == channel.number) return entry.use;
    }
    return {};
}

std::string useSentence(CBBandPlan which, const CBChannel& channel) {
    const std::string_view purpose = use(which, channel);
    if (purpose.empty()) return {};
    return "Channel " + std::to_string(channel.number) + " is the " + std::string(purpose) + " channel.";
}

std::string key(const CBChannel& channel) {
    return std::string(channel.set) + std::to_string(channel.number);
}

std::optional<CBChannel> channelByKey(CBBandPlan which, std::string_view key) {
    std::size_t digits = 0;
    while (digits < key.size() && ((key[digits] >= 'A' && key[digits] <= 'Z') || (key[digits] >= 'a' && key[digits] <= 'z'))) {
        ++digits;
    }
    const std::string_view set = key.substr(0, digits);
    std::string_view number = key.substr(digits);
    if (!set.empty() && !number.empty() && number.front() == ' ') number.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    // A set's name must be one the plan has; without one, the first set.
    if (!set.empty()) {
        bool known = false;
        for (const ChannelRun& run : plan(which).runs) known = known || (used(run) && !run.set.empty() && sameSet(run.set, set));
        if (!known) return std::nullopt;
    }
    return channel(which, set, value);
}

std::string keyRange(CBBandPlan which) {
    const auto all = channels(which);
    const std::string_view firstSet = plan(which).runs.front().set;
    std::int64_t low = all.front().number, high = all.front().number;
    std::string sets;
    for (const ChannelRun& run : plan(which).runs) {
        if (!used(run)) continue;
        if (sameSet(run.set, firstSet)) {
            low = std::min(low, run.first);
            high = std::max(high, run.last);
        }
        if (!run.set.empty()) {
            sets += (sets.empty() ? ", " : " or ") + std::string(run.set) + std::to_string(run.first) + " to "
                    + std::string(run.set) + std::to_string(run.last);
        }
    }
    const std::string plain = std::to_string(low) + " to " + std::to_string(high);
    return firstSet.empty() ? plain : plain + " (" + std::string(firstSet) + ")" + sets;
}

}  // namespace kestrova::CBBandPlans
