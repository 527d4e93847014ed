/*
 * Sends web addresses and quit requests to a backend. openWebLink builds an address and passes it
 * to openUrl, which checks it before launch, so both ways in meet the same test.
 */
#include "engine/os/OsServices.h"

#include <memory>

#include "engine/Engine.h"

namespace engine {

// A real backend must be added before the first call here, or the recording one is installed
// instead.
OsServices& OsServices::of(Engine& engine) {
    if (auto* o = engine.system<OsServices>()) return *o;
    return engine.addSystem(std::make_unique<RecordingOs>(engine));
}

bool OsServices::openUrl(const std::string& url) {
    std::string why;
    if (!isSafeWebAddress(url, &why)) {
        engine_.log().warn("not opening \"" + url + "\": " + why);
        return false;
    }
    launch(url);
    return true;
}

bool OsServices::openWebLink(const std::string& site, std::string_view path, const QueryList& query) {
    const WebAddressResult r = buildWebAddress(engine_.content(), site, path, query);
    if (!r.address) {
        engine_.log().warn("cannot build the web address for " + std::string(path) + ": " + r.error);
        return false;
    }
    return openUrl(*r.address);
}

void OsServices::quit() {
    // The backend's hook runs before the engine is asked to stop.
    quitting();
    engine_.requestQuit();
}

bool RecordingOs::openedContaining(std::string_view text) const {
    for (const std::string& u : opened_)
        if (u.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace engine
