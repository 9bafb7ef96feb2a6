/*
 * Tries the candidates in order and keeps the first that loads, gathering the loader's messages
 * for the error thrown when none does.
 */
#include "base/LoadedModule.h"

#include <dlfcn.h>


namespace kestrova {

std::shared_ptr<LoadedModule> LoadedModule::loadFirstOf(const std::vector<std::filesystem::path>& candidates) {
    std::string reasons;
    for (const std::filesystem::path& file : candidates) {
        // RTLD_NOW makes an unresolved function fail here, where the next candidate can still be
        // tried, and not at its first call.
        if (void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
            return std::shared_ptr<LoadedModule>(new LoadedModule(handle, file));
        }
        // dlerror clears its message when read, so it is called once per failure.
        const char* why = ::dlerror();
        reasons += (reasons.empty() ? "" : "; ") + std::string(why != nullptr ? why : file.string() + ": not loaded");
    }
    throw ModuleLoadError(candidates.empty() ? std::string("no place to look for the module") : reasons);
}

LoadedModule::~LoadedModule() { ::dlclose(handle_); }

void* LoadedModule::symbol(const std::string& name) const {
    if (void* address = ::dlsym(handle_, name.c_str())) return address;
    throw ModuleLoadError(file_.string() + " has no entry point " + name);
}

}  // namespace kestrova
