#pragma once
// A picture decoded from bytes (a download's body) on a worker thread, so a large picture never holds
// up a frame. The downloads themselves only carry bytes; whoever asked for a picture decodes it here:
//
//   co_await net::WaitFor(request);
//   if (!request->Succeeded()) co_return;
//   auto decode = ui::PictureDecode::Start(request->Text(), "Net");
//   co_await ui::WaitFor(decode);
//   if (decode->Picture()) image->SetSprite(decode->Picture());
//
// Decoded by Sprite::FromBytes, whose format and size checks apply; bytes that are not a picture give
// no picture. A decode still running when its handle goes is waited for.
#include <memory>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class PictureDecode {
public:
    // `category` names the log category a refused picture is reported under.
    static std::shared_ptr<PictureDecode> Start(std::string bytes, std::string category = "UI");

    PictureDecode() = default;
    ~PictureDecode();
    PictureDecode(const PictureDecode&) = delete;
    PictureDecode& operator=(const PictureDecode&) = delete;

    // True once the worker finished (it is then joined); read on the thread that started the decode.
    bool IsDone();
    // The decoded picture once done; null before, and when the bytes were no picture.
    const SpritePtr& Picture() const { return picture_; }

private:
    struct Work;
    std::unique_ptr<Work> work_;
    SpritePtr picture_;
    bool done_ = false;
};

using PictureDecodePtr = std::shared_ptr<PictureDecode>;

// A wait for a timed sequence: `co_await ui::WaitFor(decode);`
inline WaitUntil WaitFor(PictureDecodePtr decode) {
    return WaitUntil{[d = std::move(decode)] { return !d || d->IsDone(); }};
}

}  // namespace engine::ui
