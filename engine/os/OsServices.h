#pragma once
// The operating system as the game uses it: open a web address (the app store
// or the browser) and quit the application. A backend implements launch(); the
// headless twin records both. Quitting asks the engine to stop after the frame.

#include <string>
#include <string_view>
#include <vector>

#include "engine/System.h"
#include "engine/os/WebAddress.h"

namespace engine {

class Engine;

class OsServices : public System {
public:
    explicit OsServices(Engine& engine) : engine_(engine) {}
    // The engine's services; a recording twin is installed when none is yet.
    static OsServices& of(Engine& engine);

    // Opens a plain http(s) address; anything else is refused with a log line. Returns whether it went out.
    bool openUrl(const std::string& url);
    // Builds the address from the settings' site, the path and the query, and opens it.
    bool openWebLink(const std::string& site, std::string_view path, const QueryList& query = {});
    void quit();

protected:
    // Hands the address to the system (never through a shell).
    virtual void launch(const std::string& url) = 0;
    virtual void quitting() {}
    Engine& engine_;
};

class RecordingOs : public OsServices {
public:
    using OsServices::OsServices;

    const std::vector<std::string>& opened() const { return opened_; }
    // An address containing `text` was opened.
    bool openedContaining(std::string_view text) const;
    int quitRequests() const { return quits_; }

protected:
    void launch(const std::string& url) override { opened_.push_back(url); }
    void quitting() override { ++quits_; }

private:
    std::vector<std::string> opened_;
    int quits_ = 0;
};

}  // namespace engine
