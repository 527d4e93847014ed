#pragma once
// The consent panel of the first launch: waits for accept or reject, hands the
// answer to both ad SDKs, stores and saves it, and moves on to build index 1
// two seconds later. Once answered, later launches skip the panel.

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"

namespace game {

class GDPRScript : public engine::Component {
public:
    engine::Ref<engine::Object> PrivacyPenal;

    void awake() override;

    void AcceptGdprButton();
    void RejectGdprButton();
    void PrivacyLink();
    void PlayScene();  // delayed call only

private:
    void answer(bool accepted);
};

}  // namespace game
