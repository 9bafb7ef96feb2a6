#pragma once

#include <iosfwd>

namespace kestrova {

// A one-line progress bar with percentage, redrawn in place with a carriage
// return. Not thread-safe: callers report one fraction at a time.
class ProgressBar {
public:
    explicit ProgressBar(std::ostream& out) : out_(out) {}
    // Draws the bar for a fraction 0...1 (clamped).
    void show(double fraction);
    // Ends the line if a bar was drawn.
    void finish();

private:
    std::ostream& out_;
    bool drawn_ = false;
};

}  // namespace kestrova
