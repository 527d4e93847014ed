/*
 * Copies the query pairs in their configured order and passes them with site and path to the OS
 * services.
 */
#include "engine/os/WebLink.h"

#include "engine/Engine.h"
#include "engine/os/OsServices.h"

namespace engine {

void WebLink::open() {
    QueryList q;
    for (const QueryParam& p : query) q.emplace_back(p.key, p.value);
    OsServices::of(engine()).openWebLink(site, path, q);
}

}  // namespace engine
