// The selection behind the terrain irregularity: the value at a rank from the
// top and from the bottom, checked against a full sort over sets of every
// size it takes, with ties, in order, in reverse and shaped like terrain.
#include "itm/TailSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace kestrova::itm {
namespace {

void expectRanksOf(const std::vector<double>& values, const std::string& name) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (std::size_t rank = 1; rank <= values.size(); ++rank) {
        const auto tails = TailSelection::select(values, rank);
        ASSERT_EQ(tails.highest, sorted[rank - 1]) << name << ", " << values.size() << " values, rank " << rank;
        ASSERT_EQ(tails.lowest, sorted[values.size() - rank]) << name << ", " << values.size() << " values, rank "
                                                               << rank;
    }
}

TEST(ItmTailSelection, FindsBothRanksInSetsOfEverySize) {
    std::mt19937 random(7);
    std::normal_distribution<double> spread(0.0, 40.0);
    std::uniform_int_distribution<int> few(-3, 3);
    for (std::size_t size = 1; size <= TailSelection::maximumCount; ++size) {
        std::vector<double> continuous;
        std::vector<double> ties;
        std::vector<double> terrain;
        for (std::size_t i = 0; i < size; ++i) {
            continuous.push_back(spread(random));
            ties.push_back(few(random));
            const double x = static_cast<double>(i);
            terrain.push_back(30.0 * std::sin(x / 17.0) + 12.0 * std::sin(x / 5.0 + 1.0) + 0.1 * spread(random));
        }
        expectRanksOf(continuous, "random");
        expectRanksOf(ties, "many ties");
        expectRanksOf(terrain, "terrain-like");
        std::sort(continuous.begin(), continuous.end());
        expectRanksOf(continuous, "ascending");
        std::reverse(continuous.begin(), continuous.end());
        expectRanksOf(continuous, "descending");
        expectRanksOf(std::vector<double>(size, 12.5), "all equal");
    }
}

TEST(ItmTailSelection, OneOutlierAmongEqualValues) {
    // The sample that picks the pivots sees none of the outliers.
    for (std::size_t size : {35u, 36u, 100u, 245u}) {
        std::vector<double> values(size, 0.0);
        values[1] = 500.0;
        values[size - 2] = -500.0;
        expectRanksOf(values, "outliers");
    }
}

TEST(ItmTailSelection, AboutALineSelectsAmongTheDifferences) {
    std::mt19937 random(5);
    std::normal_distribution<double> spread(0.0, 40.0);
    for (std::size_t size = 1; size <= TailSelection::maximumCount; size += 7) {
        std::vector<double> values;
        for (std::size_t i = 0; i < size; ++i) values.push_back(300.0 + 0.8 * static_cast<double>(i) + spread(random));
        // Outliers the pivot sample passes over, so that the whole set is searched too.
        std::vector<double> outliers(size, 100.0);
        if (size > 3) {
            outliers[1] = 900.0;
            outliers[size - 2] = -900.0;
        }
        for (const auto* set : {&values, &outliers}) {
            const double intercept = 290.0;
            const double slope = 0.75;
            std::vector<double> differences;
            for (std::size_t j = 0; j < size; ++j) {
                differences.push_back((*set)[j] - (intercept + slope * static_cast<double>(j)));
            }
            for (std::size_t rank = 1; rank <= size; rank += 3) {
                const auto expected = TailSelection::select(differences, rank);
                const auto actual = TailSelection::selectAboutLine(*set, rank, intercept, slope);
                ASSERT_EQ(actual.highest, expected.highest) << size << " values, rank " << rank;
                ASSERT_EQ(actual.lowest, expected.lowest) << size << " values, rank " << rank;
            }
        }
    }
}

}  // namespace
}  // namespace kestrova::itm
