#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// What the server answered: any status code, with the body as received.
struct HttpResponse {
    long statusCode = 0;
    std::vector<std::uint8_t> body;
};

// The request never produced a response (no connection, time-out, TLS failure,
// truncated transfer...); what() is the transport's own description.
struct HttpTransportError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One blocking HTTP GET. Implementations are thread-safe: many threads may call
// get() at once.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Throws HttpTransportError when no response arrived.
    virtual HttpResponse get(const std::string& url) = 0;
};

}  // namespace kestrova
