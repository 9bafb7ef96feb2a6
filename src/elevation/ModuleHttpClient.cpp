#include "elevation/ModuleHttpClient.h"

namespace kestrova {

HttpResponse ModuleHttpClient::get(const std::string& url, std::stop_token stop) {
    return transport_.get()->get(url, std::move(stop));
}

}  // namespace kestrova
