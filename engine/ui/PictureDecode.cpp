#include "engine/ui/PictureDecode.h"

#include <SDL.h>

#include <atomic>
#include <exception>
#include <utility>

#include "engine/core/Log.h"

namespace engine::ui {

// The worker's side: it reads only the bytes and writes only the picture, and nothing else touches
// either until `finished` is seen.
struct PictureDecode::Work {
    std::string bytes;
    std::string category;
    SpritePtr picture;
    std::atomic<bool> finished{false};
    SDL_Thread* thread = nullptr;  // a thread of SDL's own, which frees SDL's per-thread error text

    static int Main(void* self) {
        auto* w = static_cast<Work*>(self);
        // Nothing may leave a thread's entry: a failure (out of memory) fails this picture alone.
        try {
            w->picture = Sprite::FromBytes(w->bytes.data(), w->bytes.size(), w->category);
        } catch (const std::exception& e) {
            log::Get(w->category).error("picture: decoding failed: {}", e.what());
        } catch (...) {
            log::Get(w->category).error("picture: decoding failed");
        }
        w->finished = true;
        return 0;
    }

    void Join() {
        if (thread) SDL_WaitThread(thread, nullptr);
        thread = nullptr;
    }
};

std::shared_ptr<PictureDecode> PictureDecode::Start(std::string bytes, std::string category) {
    auto decode = std::make_shared<PictureDecode>();
    decode->work_ = std::make_unique<Work>();
    Work& w = *decode->work_;
    w.bytes = std::move(bytes);
    w.category = std::move(category);
    w.thread = SDL_CreateThread(&Work::Main, "picture", &w);
    if (!w.thread) Work::Main(&w);  // no thread to be had: decode here
    return decode;
}

PictureDecode::~PictureDecode() {
    if (work_) work_->Join();
}

bool PictureDecode::IsDone() {
    if (done_) return true;
    if (!work_ || !work_->finished) return false;
    work_->Join();
    picture_ = std::move(work_->picture);  // Sprite::FromBytes said why when there is none
    work_.reset();
    done_ = true;
    return true;
}

}  // namespace engine::ui
