#pragma once
// Opens a web address built from the settings' site, a path and a query, when
// its `open` operation runs (a link button in a scene).

#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {

struct QueryParam {
    std::string key;
    std::string value;
};

class WebLink : public Component {
public:
    std::string site;
    std::string path = "/";
    std::vector<QueryParam> query;

    void open();
};

}  // namespace engine
