// The kestrova-coverage download module: the libcurl transport, loaded by the
// command on its first download (ModuleHttpClient), so that a run over cached
// tiles never loads the network libraries.
#include "elevation/CurlHttpClient.h"

extern "C" __attribute__((visibility("default"))) kestrova::HttpClient* kestrova_new_http_client() {
    return new kestrova::CurlHttpClient();
}
