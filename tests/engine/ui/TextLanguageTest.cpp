// A label keeps its source text, so a change of language redraws it at once, in any script.
#include "engine/i18n/Language.h"
#include "engine/ui/Text.h"
#include "support/i18n/MoWriter.h"
#include "support/ui/UiFixture.h"

namespace engine::ui::testing {
namespace {

using i18n::Language;

class TextLanguage : public UiFixture {
protected:
    void SetUp() override {
        Language::Reset();
        ASSERT_TRUE(Language::Register("ru", support::Compile({{"PLAY", "ИГРАТЬ"}, {"{n} stars", "Звёзд: {n}"}})));
    }
    void TearDown() override { Language::Reset(); }
    Text* MakeText(i18n::Message message, Vec2 position) {
        GameObject* o = world.CreateObject("Label", canvas);
        o->AddComponent<RectTransform>()->Place(Anchor::BottomLeft, position, {600, 60});
        auto* t = o->AddComponent<Text>();
        t->SetText(std::move(message));
        return t;
    }
    float DrawnWidth(size_t quad) {
        const auto& quads = ui->DrawList().quads;
        return quad < quads.size() ? quads[quad].rect.width : -1;
    }
    GameObject* canvas = MakeCanvas();
};

TEST_F(TextLanguage, ChangingTheLanguageRedrawsEveryLabel) {
    Text* play = MakeText(i18n::Tr("PLAY"), {0, 0});
    Text* stars = MakeText(i18n::Tr("{n} stars").Arg("n", 12500), {0, 100});
    Text* name = MakeText("PLAY", {0, 200});  // verbatim: a name stays as it is
    Step();
    EXPECT_EQ(play->GetText(), "PLAY");
    EXPECT_EQ(stars->GetText(), "12500 stars");
    ASSERT_EQ(ui->DrawList().quads.size(), 3u);
    const float englishWidth = DrawnWidth(0);

    ASSERT_TRUE(Language::Set("ru"));
    Step();
    EXPECT_EQ(play->GetText(), "ИГРАТЬ");
    EXPECT_EQ(stars->GetText(), "Звёзд: 12\u00a0500");
    EXPECT_EQ(name->GetText(), "PLAY");
    // Drawn in Cyrillic: six wide capitals where there were four.
    ASSERT_EQ(ui->DrawList().quads.size(), 3u);
    EXPECT_GT(DrawnWidth(0), englishWidth * 1.3f);

    ASSERT_TRUE(Language::Set("en"));
    Step();
    EXPECT_EQ(play->GetText(), "PLAY");
    EXPECT_NEAR(DrawnWidth(0), englishWidth, 0.5f);
}

}  // namespace
}  // namespace engine::ui::testing
