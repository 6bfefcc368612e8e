/*
 * Runs a scene at a fixed frame time, with the constructor registering the services and both
 * stepping methods sharing one frame sequence.
 */
#include "engine/platform/Headless.h"

#include "engine/ui/WidgetEvents.h"

namespace engine {

Headless::Headless(float frameSeconds) : frameSeconds_(frameSeconds) {
    scene_.SetService<Screen>(&screen_);
    scene_.SetService<Input>(&input_);
}

void Headless::Step(int count, const std::function<void()>& beforeFrame) {
    for (int i = 0; i < count; ++i) {
        if (beforeFrame) {
            beforeFrame();
        }
        input_.BeginFrame();
        scene_.System<WidgetEvents>().Dispatch();
        scene_.Frame(frameSeconds_);
        ++framesRun_;
    }
}

bool Headless::StepUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) {
            return true;
        }
        Step();
    }
    // The last frame may have met the condition; with maxFrames 0 this is the only check.
    return condition();
}

}  // namespace engine
