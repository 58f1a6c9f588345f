// The module's objects fresh and its host function table bound to the stand-in host, without running
// the entry point: for tests of one subsystem at a time.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/host_api.h"
#include "support/host_fixture.h"

class ModuleHostFixture : public HostFixture {
 protected:
  void SetUp() override { BindHost(); }

  // Binds again, e.g. after host.Omit(...).
  void BindHost() { ASSERT_EQ(BindHostApi(host.Record()->GetFunc), BindResult::Ok); }

  void Store(const std::string& key, const std::string& value) {
    host.Project().SetExtState("Gigbolt", key, value);
  }
  std::optional<std::string> Stored(const std::string& key) {
    return host.Project().ExtStateValue("Gigbolt", key);
  }

  // The module's writes as "section,key,value", in order.
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const standin::HostCall& call : host.CallsNamed("SetProjExtState")) writes.push_back(call.args);
    return writes;
  }
  // How often the module asked the host for `key` of section "Gigbolt".
  int ReadsOf(const std::string& key) const {
    int reads = 0;
    for (const standin::HostCall& call : host.CallsNamed("GetProjExtState"))
      if (call.args == "Gigbolt," + key) ++reads;
    return reads;
  }
};
