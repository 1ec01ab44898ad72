#pragma once
// Writes of the game's own files that failed for want of space or a working disk (the log, the store,
// the reminders): the game goes on, and the run ends with status 1 naming the first of them. Any thread.
#include <string>

namespace engine {

void ReportWriteFailure(std::string what);
// The first failure reported in this process, or empty.
std::string FirstWriteFailure();

}  // namespace engine
