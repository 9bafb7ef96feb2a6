#include "itm/HeightSums.h"

namespace kestrova::itm {

HeightSums heightSums(std::span<const double> heights) {
    HeightSums sums;
    sums.heights.resize(heights.size() + 1);
    sums.moments.resize(heights.size() + 1);
    double sum = 0.0;
    double moment = 0.0;
    for (std::size_t i = 0; i < heights.size(); ++i) {
        sums.heights[i] = sum;
        sums.moments[i] = moment;
        sum += heights[i];
        moment += static_cast<double>(i) * heights[i];
    }
    sums.heights[heights.size()] = sum;
    sums.moments[heights.size()] = moment;
    return sums;
}

}  // namespace kestrova::itm
