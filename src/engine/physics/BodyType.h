#pragma once

namespace engine {

/// How a rigid body takes part in the simulation.
enum class BodyType {
    /// Moved by velocity, forces and MovePosition; pushed back by what it touches.
    Dynamic,
    /// Moved only by MovePosition or its transform; passes through everything and pushes dynamic
    /// bodies aside. Reports no contact with static or other kinematic bodies.
    Kinematic,
    /// Never moves by itself; follows its transform when game code moves it.
    Static,
};

}  // namespace engine
