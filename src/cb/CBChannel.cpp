#include "cb/CBChannel.h"

#include "base/TextFormat.h"

#include <ostream>

namespace kestrova {

std::string CBChannel::displayName() const {
    return "Channel " + TextFormat::integer(number) + " \u2014 " + TextFormat::fixed(frequencyMHz, 3) + " MHz";
}

std::ostream& operator<<(std::ostream& out, const CBChannel& channel) {
    return out << "CBChannel{" << channel.number << ", " << channel.frequencyMHz << " MHz}";
}

}  // namespace kestrova
