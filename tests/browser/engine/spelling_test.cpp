// The engine's spell checking: the languages offered with a dictionary are
// checked, one without is left out and nothing fails; start-up's checker
// comes once a page is on screen.

#include "browser_environment.h"
#include "browser_test_support.h"
#include "engine.h"

namespace mgx::test {
namespace {

TEST(SpellChecking, TheLanguagesWithADictionaryAreCheckedTheOthersLeftOut)
{
    ASSERT_TRUE(engine::isRunning());
    using Languages = std::vector<std::string>;
    const struct {
        Languages asked;
        Languages checked;
    } cases[] = {
        {{"fr_FR"}, {"fr_FR"}}, // hunspell-fr
        {{"en_US"}, {"en_US"}}, // hunspell-en-us
        {{"ar"}, {"ar"}},       // hunspell-ar
        {{"xx_XX"}, {}},        // no dictionary: nothing is checked
        {{"xx_XX", "fr_FR"}, {"fr_FR"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        engine::setSpellCheckingLanguages(c.asked);
        EXPECT_EQ(engine::spellCheckingLanguages(), c.checked) << (c.asked.empty() ? "none" : c.asked.front());
    }
    engine::setSpellCheckingLanguages({"fr_FR"});
}

// Start-up asks for the checker once the first page is on screen: loading a
// dictionary holds the GUI thread, which must not delay that page.
class SpellCheckingAfterFirstPaint : public WebViewTest {
protected:
    void SetUp() override
    {
        engine::setSpellCheckingLanguages({});
        engine::setSpellCheckingLanguagesAfterFirstPaint({"fr_FR"});
        WebViewTest::SetUp();
    }
    void TearDown() override
    {
        WebViewTest::TearDown();
        engine::setSpellCheckingLanguages({"fr_FR"});
    }
};

TEST_F(SpellCheckingAfterFirstPaint, TurnsOnOnceAPageHasLoadedAndBeenDrawn)
{
    // The view is on screen, but no page has loaded in it.
    pumpFor(500);
    EXPECT_TRUE(engine::spellCheckingLanguages().empty());

    ASSERT_TRUE(load("/a.html"));
    EXPECT_TRUE(pumpUntil([] { return engine::spellCheckingLanguages() == std::vector<std::string>{"fr_FR"}; }, 10000));
}

} // namespace
} // namespace mgx::test
