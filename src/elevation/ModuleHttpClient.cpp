#include "elevation/ModuleHttpClient.h"

namespace kestrova {

HttpResponse ModuleHttpClient::get(const std::string& url, std::stop_token stop) {
    std::shared_ptr<HttpClient> transport;
    try {
        transport = transport_.get();
    } catch (const ModuleLoadError& error) {
        throw HttpTransportError(std::string("the download module could not be loaded: ") + error.what());
    }
    return transport->get(url, std::move(stop));
}

}  // namespace kestrova
