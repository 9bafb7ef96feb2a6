#pragma once

#include "base/ModuleObject.h"
#include "elevation/HttpClient.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrova {

// An HttpClient whose transport lives in a module loaded on the first request,
// so that a program which only reads cached tiles never loads the network
// libraries. The module's entry point `entryPoint` has the type
// `kestrova::HttpClient* ()` and gives a new client. When no candidate loads,
// the request throws HttpTransportError saying so (the next request tries again).
// Thread-safe, as ModuleObject and the module's client are.
class ModuleHttpClient final : public HttpClient {
public:
    ModuleHttpClient(std::vector<std::filesystem::path> candidates, std::string entryPoint)
        : transport_(std::move(candidates), std::move(entryPoint), "download") {}

    HttpResponse get(const std::string& url, std::stop_token stop) override;

private:
    ModuleObject<HttpClient, HttpTransportError> transport_;
};

}  // namespace kestrova
