// Who still wants a cell being loaded: the transfer is abandoned exactly when the
// last interested caller has gone, however each of them went.
#include "elevation/CellLoad.h"

#include <gtest/gtest.h>

#include <optional>
#include <stop_token>

namespace kestrova {
namespace {

TEST(CellLoadInterest, TheTransferStopsOnceTheLastInterestedCallerHasGone) {
    // How the waiter goes before the loader is stopped.
    const struct {
        const char* how;
        bool stopTheWaiter;  // else it ends without its stop: a waiter woken by its
                             // stop can end before that stop's own callback has run
    } cases[] = {{"waiter stopped", true}, {"waiter ended", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        CellLoad load(true);
        std::stop_source loaderStop;
        std::stop_source waiterStop;
        {
            const CellLoad::Interest loader(load, loaderStop.get_token());
            {
                const CellLoad::Interest waiter(load, waiterStop.get_token());
                if (c.stopTheWaiter) waiterStop.request_stop();
            }
            EXPECT_FALSE(load.transferStop().stop_requested()) << "the loader still wants the cell";
            loaderStop.request_stop();
            EXPECT_TRUE(load.transferStop().stop_requested());
            waiterStop.request_stop();  // a late stop of a waiter already gone changes nothing
        }
    }
}

TEST(CellLoadInterest, AnAlreadyStoppedCallerLeavesAtOnceAndAFinishedLoadIsNeverAbandoned) {
    {
        CellLoad load(true);
        std::stop_source stopped;
        stopped.request_stop();
        const CellLoad::Interest interest(load, stopped.get_token());
        EXPECT_TRUE(load.transferStop().stop_requested());
    }
    {
        CellLoad load(true);
        std::stop_source stop;
        {
            const CellLoad::Interest interest(load, stop.get_token());
            load.finish(std::nullopt);
        }
        stop.request_stop();
        EXPECT_FALSE(load.transferStop().stop_requested());
    }
}

}  // namespace
}  // namespace kestrova
