// The engine's spell checking: the languages offered with a dictionary are
// checked, one without is left out and nothing fails.

#include "browser_environment.h"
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

} // namespace
} // namespace mgx::test
