// The engine's spell checking: the languages offered with a dictionary are
// checked, one without is left out and nothing fails; start-up's checker
// comes once a page's text field takes the keyboard.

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

// Start-up's languages wait for a text field to take the keyboard: reading
// a dictionary costs memory and time that a page nobody types in does without.
class SpellCheckingWhenNeeded : public WebViewTest {
protected:
    void SetUp() override
    {
        engine::setSpellCheckingLanguages({});
        engine::setSpellCheckingLanguagesWhenNeeded({"fr_FR"});
        WebViewTest::SetUp();
    }
    void TearDown() override
    {
        WebViewTest::TearDown();
        engine::setSpellCheckingLanguages({"fr_FR"});
    }
};

TEST_F(SpellCheckingWhenNeeded, TurnsOnWhenATextFieldFirstTakesTheKeyboard)
{
    ASSERT_TRUE(load("/field.html"));
    pumpFor(500);
    EXPECT_TRUE(engine::spellCheckingLanguages().empty()) << "on before any field was entered";

    // A button taking the focus is no reason.
    evaluate(view, "document.getElementById('b').focus(); 1");
    pumpFor(500);
    EXPECT_TRUE(engine::spellCheckingLanguages().empty()) << "on for a button";

    evaluate(view, "document.getElementById('t').focus(); 1");
    EXPECT_TRUE(pumpUntil([] { return engine::spellCheckingLanguages() == std::vector<std::string>{"fr_FR"}; }, 10000));
}

TEST_F(SpellCheckingWhenNeeded, LanguagesSetMeanwhileWin)
{
    ASSERT_TRUE(load("/field.html"));
    evaluate(view, "document.getElementById('t').focus(); 1");
    // Whether or not the dictionary is still being read, the languages set
    // now are the ones checked, and stay so.
    engine::setSpellCheckingLanguages({"en_US"});
    EXPECT_EQ(engine::spellCheckingLanguages(), std::vector<std::string>{"en_US"});
    pumpFor(1000);
    EXPECT_EQ(engine::spellCheckingLanguages(), std::vector<std::string>{"en_US"});
}

} // namespace
} // namespace mgx::test
