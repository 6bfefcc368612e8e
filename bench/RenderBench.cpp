// Drawing and widget costs at phone size: a full-screen grid of field sprites drawn by the
// software renderer, and the per-frame widget step in a scene of that size.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/core/Letterbox.h"
#include "engine/render/Renderer.h"
#include "engine/core/Screen.h"
#include "engine/render/SoftwareTarget.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetEvents.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>

namespace {

// BuildGrid picks from these with a modulus of 4, which has to match the array's size.
constexpr std::array<const char*, 4> kSprites{"world/grass_a", "world/grass_b",
                                              "world/obstacle_4_boulder", "world/decor_daisies"};

// side × side sprites one field apart, centred on a camera that sees 16 fields from top to bottom.
void BuildGrid(engine::Scene& scene, int side) {
    engine::GameObject& eye = scene.CreateObject("Main Camera");
    eye.transform.localPosition = {0.0f, 0.0f, -10.0f};
    eye.AddComponent<engine::Camera>().orthographicSize = 8.0f;
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            engine::GameObject& field = scene.CreateObject("field");
            // Row 0 is at the top. A side of 25 spans -12 to 12 both ways; an even side cannot be
            // centred exactly, so 10 spans columns -5 to 4 and rows 5 down to -4.
            field.transform.localPosition = {static_cast<float>(column - side / 2),
                                             static_cast<float>(side / 2 - row), 0.0f};
            // Summing row and column shifts the pattern by one per row, so a field never shares
            // its sprite with the one beside, above or below it.
            field.AddComponent<engine::SpriteRenderer>(kSprites[(row + column) % 4], row * 30);
        }
    }
}

// Lays the buttons out five to a row, 200 apart across and 150 apart upwards in y, which leaves
// gaps of 20 between them. Both i % 5 and i / 5 are integer operations done before the cast:
// button 7 gets column 2 and row 1, so it sits at (0, -550).
void BuildHud(engine::Scene& scene, int buttons) {
    engine::Canvas& canvas = engine::Canvas::Create(scene);
    for (int i = 0; i < buttons; ++i) {
        engine::RectTransform& rect =
            engine::RectTransform::Create(scene, "button", &canvas.Object(),
                                          {static_cast<float>(i % 5) * 200.0f - 400.0f,
                                           static_cast<float>(i / 5) * 150.0f - 700.0f},
                                          {180.0f, 130.0f});
        rect.Object().AddComponent<engine::Image>("ui/btn_wide_green");
        rect.Object().AddComponent<engine::Button>();
        engine::RectTransform& label = engine::RectTransform::Create(
            scene, "label", &rect.Object(), {0.0f, 0.0f}, {180.0f, 130.0f});
        // The number makes each caption different, so no two labels draw the same text.
        std::string caption = "B";
        caption += std::to_string(i);
        label.Object().AddComponent<engine::Text>(caption, 48.0f);
    }
}

// One drawn frame of side × side field sprites at 1080 × 1920 (textures cached after the first).
void BM_DrawFieldGrid(benchmark::State& state) {
    // The camera sees 16 fields from top to bottom, which makes 9 across at 1080 × 1920. The sides
    // 25 and 50 therefore reach well past the screen and include the cost of fields that are not
    // visible, while 10 does not fill its height.
    const int side = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::Screen screen{1080, 1920};
    scene.SetService<engine::Screen>(&screen);
    BuildGrid(scene, side);
    BuildHud(scene, 10);
    engine::SoftwareTarget target(1080, 1920);
    engine::Renderer renderer(target.Native(), GLIMMERFIELD_ASSET_DIR, scene.Logger());
    const engine::Letterbox view = engine::Letterbox::Full(1080, 1920);
    // Makes the textures before the clock starts.
    renderer.Draw(scene, view);
    for (auto _ : state) {
        renderer.Draw(scene, view);
        // Reads the middle pixel so that the drawn picture counts as used.
        benchmark::DoNotOptimize(target.PixelAt(540, 960));
    }
    // Counts every field sprite, on screen or not; the ten buttons are left out of the rate.
    state.SetItemsProcessed(state.iterations() * side * side);
}
BENCHMARK(BM_DrawFieldGrid)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond);

// The frame's widget step (layout and a held touch) in a scene with side × side sprites and 40
// buttons.
void BM_WidgetStep(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    engine::Scene scene;
    engine::Screen screen{1080, 1920};
    engine::Input input;
    scene.SetService<engine::Screen>(&screen);
    scene.SetService<engine::Input>(&input);
    BuildGrid(scene, side);
    BuildHud(scene, 40);
    engine::WidgetEvents& events = scene.System<engine::WidgetEvents>();
    // Queued once and never followed by a release, so the touch stays down for the whole loop.
    input.Queue(
        engine::InputEvent::OfTouch(engine::InputEvent::Kind::TouchDown, 0, {540.0f, 300.0f}));
    float x = 0.0f;
    for (auto _ : state) {
        // The finger moves 7 pixels per pass and starts over after 1001, the first step beyond
        // 1000, so it stays within the 1080 pixel width.
        x = x > 1000.0f ? 0.0f : x + 7.0f;
        input.Queue(
            engine::InputEvent::OfTouch(engine::InputEvent::Kind::TouchMove, 0, {x, 300.0f}));
        // Keeps a frame's order: events are queued, the input begins its frame, and then the
        // widgets are dispatched.
        input.BeginFrame();
        events.Dispatch();
    }
}
BENCHMARK(BM_WidgetStep)->Arg(25)->Arg(50)->Unit(benchmark::kMicrosecond);

// Hit-testing a touch against 40 buttons over a large scene.
void BM_HitTest(benchmark::State& state) {
    engine::Scene scene;
    engine::Screen screen{1080, 1920};
    scene.SetService<engine::Screen>(&screen);
    BuildGrid(scene, 25);
    BuildHud(scene, 40);
    engine::WidgetEvents& events = scene.System<engine::WidgetEvents>();
    // Nothing dispatches here, so the layout is run by hand once. It stays outside the loop to
    // time the hit test alone.
    events.Layout();
    for (auto _ : state) {
        benchmark::DoNotOptimize(events.SelectableAt({540.0f, 300.0f}));
    }
}
BENCHMARK(BM_HitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
