// Base of every test that drives plugins through the host: it ends each test
// by proving that the host and the platform have nothing left alive.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Host.h"

// Objects the platform stand-in (fake or real, whichever the program links)
// still holds alive.
int64_t platformLiveObjects();

// Loads the PDF plugin and the sibling plugin from their linked entry points.
void loadPlugins(host::Host &host);

class HostTest : public ::testing::Test {
 protected:
  void TearDown() override {
    const host::Accounting a = host.accounting();
    std::string live;
    for (const auto &entry : a.liveByClass) live += " " + entry.first + "=" + std::to_string(entry.second);
    EXPECT_EQ(a.liveObjects, 0) << "live objects:" << live;
    EXPECT_EQ(a.liveStrings, 0);
    EXPECT_EQ(platformLiveObjects(), 0);
    for (const std::string &e : host.errors()) ADD_FAILURE() << "host error: " << e;
  }
  host::Host host;
};

// A test that starts with both plugins loaded.
class PluginTest : public HostTest {
 protected:
  void SetUp() override { loadPlugins(host); }
};
