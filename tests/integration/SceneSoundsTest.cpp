// The scene's sounds as the game opens them: without a sound device nothing is decoded (a silent
// game only needs each clip's length), and a clip decodes to its file's samples when first used.
#include "engine/audio/AudioClip.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "game/scene/SceneSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

TEST(SceneSoundsTest, TheSilentGamePlaysItsSoundsWithoutDecodingOne) {
    engine::Log log;
    log.SetEcho(false);
    log.SetCapture(true);
    const game::SceneSounds sounds =
        game::SceneSounds::Load(game::SceneSounds::DefaultFolder(), log);
    EXPECT_EQ(log.CountContaining("cannot"), 0);
    std::vector<std::shared_ptr<const engine::AudioClip>> clips{
        sounds.itemCollected, sounds.taskCompleted, sounds.winning,     sounds.die,
        sounds.gameOver,      sounds.revive,        sounds.levelUp,     sounds.walking,
        sounds.music,         sounds.strike,        sounds.dogYip,      sounds.swordArmed,
        sounds.boneDrop,      sounds.enemyMove,     sounds.enemyPatrol, sounds.spit,
        sounds.spitHit};
    clips.insert(clips.end(), sounds.enemyDying.begin(), sounds.enemyDying.end());
    engine::SilentAudioBackend silent;
    for (const auto& clip : clips) {
        ASSERT_NE(clip, nullptr);
        SCOPED_TRACE(clip->Name());
        const engine::VoiceId voice = silent.Start({clip, 1.0f, false, false});
        EXPECT_TRUE(silent.IsPlaying(voice));
        silent.Advance(clip->Length() * 0.5f);
        EXPECT_TRUE(silent.IsPlaying(voice)) << "half way through";
        silent.Advance(clip->Length() * 0.6f);
        EXPECT_FALSE(silent.IsPlaying(voice)) << "after its length";
        EXPECT_FALSE(clip->Decoded());
    }
    // First use decodes what a whole load of the file gives.
    const auto whole =
        engine::AudioClip::LoadWav(game::SceneSounds::DefaultFolder() + "/strike.wav", log);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(sounds.strike->Samples(), whole->Samples());
    EXPECT_TRUE(sounds.strike->Decoded());
}

}  // namespace
