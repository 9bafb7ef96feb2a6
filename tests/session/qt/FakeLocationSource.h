#pragma once

#include "session/qt/LocationSource.h"

#include <chrono>

namespace kestrova::testing {

// A location source the test drives: it records what the service asked for, and
// the test plays the platform's answers with the emit* functions.
// Threads: interface thread only.
class FakeLocationSource final : public LocationSource {
    Q_OBJECT

public:
    Authorization status = Authorization::authorized;
    int authorizationRequests = 0;
    int locationRequests = 0;
    std::chrono::milliseconds lastTimeout{0};

    Authorization authorization() const override { return status; }
    void requestAuthorization() override { ++authorizationRequests; }
    void requestLocation(std::chrono::milliseconds timeout) override {
        ++locationRequests;
        lastTimeout = timeout;
    }

    void answerAuthorization(Authorization answer) {
        status = answer;
        emit authorizationChanged();
    }
};

}  // namespace kestrova::testing
