#pragma once
// The loading page: a label cycling "Loading" to "Loading..." and a bar filling at 0.2 a second of
// game time; at 0.99 (4.95 s from empty) it loads the scene named by `nextSceneName`, once.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class LoadingAnimation : public engine::Component {
public:
    static constexpr float kFillPerSecond = 0.2f;
    static constexpr float kLoadAtFill = 0.99f;

    engine::Ref<engine::ui::Text> LoadingText;
    engine::Ref<engine::ui::Image> loadingBar;  // filled image; starts from the scene's fill
    std::string nextSceneName;                  // set in the scene or by the caller

    // Loads `nextSceneName` unless it is empty.
    void LoadNextScene();
    // One label cycle (1 s plus a frame); started as the sequence "LoadingAnim", it starts the next.
    engine::Sequence LoadingAnim();

    bool LoadRequested() const { return loadNextScene; }

protected:
    void Start() override;
    void Update() override;

private:
    bool loadNextScene = false;  // never cleared: a page loads at most once
    float intervalTime = 0.2f;
};

}  // namespace game
