#pragma once
// The secondary ad SDK as the game uses it: supported / initialised / initialise,
// ready per placement, show with or without a result callback, consent metadata.

#include <functional>
#include <map>
#include <string>

#include "engine/System.h"

namespace engine::ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
    std::function<void(ShowResult)> resultCallback;
};

struct MetaData {
    std::string category;
    std::map<std::string, std::string> entries;
    void set(const std::string& key, const std::string& value) { entries[key] = value; }
};

class SecondaryAdSdk : public System {
public:
    virtual bool isSupported() const = 0;
    virtual bool isInitialized() const = 0;
    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    // An empty placement means the SDK's default placement.
    virtual bool isReady(const std::string& placement = {}) const = 0;
    virtual void show(const std::string& placement = {}) = 0;
    virtual void show(const std::string& placement, const ShowOptions& options) = 0;
    virtual void setMetaData(const MetaData& metaData) = 0;
};

}  // namespace engine::ads
