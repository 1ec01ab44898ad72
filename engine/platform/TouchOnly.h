#pragma once
// Whether the game runs on a device driven by touch alone, as a phone is: no keyboard to press a key
// on, so what only a keyboard can do (rebinding the driving keys) is not offered. The phone build
// is such a device; elsewhere the command line says so (--controls touch, the desktop's phone).
namespace engine::platform {

bool TouchOnly();
void SetTouchOnly(bool touchOnly);

}  // namespace engine::platform
