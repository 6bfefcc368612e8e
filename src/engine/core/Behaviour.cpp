/*
 * Passes a behaviour's sequences and delayed calls on to the scene's Sequences(), naming the
 * behaviour as owner where the call starts something or ends everything it has.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

SequenceId Behaviour::StartSequence(Sequence sequence) {
    // The 0 returned for an inactive object can be stored and used like any id: StopSequence
    // ignores it and IsSequenceRunning answers false.
    if (!Object().ActiveInHierarchy()) {
        GetScene().Logger().Warning("a sequence was not started: \"" + Object().name +
                                    "\" is inactive");
        return 0;
    }
    return GetScene().Sequences().Start(*this, std::move(sequence));
}

void Behaviour::StopSequence(SequenceId id) {
    if (id != 0) {
        GetScene().Sequences().Stop(id);
    }
}

void Behaviour::StopAllSequences() {
    GetScene().Sequences().StopAll(*this);
}

bool Behaviour::IsSequenceRunning(SequenceId id) const {
    return id != 0 && GetScene().Sequences().IsRunning(id);
}

void Behaviour::InvokeAfter(float seconds, std::function<void()> action) {
    GetScene().Sequences().InvokeAfter(*this, seconds, std::move(action));
}

void Behaviour::CancelInvokes() {
    GetScene().Sequences().CancelInvokes(*this);
}

}  // namespace engine
