#include "cb/CBChannel.h"

#include "base/TextFormat.h"

#include <ostream>

namespace kestrova {

namespace {

// Three decimals, more only for the UK's 1.25 kHz offset: 27.185, 27.78125.
std::string frequencyText(double frequencyMHz) {
    std::string text = TextFormat::fixed(frequencyMHz, 5);
    const std::size_t point = text.find('.');
    while (point != std::string::npos && text.size() > point + 4 && text.back() == '0') text.pop_back();
    return text;
}

}  // namespace

std::string CBChannel::displayName() const {
    const std::string name = set.empty() ? std::string("Channel") : std::string(set);
    return name + " " + TextFormat::integer(number) + " \u2014 " + frequencyText(frequencyMHz) + " MHz";
}

std::ostream& operator<<(std::ostream& out, const CBChannel& channel) {
    out << "CBChannel{";
    if (!channel.set.empty()) out << channel.set << " ";
    return out << channel.number << ", " << channel.frequencyMHz << " MHz}";
}

}  // namespace kestrova
