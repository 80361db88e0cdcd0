// Spelling in the page's fields, in the chosen language: a misspelt French
// word is underlined, and the page's context menu offers its correction.
#include "fake_server_shell.h"
#include "session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace mgx::e2e {
namespace {

const Desktop& desktop()
{
    return Session::desktop();
}

// A field at the top left of the page; what it holds goes to the server
// (GET /value?v=...) at each change.
const char* const fieldPage =
    "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Lettre</title></head>"
    "<body style=\"background:#fff;margin:0\">"
    "<textarea id=\"t\" style=\"position:absolute;left:20px;top:20px;width:700px;height:200px;"
    "font:28px sans-serif;border:1px solid #888;padding:4px;color:#000;background:#fff\"></textarea>"
    "<script>document.getElementById('t').addEventListener('input', function (e) {"
    "  new Image().src = '/value?v=' + encodeURIComponent(e.target.value); });</script>"
    "</body></html>";

// Where the field is in the window (the page begins below the ribbon), and
// the first word typed in it.
constexpr Rect field{30, 150, 700, 200};
constexpr int firstWordX = 60, firstWordY = 165;

int redPixels(const ScreenImage& image, Rect area)
{
    int count = 0;
    for (int y = area.y; y < area.bottom() && y < image.height(); ++y)
        for (int x = area.x; x < area.right() && x < image.width(); ++x) {
            const Rgb p = image.pixel(x, y);
            count += p.r > 180 && p.g < 90 && p.b < 90;
        }
    return count;
}

// The last value of the field the page sent, as sent (URL-encoded).
std::string lastValue(const FakeWebServer& server)
{
    const std::vector<std::string> requests = server.requests();
    for (auto r = requests.rbegin(); r != requests.rend(); ++r)
        if (r->rfind("GET /value?v=", 0) == 0)
            return r->substr(13);
    return std::string();
}

using Spelling = ShellOnFakeServer;

TEST_F(Spelling, AMisspeltFrenchWordIsUnderlinedAndTheMenuCorrectsIt)
{
    startPage = fieldPage;
    ASSERT_NO_FATAL_FAILURE(startShell("locale=fr_FR\n"));
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), field.x + 300, field.y + 150));
    ASSERT_TRUE(desktop().type("clinet satisfait "));
    ASSERT_TRUE(waitUntil([&] { return lastValue(*server) == "clinet%20satisfait%20"; }, 10000ms))
        << lastValue(*server) << "\n" << mgx->describe();

    // Only the misspelt word is marked, in red under it.
    ASSERT_TRUE(screenShows("underlined", [&](const ScreenImage& image) { return redPixels(image, field) > 10; }))
        << Session::screenshotPath("underlined");

    // The engine's menu on the word: its first entry is the correction.
    ASSERT_TRUE(desktop().contextClickIn(mgx->frame(), firstWordX, firstWordY));
    const std::optional<WindowId> menu = mgx->waitForWindowOtherThan({mgx->frame()}, 10000ms);
    ASSERT_TRUE(menu) << "no context menu\n" << mgx->describe();
    desktop().screenshotRoot(Session::screenshotPath("menu"));
    ASSERT_TRUE(desktop().key("Down"));
    ASSERT_TRUE(desktop().key("Return"));
    EXPECT_TRUE(waitUntil([&] { return lastValue(*server) == "client%20satisfait%20"; }, 10000ms))
        << lastValue(*server);
    EXPECT_TRUE(screenShows("corrected", [&](const ScreenImage& image) { return redPixels(image, field) == 0; }))
        << Session::screenshotPath("corrected");
}

// The checker comes on only once a field first takes the keyboard: what the
// field held before, or what was typed while the dictionary was being read,
// is checked then too.
TEST_F(Spelling, WhatTheFirstFieldHeldIsCheckedOnceTheCheckerIsOn)
{
    startPage = "<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>Lettre</title></head>"
                "<body style=\"background:#fff;margin:0\">"
                "<textarea id=\"t\" style=\"position:absolute;left:20px;top:20px;width:700px;height:200px;"
                "font:28px sans-serif;border:1px solid #888;padding:4px;color:#000;background:#fff\">"
                "clinet satisfait</textarea></body></html>";
    ASSERT_NO_FATAL_FAILURE(startShell("locale=fr_FR\n"));
    ASSERT_TRUE(desktop().focus(mgx->frame()));
    ASSERT_TRUE(screenShows("before", [&](const ScreenImage& image) { return redPixels(image, field) == 0; }))
        << Session::screenshotPath("before");
    ASSERT_TRUE(desktop().clickIn(mgx->frame(), field.x + 300, field.y + 150));
    EXPECT_TRUE(screenShows("held", [&](const ScreenImage& image) { return redPixels(image, field) > 10; }))
        << Session::screenshotPath("held");
}

} // namespace
} // namespace mgx::e2e
