#include "elevation/CurlHttpClient.h"

#include <curl/curl.h>

#include <chrono>
#include <exception>
#include <memory>
#include <mutex>

namespace kestrova {

namespace {

// libcurl's process-wide set-up is not thread-safe and must run once before any
// handle is made. It is the one piece of process-wide state here, and it is
// initialised once on first use and never torn down (other code may still use curl).
void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw HttpTransportError("could not initialise libcurl");
    });
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

using Clock = std::chrono::steady_clock;

// What the two callbacks share with get(). Callbacks run inside libcurl's C frames,
// so they never let an exception out: they record it here and abort the transfer.
struct Transfer {
    std::vector<std::uint8_t>* body;
    const CurlHttpSettings& settings;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastMoved = 0;
    Clock::time_point windowStart = lastActivity;
    curl_off_t receivedAtWindowStart = 0;
    bool tooLarge = false;
    bool idleExpired = false;
    bool tooSlow = false;
    std::exception_ptr failure = nullptr;
    const char* failedStep = "";
};

// True when fewer than the minimum bytes a second arrived since the window began.
bool belowMinimumSpeed(const Transfer& transfer, curl_off_t received, Clock::duration elapsed) {
    const auto elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    const auto arrived = received - transfer.receivedAtWindowStart;
    return arrived * 1000 < static_cast<curl_off_t>(transfer.settings.minimumBytesPerSecond) * elapsedMs;
}

// Called by curl at least once a second, and more often while data flows.
int watchTransfer(void* userData, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) noexcept {
    auto* transfer = static_cast<Transfer*>(userData);
    try {
        const Clock::time_point now = Clock::now();
        if (received + sent != transfer->lastMoved) {
            transfer->lastMoved = received + sent;
            transfer->lastActivity = now;
        } else if (now - transfer->lastActivity > transfer->settings.idleTimeout) {
            transfer->idleExpired = true;
            return 1;  // makes curl abort the transfer
        }
        if (transfer->settings.minimumBytesPerSecond > 0 &&
            now - transfer->windowStart >= transfer->settings.speedWindow) {
            if (belowMinimumSpeed(*transfer, received, now - transfer->windowStart)) {
                transfer->tooSlow = true;
                return 1;
            }
            transfer->windowStart = now;
            transfer->receivedAtWindowStart = received;
        }
        return 0;
    } catch (...) {
        transfer->failure = std::current_exception();
        transfer->failedStep = "could not watch the transfer: ";
        return 1;
    }
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) noexcept {
    auto* transfer = static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    try {
        if (transfer->body->size() + bytes > transfer->settings.maxBodyBytes) {
            transfer->tooLarge = true;
            return 0;  // makes curl abort the transfer
        }
        transfer->body->insert(transfer->body->end(), data, data + bytes);
        return bytes;
    } catch (...) {
        transfer->failure = std::current_exception();
        transfer->failedStep = "could not store the response body: ";
        return 0;
    }
}

// The transport error for an exception a callback recorded.
HttpTransportError callbackError(const Transfer& transfer) {
    try {
        std::rethrow_exception(transfer.failure);
    } catch (const std::exception& error) {
        return HttpTransportError(transfer.failedStep + std::string(error.what()));
    } catch (...) {
        return HttpTransportError(transfer.failedStep + std::string("unknown error"));
    }
}

template <typename Value>
void setOption(CURL* curl, CURLoption option, Value value, const char* purpose) {
    const CURLcode result = curl_easy_setopt(curl, option, value);
    if (result != CURLE_OK) {
        throw HttpTransportError(std::string("could not ") + purpose + ": " + curl_easy_strerror(result));
    }
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : settings_(settings) { initialiseCurlOnce(); }

HttpResponse CurlHttpClient::get(const std::string& url) {
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) throw HttpTransportError("could not create a libcurl handle");
    CURL* curl = handle.get();

    HttpResponse response;
    Transfer transfer{&response.body, settings_};
    char errorText[CURL_ERROR_SIZE] = {};

    // Every option is checked: a libcurl that cannot limit the protocols or verify
    // TLS must not fetch anything.
    setOption(curl, CURLOPT_URL, url.c_str(), "set the URL");
    setOption(curl, CURLOPT_NOSIGNAL, 1L, "turn off signals");
    setOption(curl, CURLOPT_FOLLOWLOCATION, 1L, "follow redirects");
    setOption(curl, CURLOPT_MAXREDIRS, 10L, "limit redirects");
    setOption(curl, CURLOPT_PROTOCOLS_STR, "http,https", "limit the protocols to http and https");
    setOption(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https", "limit redirects to http and https");
    setOption(curl, CURLOPT_SSL_VERIFYPEER, 1L, "verify the TLS certificate");
    setOption(curl, CURLOPT_SSL_VERIFYHOST, 2L, "verify the TLS host name");
    setOption(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connectTimeout.count()),
              "set the connect time-out");
    // libcurl has no overall, idle or windowed-speed time-out by default, so a server
    // that stops sending mid-body, or drips, would hold the caller for ever. Its own
    // low-speed limit counts whole seconds, too coarse for short test limits.
    setOption(curl, CURLOPT_NOPROGRESS, 0L, "watch the transfer");
    setOption(curl, CURLOPT_XFERINFOFUNCTION, watchTransfer, "watch the transfer");
    setOption(curl, CURLOPT_XFERINFODATA, &transfer, "watch the transfer");
    setOption(curl, CURLOPT_USERAGENT, "Kestrova/" KESTROVA_VERSION, "set the user agent");
    setOption(curl, CURLOPT_WRITEFUNCTION, appendBody, "receive the body");
    setOption(curl, CURLOPT_WRITEDATA, &transfer, "receive the body");
    setOption(curl, CURLOPT_ERRORBUFFER, static_cast<char*>(errorText), "keep the error text");

    const CURLcode result = curl_easy_perform(curl);
    if (transfer.failure) throw callbackError(transfer);
    if (transfer.idleExpired) {
        throw HttpTransportError("no data received for " + std::to_string(settings_.idleTimeout.count()) + " ms");
    }
    if (transfer.tooSlow) {
        throw HttpTransportError("transfer too slow: less than " + std::to_string(settings_.minimumBytesPerSecond) +
                                 " bytes/s over " + std::to_string(settings_.speedWindow.count()) + " ms");
    }
    if (transfer.tooLarge) throw HttpTransportError("response body larger than " + std::to_string(settings_.maxBodyBytes) + " bytes");
    if (result != CURLE_OK) {
        throw HttpTransportError(errorText[0] != '\0' ? errorText : curl_easy_strerror(result));
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (response.statusCode <= 0) throw HttpTransportError("bad server response");
    return response;
}

}  // namespace kestrova
