#pragma once
// The desktop's operating system services: web addresses go to the system's
// opener through SDL (never a shell), and quitting stops the loop after the
// frame. Addresses opened are also kept, for tests and the scenario runner.

#include <string>
#include <vector>

#include "engine/os/OsServices.h"

namespace platform::window {

class SdlOs : public engine::OsServices {
public:
    using engine::OsServices::OsServices;
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    void launch(const std::string& url) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace platform::window
