#pragma once

#include <stdexcept>
#include <string>

namespace kestrova {

// A station profile that cannot be written or read. what() is a readable
// description, meant to follow "Couldn't save profile: " or "Couldn't load
// profile: ". Immutable value.
class CBProfileError : public std::runtime_error {
public:
    explicit CBProfileError(const std::string& description) : std::runtime_error(description) {}
};

}  // namespace kestrova
