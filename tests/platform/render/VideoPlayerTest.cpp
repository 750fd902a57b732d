/*
 * Steps a video player through a one-second clip in fixed frames and checks its time, its playing
 * state and how often the loop point is raised. The fixture loads the clip from JSON text, and
 * each playback test makes its own player from it. The last test gets its player from a document
 * instead, where the clip is found by name.
 */
#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/assets/Document.h"
#include "platform/render/VideoPlayer.h"
#include "support/TestWorld.h"

using namespace Platform;

namespace {

class VideoPlayerTest : public QmTest::WorldTest {
protected:
    // Frames of 0.25 s add up exactly in binary, and four of them play the clip through. A
    // constructor cannot use ASSERT, which returns from its function, so the clip is tested for
    // null later.
    VideoPlayerTest() {
        world.frameStep = 0.25;
        EXPECT_TRUE(Assets::Get().LoadText(R"({"type": "VideoClip", "name": "Hint", "length": 1.0})", "clip.json"));
        clip = Assets::Get().Find<VideoClip>("Hint");
    }
    VideoPlayer* MakePlayer(bool looping) {
        auto* p = SceneObject::Create("Video")->AddComponent<VideoPlayer>();
        p->clip = clip;
        p->isLooping = looping;
        p->Play();
        // Added after Play, so an end raised inside Play itself would not be counted. The token
        // lives in the fixture, beside the counter the handler writes to.
        sub = p->loopPointReached.Add([this](VideoPlayer*) { ++ends; });
        return p;
    }
    VideoClip* clip = nullptr;
    int ends = 0;
    Subscription sub;
};

TEST_F(VideoPlayerTest, PlaysToTheEndOnceAndRaisesTheLoopPoint) {
    ASSERT_TRUE(clip);
    auto* p = MakePlayer(false);
    world.Step(3);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_NEAR(p->time, 0.75, 1e-9);
    // The fourth step reaches 1.0 and ends playback; the fifth must neither move the time on nor
    // raise the event again.
    world.Step(2);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_NEAR(p->time, 1.0, 1e-9);
    EXPECT_EQ(ends, 1);
    p->Play();  // from the end: starts over
    EXPECT_NEAR(p->time, 0, 1e-9);
}

TEST_F(VideoPlayerTest, LoopingWrapsAndRaisesEveryLoop) {
    auto* p = MakePlayer(true);
    world.Step(9);  // 2.25 s
    EXPECT_TRUE(p->IsPlaying());
    // 2.25 s passes the end at 1 s and 2 s, which raises two loop points and leaves 0.25 s.
    EXPECT_NEAR(p->time, 0.25, 1e-9);
    EXPECT_EQ(ends, 2);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_EQ(p->time, 0);
}

TEST_F(VideoPlayerTest, DocumentsNameTheClipAndANegativeLengthIsRejected) {
    Json objects = Json::parse(R"([{"name": "V", "components": [{"type": "VideoPlayer", "clip": "Hint", "isLooping": true}]}])");
    BuildResult r = BuildObjects({objects[0]}, "v.json", nullptr, world.engine().ActiveScene());
    ASSERT_TRUE(r.ok) << r.error;
    auto* p = r.roots[0]->GetComponent<VideoPlayer>();
    EXPECT_EQ(p->clip, clip);
    EXPECT_TRUE(p->IsPlaying());  // plays on awake
    EXPECT_FALSE(Assets::Get().LoadText(R"({"type": "VideoClip", "name": "Bad", "length": -2})", "bad.json"));
}

}  // namespace
