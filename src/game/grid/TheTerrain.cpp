/*
 * Spawns the level's fields row by row, to the right and then down, and gives each its grid index,
 * world position and draw order. Both grids are filled as locals and moved into the members only
 * once every field has passed its check.
 */
#include "game/grid/TheTerrain.h"

#include "engine/core/Scene.h"
#include "game/grid/FieldInfo.h"

#include <utility>

namespace game {

void TheTerrain::BuildGrid() {
    const int rows = areaSize * height;
    const int columns = areaSize * width;
    Array2D<engine::GameObject*> fields(rows, columns, nullptr);
    Array2D<FieldInfo*> infos(rows, columns, nullptr);
    // Restarting from the base makes the order depend on the field's place alone: with base 0 and
    // 10 columns, field [1, 0] gets 300.
    depthIndexValueToAd = startOrderInLayer;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Each product is formed in single precision before it meets the origin.
            const float across = fieldDiameter * static_cast<float>(column);
            const float down = fieldDiameter * static_cast<float>(row);
            const engine::Vec3 point{originPosition.x + across, originPosition.y - down,
                                     originPosition.z};
            engine::GameObject& copy = GetScene().Spawn(feld, point, felder);
            fields(row, column) = &copy;
            FieldInfo* info = copy.GetComponent<FieldInfo>();
            if (info == nullptr) {
                GetScene().Logger().Error("the field template carries no FieldInfo");
                // Leaves before either member grid is assigned, so both keep their former
                // contents; the copies spawned so far are not removed here.
                return;
            }
            info->widthIndex = column;
            info->heightIndex = row;
            info->fieldWorldPos = copy.transform.Position().XY();
            info->orderInLayer = depthIndexValueToAd;
            depthIndexValueToAd += 30;
        }
    }
    allFields = std::move(fields);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            infos(row, column) = allFields(row, column)->GetComponent<FieldInfo>();
        }
    }
    allFieldInfos = std::move(infos);
}

}  // namespace game
