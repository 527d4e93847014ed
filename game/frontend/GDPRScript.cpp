/*
 * Runs the consent step at start-up. With an answer already stored, awake() hides the panel and
 * schedules the next scene; otherwise nothing moves until a button calls answer(), which informs
 * the ad SDKs, saves the result and then schedules the same scene change.
 */
#include "game/frontend/GDPRScript.h"

#include "engine/Engine.h"
#include "engine/ads/PrimaryAdSdk.h"
#include "engine/ads/SecondaryAdSdk.h"
#include "engine/os/OsServices.h"
#include "game/core/Keys.h"
#include "game/core/Scenes.h"
#include "game/core/Links.h"
#include "game/frontend/MenuSupport.h"

namespace game {

namespace {
constexpr float kWaitBeforeNextScene = 2.f;
}  // namespace

void GDPRScript::awake() {
    // Tests whether there was an answer, not which one: after a rejection the panel is skipped
    // too.
    if (prefs().getInt(keys::kConsentAnswered) != 1) return;  // the panel stays up for an answer
    menu::setActive(PrivacyPenal, false);
    invoke("PlayScene", kWaitBeforeNextScene);
}

void GDPRScript::AcceptGdprButton() { answer(true); }
void GDPRScript::RejectGdprButton() { answer(false); }

void GDPRScript::answer(bool accepted) {
    engine::ads::MetaData consent;
    consent.category = "gdpr";
    consent.set("consent", accepted ? "true" : "false");
    // Each SDK is looked up on its own, so a missing one costs a log line and does not stop the
    // other or the saving below.
    if (auto* secondary = engine().system<engine::ads::SecondaryAdSdk>())
        secondary->setMetaData(consent);
    else
        log().write(menu::where(*this) + ": no secondary ad SDK; the consent answer is only stored");
    if (auto* primary = engine().system<engine::ads::PrimaryAdSdk>())
        primary->setConsent(accepted);
    else
        log().write(menu::where(*this) + ": no primary ad SDK; the consent answer is only stored");

    // Stored and saved before the panel goes, so a launch cut short in the wait is not asked again.
    prefs().setInt(keys::kConsentAccepted, accepted ? 1 : 0);
    prefs().setInt(keys::kConsentAnswered, 1);
    prefs().save();

    menu::setActive(PrivacyPenal, false);
    invoke("PlayScene", kWaitBeforeNextScene);
}

void GDPRScript::PrivacyLink() {
    engine::OsServices::of(engine()).openWebLink(links::kPrivacySite, links::kPrivacyPath);
}

void GDPRScript::PlayScene() { scenes().load(scenes::kAfterConsentIndex, engine::LoadMode::Sync); }

}  // namespace game
