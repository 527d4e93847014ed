/*
 * Describes the query parameter record and the web link component to the type registry, with the
 * names by which their members are reached.
 */
#include "engine/os/OsTypes.h"

#include "engine/Reflection.h"
#include "engine/os/WebLink.h"

namespace engine {

void registerOsTypes(TypeRegistry& r) {
    r.record<QueryParam>("QueryParam").field("key", &QueryParam::key).field("value", &QueryParam::value);
    r.component<WebLink>("WebLink")
        .field("site", &WebLink::site)
        .field("path", &WebLink::path)
        .field("query", &WebLink::query)
        .op("open", &WebLink::open);
}

}  // namespace engine
