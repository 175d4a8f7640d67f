// PM_TRACE's list: channels are whole words between commas, and "all" names every one.
#include "core/trace_setting.h"

#include <gtest/gtest.h>

namespace pm::core {
namespace {

TEST(TraceSettingTest, ChannelsAreWholeWordsOfTheList) {
  struct Case {
    const char* list;
    const char* channel;
    bool named;
  };
  const Case cases[] = {
      {"frame", "frame", true},   {"msg,frame", "frame", true},
      {"frame,msg", "msg", true}, {"msg,,frame,", "frame", true},  // empty words are skipped
      {"all", "prf", true},       {"msg,all", "frame", true},
      {"frames", "frame", false},  // a longer word is another channel
      {"noprf", "prf", false},    {"fr", "frame", false},
      {"MSG", "msg", false},      {"msg frame", "frame", false},  // only commas separate
      {"allx", "msg", false},     {"", "msg", false},
      {nullptr, "msg", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(traceListNames(c.list, c.channel), c.named)
        << (c.list != nullptr ? c.list : "(none)") << " / " << c.channel;
  }
}

}  // namespace
}  // namespace pm::core
