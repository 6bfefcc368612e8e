/*
 * Looks up a graphic's rectangle on its own object at each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::Rect() const {
    return Object().GetComponent<RectTransform>();
}

}  // namespace engine
