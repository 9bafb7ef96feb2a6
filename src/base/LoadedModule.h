#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kestrova {

// A module (a shared object built to be loaded at run time) could not be loaded,
// or lacks the entry point asked for; what() names the files tried and the
// loader's reasons.
struct ModuleLoadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A shared object loaded with dlopen (symbols resolved at once, kept to itself)
// and never unloaded from the process: the libraries it brings (a TLS stack,
// for one) may keep process-wide state and threads that must not lose their code.
// Closing the handle only drops this owner's reference.
// Threads: immutable once loaded; symbol() may be called from any thread.
class LoadedModule {
public:
    // The first of `candidates` that loads. Throws ModuleLoadError naming every
    // file tried and why it failed when none does.
    static std::shared_ptr<LoadedModule> loadFirstOf(const std::vector<std::filesystem::path>& candidates);

    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // The address of the entry point `name`; throws ModuleLoadError when the
    // module has none.
    void* symbol(const std::string& name) const;

private:
    LoadedModule(void* handle, std::filesystem::path file) : handle_(handle), file_(std::move(file)) {}

    void* handle_;
    std::filesystem::path file_;
};

}  // namespace kestrova
