// Web addresses from the settings, what may be opened, and quitting.

#include "TestSupport.h"
#include "engine/os/OsServices.h"
#include "engine/os/WebAddress.h"

using namespace testing_support;

namespace {

// Gives each test the recording service of its current engine, which notes addresses and quit
// requests so they can be checked afterwards.
struct Os : EngineFixture {
    engine::RecordingOs* os = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        install();
    }
    // The cast yields null if the engine carries another kind of service. The pointer belongs to
    // the engine, so it has to be fetched again whenever the engine is replaced.
    void install() { os = dynamic_cast<engine::RecordingOs*>(&engine::OsServices::of(*engine)); }
    // A fresh engine over new settings.
    void settings(const std::string& json) {
        // The order matters: the file must exist before the new engine reads it, and install()
        // must come last or os would still point into the previous engine.
        content.write("settings.json", json);
        makeEngine();
        install();
    }
};

TEST(Urls, EncodeEverythingButUnreservedCharacters) {
    EXPECT_EQ(engine::urlEncode("com.quillmoor-game_1~"), "com.quillmoor-game_1~");
    // A space becomes %20 rather than a plus sign, and a literal plus becomes %2B, so the two stay
    // distinct.
    EXPECT_EQ(engine::urlEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    // Encoding works byte by byte: the two UTF-8 bytes of one accented letter give two escapes.
    EXPECT_EQ(engine::urlEncode("\xC3\xA9"), "%C3%A9");
}

TEST_F(Os, AddressesAreBuiltFromTheSettingsAndEncoded) {
    // "store" has its own scheme and host, with the scheme lowered to https. "maker" has no entry,
    // so it takes both from the top level of "links".
    settings(R"({"links": {"scheme": "http", "host": "fallback.example", "store": {"scheme": "HTTPS", "host": "store.example.com:8443"}}})");
    struct Case {
        const char* site;
        const char* path;
        engine::QueryList query;
        const char* want;
    } cases[] = {
        {"store", "/store/apps/developer", {{"id", "Quillmoor"}}, "https://store.example.com:8443/store/apps/developer?id=Quillmoor"},
        {"store", "/search", {{"q", "stunt & drive"}, {"hl", "en"}}, "https://store.example.com:8443/search?q=stunt%20%26%20drive&hl=en"},
        {"maker", "/privacy-policy.php", {}, "http://fallback.example/privacy-policy.php"},
        {"maker", "a page", {}, "http://fallback.example/a%20page"},
    };
    for (const auto& c : cases) {
        const auto r = engine::buildWebAddress(engine->content(), c.site, c.path, c.query);
        // Stops the test here on failure, because the next line dereferences the address.
        ASSERT_TRUE(r.address) << r.error;
        EXPECT_EQ(*r.address, c.want);
    }
    // Without settings: neutral defaults.
    settings("{}");
    EXPECT_EQ(*engine::buildWebAddress(engine->content(), "store", "/x").address, "https://example.com/x");
}

TEST_F(Os, BadSettingsAreNamedAndNothingOpens) {
    struct Case {
        const char* settings;
        const char* says;
    } cases[] = {
        {R"({"links": {"store": {"scheme": "ftp"}}})", "settings.json: links.store.scheme: \"ftp\" is not http or https"},
        {R"({"links": {"store": {"host": "exa mple.com"}}})", "settings.json: links.store.host: \"exa mple.com\" is not a host name"},
        {R"({"links": {"host": "example.com/evil"}})", "settings.json: links.host"},
        {R"({"links": {"store": {"host": 7}}})", "settings.json: links.store.host: expected a text"},
        {R"({"links": )", "settings.json:1:"},
    };
    for (const auto& c : cases) {
        // Each case gets a new engine, so the opened list and the log hold nothing from the case
        // before.
        settings(c.settings);
        EXPECT_FALSE(os->openWebLink("store", "/apps"));
        EXPECT_TRUE(os->opened().empty());
        const auto& lines = engine->log().recent();
        ASSERT_FALSE(lines.empty());
        // The complaint must be the newest log line. Matching a fragment leaves the rest of the
        // wording free; for the cut-off JSON it is the file name and line number.
        EXPECT_NE(lines.back().find(c.says), std::string::npos) << lines.back();
    }
}

TEST_F(Os, OnlyPlainWebAddressesAreOpened) {
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://example.com/a b", "https://",
                            "https://exa\"mple.com/", "https://example.com/\n", "market://details?id=x", "-https://x.com"})
        EXPECT_FALSE(os->openUrl(bad)) << bad;
    // A refused address must not be recorded either, so the false result alone isn't enough.
    EXPECT_TRUE(os->opened().empty());
    EXPECT_TRUE(os->openUrl("https://example.com/store/apps/developer?id=Quill%20moor"));
    EXPECT_TRUE(os->openedContaining("id=Quill%20moor"));
}

TEST_F(Os, QuitAsksTheEngineToStop) {
    EXPECT_FALSE(engine->quitRequested());
    os->quit();
    // The request is counted by the service and also has to reach the engine, which is what the
    // next check reads.
    EXPECT_EQ(os->quitRequests(), 1);
    EXPECT_TRUE(engine->quitRequested());
}

TEST_F(Os, WebLinksOpenFromScenes) {
    // Just the host is set here, so the https in the address expected below comes from the default
    // scheme.
    settings(R"({"links": {"store": {"host": "store.example.com"}}})");
    scenes({{"Links", R"({"objects": [{"name": "More", "components": [{"type": "WebLink", "site": "store",
        "path": "/store/apps/developer", "query": [{"key": "id", "value": "Quill moor"}]}]}]})"}});
    ASSERT_TRUE(engine->scenes().loadNow("Links"));
    const auto* type = engine->types().find("WebLink");
    // Looks the operation up by name and invokes it with an empty argument, so the component's
    // registration is tested along with the link.
    type->findOp("open")->invoke(*engine->world().findComponent("WebLink"), {});
    // The count has to be right before the first entry is read below.
    ASSERT_EQ(os->opened().size(), 1u);
    EXPECT_EQ(os->opened()[0], "https://store.example.com/store/apps/developer?id=Quill%20moor");
}

}  // namespace
