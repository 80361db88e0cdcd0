// The shell's messages: the title of a command's, and the texts of a dialog
// that shows several at once.
#include "shell_log.h"

#include <gtest/gtest.h>

namespace {

TEST(ShellLog, TitleNamesTheApplicationAndThePurpose)
{
    EXPECT_EQ(mgx::messagesTitle(L"MGX Démo", "Maintenance"), L"MGX Démo : Maintenance");
    EXPECT_EQ(mgx::messagesTitle(L"MGX Démo", ""), L"MGX Démo");
    EXPECT_EQ(mgx::messagesTitle("", "Maintenance"), "Maintenance");
}

TEST(ShellLog, SeveralMessagesShowTheFirstAndTheRestBelowIt)
{
    const mgx::MessagesText one = mgx::messagesText({"La maintenance est terminée."});
    EXPECT_EQ(one.message, "La maintenance est terminée.");
    EXPECT_TRUE(one.extended.empty());

    const mgx::MessagesText three = mgx::messagesText({"E1", "E2", "E3"});
    EXPECT_EQ(three.message, "E1");
    EXPECT_EQ(three.extended, "E2\nE3");

    // Beyond the limit, a count of the others instead of a dialog taller
    // than the screen.
    const mgx::MessagesText many = mgx::messagesText({"E1", "E2", "E3", "E4", "E5"}, 3);
    EXPECT_EQ(many.message, "E1");
    EXPECT_EQ(many.extended, L"E2\nE3\n… et 2 autres messages");

    EXPECT_TRUE(mgx::messagesText({}).message.empty());
}

} // namespace
