/*
 * Passes one optional screen mode flag through a static slot: requests overwrite it, taking it
 * empties it.
 */
#include "engine/render/DisplayMode.h"

namespace engine::render {

void DisplayMode::RequestFullScreen(bool fullScreen) { request_ = fullScreen; }

std::optional<bool> DisplayMode::TakeRequest() {
    std::optional<bool> r = request_;
    request_.reset();
    return r;
}

}  // namespace engine::render
