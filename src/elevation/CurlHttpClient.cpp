#include "elevation/CurlHttpClient.h"

#include <curl/curl.h>

#include <chrono>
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

struct Transfer {
    std::vector<std::uint8_t>* body;
    std::size_t maxBodyBytes;
    std::chrono::milliseconds idleTimeout;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastReceived = 0;
    bool tooLarge = false;
    bool idleExpired = false;
};

// Called by curl at least once a second, and more often while data flows.
int watchIdle(void* userData, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* transfer = static_cast<Transfer*>(userData);
    const Clock::time_point now = Clock::now();
    if (received + sent != transfer->lastReceived) {
        transfer->lastReceived = received + sent;
        transfer->lastActivity = now;
        return 0;
    }
    if (now - transfer->lastActivity <= transfer->idleTimeout) return 0;
    transfer->idleExpired = true;
    return 1;  // makes curl abort the transfer
}

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto* transfer = static_cast<Transfer*>(userData);
    const std::size_t bytes = size * count;
    if (transfer->body->size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // makes curl abort the transfer
    }
    transfer->body->insert(transfer->body->end(), data, data + bytes);
    return bytes;
}

}  // namespace

CurlHttpClient::CurlHttpClient(CurlHttpSettings settings) : settings_(settings) { initialiseCurlOnce(); }

HttpResponse CurlHttpClient::get(const std::string& url) {
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) throw HttpTransportError("could not create a libcurl handle");
    CURL* curl = handle.get();

    HttpResponse response;
    Transfer transfer{&response.body, settings_.maxBodyBytes, settings_.idleTimeout};
    char errorText[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.connectTimeout.count()));
    // libcurl has no overall or idle time-out by default, so a server that stops
    // sending mid-body would hang the caller for ever: give up after a quiet spell.
    // (Its low-speed limit averages over several seconds, too coarse for short spells.)
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, watchIdle);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Kestrova/" KESTROVA_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode result = curl_easy_perform(curl);
    if (transfer.idleExpired) {
        throw HttpTransportError("no data received for " + std::to_string(settings_.idleTimeout.count()) + " ms");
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
