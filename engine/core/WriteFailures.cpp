#include "engine/core/WriteFailures.h"

#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
std::string gFirst;
}  // namespace

void ReportWriteFailure(std::string what) {
    std::lock_guard lock(gMutex);
    if (gFirst.empty()) gFirst = std::move(what);
}

std::string FirstWriteFailure() {
    std::lock_guard lock(gMutex);
    return gFirst;
}

}  // namespace engine
