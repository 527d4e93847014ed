#pragma once
// The course's register of balloons, shown one by one as the vehicle passes the
// matching balloon triggers. The class-wide `instance` is the register created last.

#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"

namespace game {

class ballonmovement : public engine::Component {
public:
    std::vector<engine::Ref<engine::Object>> ballons;

    static engine::Ref<ballonmovement> instance;

    void awake() override;
};

}  // namespace game
