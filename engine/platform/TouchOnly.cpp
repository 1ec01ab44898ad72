#include "engine/platform/TouchOnly.h"

namespace engine::platform {

namespace {
#ifdef __ANDROID__
bool gTouchOnly = true;
#else
bool gTouchOnly = false;
#endif
}  // namespace

bool TouchOnly() { return gTouchOnly; }

void SetTouchOnly(bool touchOnly) { gTouchOnly = touchOnly; }

}  // namespace engine::platform
