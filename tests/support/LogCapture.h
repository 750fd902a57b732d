#pragma once
// Captures the log for one test without a whole TestWorld: a memory sink added for the
// object's lifetime.
#include <memory>

#include "platform/engine/Log.h"

namespace QmTest {

struct LogCapture {
    std::shared_ptr<Platform::MemoryLogSink> sink = std::make_shared<Platform::MemoryLogSink>();
    LogCapture() { Platform::Log::AddSink(sink); }
    ~LogCapture() { Platform::Log::RemoveSink(sink); }
};

}  // namespace QmTest
