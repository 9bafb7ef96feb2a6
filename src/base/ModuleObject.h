#pragma once

#include "base/LoadedModule.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

// An object made by a module that is loaded on the first call of get(): the
// module's entry point `entryPoint`, of type `Interface* ()`, gives a new object
// (ownership passes). The object keeps its module loaded while anyone holds it.
// When no candidate loads, get() throws ModuleLoadError, and the next call tries
// again; given the module's `name`, it throws LoadFailure("the NAME module could
// not be loaded: " followed by the ModuleLoadError's text) instead. Thread-safe:
// get() may be called from any number of threads; the module is loaded without
// the lock held, and when two first calls race, both load (the loader counts
// references) and one object is kept.
template <typename Interface, typename LoadFailure = ModuleLoadError>
class ModuleObject {
public:
    ModuleObject(std::vector<std::filesystem::path> candidates, std::string entryPoint, std::string name = {})
        : candidates_(std::move(candidates)), entryPoint_(std::move(entryPoint)), name_(std::move(name)) {}

    std::shared_ptr<Interface> get() {
        {
            const std::lock_guard lock(mutex_);
            if (object_) return object_;
        }
        std::shared_ptr<Interface> fresh;
        try {
            fresh = load();
        } catch (const ModuleLoadError& error) {
            if (name_.empty()) throw;
            throw LoadFailure("the " + name_ + " module could not be loaded: " + error.what());
        }
        const std::lock_guard lock(mutex_);
        if (!object_) object_ = std::move(fresh);
        return object_;
    }

private:
    // The module's object, and the module that holds its code (released after it).
    struct Held {
        std::shared_ptr<LoadedModule> module;
        std::unique_ptr<Interface> object;
    };

    std::shared_ptr<Interface> load() const {
        auto held = std::make_shared<Held>();
        held->module = LoadedModule::loadFirstOf(candidates_);
        using Make = Interface* (*)();
        held->object.reset(reinterpret_cast<Make>(held->module->symbol(entryPoint_))());
        if (!held->object) throw ModuleLoadError(held->module->file().string() + " made nothing");
        Interface* object = held->object.get();
        return std::shared_ptr<Interface>(std::move(held), object);
    }

    const std::vector<std::filesystem::path> candidates_;
    const std::string entryPoint_;
    const std::string name_;
    std::mutex mutex_;  // guards object_ only
    std::shared_ptr<Interface> object_;
};

}  // namespace kestrova
