/*
 * Turns raw input events, queued at any time, into one steady state of touches, keys and text per
 * frame. BeginFrame drops the touches that ended, resets what lasts a single frame, then passes
 * the queued events in order to Apply. A touch event that would hide a begin or an end goes back
 * to the queue for the next frame. touches_ and lastFramePositions_ share their indices, so they
 * must grow and shrink together.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::Queue(InputEvent event) {
    // With 1024 events waiting, the new one is dropped along with them and a single cancel
    // remains. It releases fingers and keys whose up events were lost, which would otherwise stay
    // down. Deferred events count towards the limit too.
    if (queued_.size() >= kMaxQueuedEvents) {
        // Nobody has been reading: keep the state sane rather than the history.
        queued_.clear();
        queued_.push_back(InputEvent::OfCancel());
        return;
    }
    queued_.push_back(std::move(event));
}

Touch Input::GetTouch(int index) const {
    if (withheld_ || index < 0 || index >= TouchCount()) {
        return Touch{};
    }
    return touches_[static_cast<std::size_t>(index)];
}

// The pointer leads into touches_, so adding or erasing a touch invalidates it; callers also
// derive the touch's index from it.
Touch* Input::FindTouch(std::int64_t finger) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == finger; });
    return it == touches_.end() ? nullptr : &*it;
}

void Input::BeginFrame() {
    // Going backwards keeps the indices still to be visited valid after an erase, and the
    // remaining touches stay in the order they began.
    for (std::size_t i = touches_.size(); i-- > 0;) {
        if (touches_[i].phase == TouchPhase::Ended) {
            touches_.erase(touches_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    lastFramePositions_.clear();
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        lastFramePositions_.push_back(touch.position);
    }
    // Only the edges are reset; held_ carries over until a key is released.
    pressed_.fill(false);
    released_.fill(false);
    text_.clear();

    // Each finger changes phase at most once a frame so that no begin or end goes unseen; what
    // cannot be shown this frame waits, in order, for the next one.
    std::vector<InputEvent> events;
    events.swap(queued_);
    std::vector<InputEvent> deferred;
    std::vector<std::int64_t> blocked;
    for (const InputEvent& event : events) {
        Apply(event, deferred, blocked);
    }
    // Events queued while applying (none today) stay behind the deferred ones.
    deferred.insert(deferred.end(), std::make_move_iterator(queued_.begin()),
                    std::make_move_iterator(queued_.end()));
    queued_ = std::move(deferred);
}

void Input::Apply(const InputEvent& event, std::vector<InputEvent>& deferred,
                  std::vector<std::int64_t>& blocked) {
    using Kind = InputEvent::Kind;
    const bool isTouch = event.kind == Kind::TouchDown || event.kind == Kind::TouchMove ||
                         event.kind == Kind::TouchUp;
    // Once one event of a finger is deferred, its later ones must follow to keep their order.
    // Down, up, down between two frames shows Began in the first frame, Ended in the second and
    // Began again in the third.
    if (isTouch && std::find(blocked.begin(), blocked.end(), event.finger) != blocked.end()) {
        deferred.push_back(event);
        return;
    }
    auto defer = [&](const InputEvent& e) {
        deferred.push_back(e);
        blocked.push_back(e.finger);
    };

    switch (event.kind) {
        case Kind::TouchDown: {
            Touch* touch = FindTouch(event.finger);
            if (touch == nullptr) {
                touches_.push_back({event.finger, event.position, {}, TouchPhase::Began});
                lastFramePositions_.push_back(event.position);
            } else if (touch->phase == TouchPhase::Ended) {
                defer(event);  // the same finger again: it begins anew next frame
            } else {
                // A second down without an up: the finger simply is here now.
                Apply(InputEvent::OfTouch(Kind::TouchMove, event.finger, event.position), deferred,
                      blocked);
            }
            break;
        }
        case Kind::TouchMove: {
            Touch* touch = FindTouch(event.finger);
            if (touch == nullptr) {
                break;  // a move of a finger we never saw go down
            }
            if (touch->phase == TouchPhase::Ended) {
                // By the next frame the ended touch is erased, so this move then finds no finger
                // and is dropped.
                defer(event);
                break;
            }
            touch->position = event.position;
            // A touch that began this frame takes the new position but keeps Began and a zero
            // delta, so the begin stays visible.
            if (touch->phase != TouchPhase::Began) {
                const auto index = static_cast<std::size_t>(touch - touches_.data());
                // Measured from last frame's position, not from the previous event: moves from x
                // 10 to 14 and then 20 in one frame give a delta of 10. A finger that returns to
                // where it was counts as Stationary.
                touch->deltaPosition = touch->position - lastFramePositions_[index];
                touch->phase =
                    touch->deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
            }
            break;
        }
        case Kind::TouchUp: {
            Touch* touch = FindTouch(event.finger);
            if (touch == nullptr || touch->phase == TouchPhase::Ended) {
                break;
            }
            if (touch->phase == TouchPhase::Began) {
                defer(event);  // show the begin this frame and the end next frame
                break;
            }
            const auto index = static_cast<std::size_t>(touch - touches_.data());
            touch->position = event.position;
            touch->deltaPosition = touch->position - lastFramePositions_[index];
            touch->phase = TouchPhase::Ended;
            break;
        }
        case Kind::KeyDown: {
            const auto index = static_cast<std::size_t>(event.key);
            // Repeated downs of a held key are ignored, so pressed_ is set only on a real press.
            // Keys are not deferred: a down and up in one frame set both pressed_ and released_
            // and leave held_ false.
            if (index < kKeyCount && !held_[index]) {
                held_[index] = true;
                pressed_[index] = true;
            }
            break;
        }
        case Kind::KeyUp:
            ReleaseKey(event.key);
            break;
        case Kind::Text:
            text_ += event.text;
            break;
        case Kind::CancelAll:
            for (Touch& touch : touches_) {
                if (touch.phase == TouchPhase::Ended) {
                    continue;
                }
                // Going through TouchUp keeps the deferral: a finger that began this frame ends in
                // the next one. That path neither adds nor erases touches, so the loop over
                // touches_ stays valid.
                Apply(InputEvent::OfTouch(Kind::TouchUp, touch.fingerId, touch.position), deferred,
                      blocked);
            }
            for (std::size_t k = 0; k < kKeyCount; ++k) {
                ReleaseKey(static_cast<Key>(k));
            }
            break;
    }
}

void Input::ReleaseKey(Key key) {
    const auto index = static_cast<std::size_t>(key);
    // A key that is not held gives no release, so a stray up, or a cancel that walks through every
    // key, sets released_ only for keys that were down.
    if (index < kKeyCount && held_[index]) {
        held_[index] = false;
        released_[index] = true;
    }
}

}  // namespace engine
