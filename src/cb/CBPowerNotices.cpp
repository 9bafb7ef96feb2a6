#include "cb/CBPowerNotices.h"

#include "base/TextFormat.h"
#include "cb/CBBandPlans.h"
#include "cb/CBEmission.h"

namespace kestrova {

std::optional<std::string> limitWarning(CBBandPlan plan, const CBChannel& channel, CBPowerMode mode, double watts) {
    const auto& rules = CBBandPlans::plan(plan);
    if (!rules.limitNamesEmissions) return limitWarning(mode, watts);
    const CBEmission::Mask allowed = CBEmission::ofPowerMode(mode) & CBBandPlans::emissions(plan, channel);
    if (allowed == 0) return std::nullopt;
    const bool ssb = mode == CBPowerMode::ssbPEP;
    const double limit = ssb ? rules.ssbLimitWatts : rules.carrierLimitWatts;
    if (!(watts > limit)) return std::nullopt;
    return TextFormat::general(watts) + " W is above the " + std::string(rules.ruleName) + " CB limit of "
           + TextFormat::general(limit) + (ssb ? " W PEP (" : " W (") + CBEmission::names(allowed, "/") + ").";
}

std::string limitsSentence(CBBandPlan plan) {
    const auto& rules = CBBandPlans::plan(plan);
    CBEmission::Mask allowed = 0;
    for (const CBChannel& channel : CBBandPlans::channels(plan)) allowed |= CBBandPlans::emissions(plan, channel);
    const std::string carrier = CBEmission::names(allowed & CBEmission::ofPowerMode(CBPowerMode::amCarrier), "/");
    return std::string(rules.ruleName) + " limits: " + TextFormat::general(rules.carrierLimitWatts)
           + (rules.limitNamesEmissions ? " W (" : " W carrier (") + carrier + "), "
           + TextFormat::general(rules.ssbLimitWatts) + " W PEP (SSB).";
}

std::optional<std::string> modeWarning(CBBandPlan plan, const CBChannel& channel, CBPowerMode mode) {
    const CBEmission::Mask allowed = CBBandPlans::emissions(plan, channel);
    const CBEmission::Mask refused = CBEmission::ofPowerMode(mode) & ~allowed;
    if (refused == 0) return std::nullopt;
    const std::string where = channel.set.empty()
                                  ? std::string(CBBandPlans::plan(plan).ruleName) + " channel " + std::to_string(channel.number)
                                  : std::string(channel.set) + " " + std::to_string(channel.number);
    const std::string_view use = CBBandPlans::use(plan, channel);
    return CBEmission::names(refused, " and ") + (CBEmission::count(refused) > 1 ? " are" : " is")
           + " not allowed on " + where + (use.empty() ? "" : ", the " + std::string(use) + " channel") + ": "
           + CBEmission::names(allowed, " and ") + " only.";
}

}  // namespace kestrova
