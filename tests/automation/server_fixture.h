// The program's automation objects served on this thread's main loop, with the headless
// document host, for tests whose clients are other threads or processes on the session bus.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/automation/automation_server.h"
#include "exchange/import/application_services.h"
#include "foundation/doc_view_host.h"
#include "platform/docview/frame.h"
#include "platform/prompt.h"
#include "tests/support/temp_dir.h"

namespace qx::test {

struct AutomationServerFixture : ::testing::Test {
    AutomationServerFixture()
    {
        SetDocViewHost(&host);
        SetFrameFactory(&frames);
    }
    ~AutomationServerFixture() override
    {
        SetFrameFactory(nullptr);
        SetDocViewHost(nullptr);
    }
    // Takes the bus name; a failure fails the test.
    bool StartServer()
    {
        std::string error;
        const bool started = server.Start(nullptr, &error);
        EXPECT_TRUE(started) << error;
        return started;
    }

    ScopedConfigDir config;
    TempDir dir;
    ScriptedPrompt prompt;
    StandardDocViewHost host;
    HeadlessFrameFactory frames;
    DefaultApplicationServices services;
    AutomationServer server{services};
};

} // namespace qx::test
