/*
 * Builds a placed field: x becomes the row, y the column.
 */
#include "game/grid/FieldInfo.h"

namespace game {

FieldInfo::FieldInfo(float xPos, float yPos, int x, int y)
    : fieldWorldPos(xPos, yPos), widthIndex(y), heightIndex(x) {}

}  // namespace game
