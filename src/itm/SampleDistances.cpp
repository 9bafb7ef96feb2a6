#include "itm/SampleDistances.h"

namespace kestrova::itm {

SampleDistances sampleDistances(std::size_t count, double intervalMeters) {
    SampleDistances distances;
    distances.intervalMeters = intervalMeters;
    distances.runningSumsMeters.resize(count);
    distances.reciprocalsPerMeter.resize(count);
    double sum = 0.0;
    for (std::size_t k = 1; k <= count; ++k) {
        sum += intervalMeters;
        distances.runningSumsMeters[k - 1] = sum;
        distances.reciprocalsPerMeter[k - 1] = 1.0 / (static_cast<double>(k) * intervalMeters);
    }
    return distances;
}

}  // namespace kestrova::itm
