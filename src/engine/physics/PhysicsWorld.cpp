#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RayTarget.h"
#include "engine/physics/RayTargetIndex.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"

#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <box2d/b2_world_callbacks.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

constexpr float kDefaultFixedStep = 0.02f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Frame times are floats: a few frames that add up to one step in exact arithmetic must still
// take it.
constexpr double kStepSlack = 1e-7;
// A collider's placement on its body is recomputed from transforms each step; differences below
// this are rounding, not a move, and must not rebuild the fixture.
constexpr float kPlacementTolerance = 1e-4f;
// A MovePosition that ends this close to its point was not blocked: land on the point exactly.
constexpr float kArrivalSnap = 1e-3f;
// Smallest half size of a shape: Box2D needs some area.
constexpr float kMinHalfSize = 0.005f;
// Every layer meets every layer.
constexpr std::uint16_t kAllLayers = 0xFFFF;
static_assert(PhysicsWorld::kLayerCount == 16, "a Box2D filter has 16 category bits");

bool ValidLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kLayerCount;
}

b2Vec2 ToB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 FromB2(const b2Vec2& v) {
    return {v.x, v.y};
}

b2BodyType ToB2(BodyType type) {
    switch (type) {
        case BodyType::Kinematic:
            return b2_kinematicBody;
        case BodyType::Static:
            return b2_staticBody;
        case BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

float SafeDrag(float drag) {
    return std::isfinite(drag) && drag > 0.0f ? drag : 0.0f;
}

bool Near(float a, float b) {
    return std::fabs(a - b) <= kPlacementTolerance;
}

// Box2D reports touching pairs from inside its step; they are only stored here and turned into
// callbacks once the step is over.
class ContactRelay : public b2ContactListener {
public:
    explicit ContactRelay(ContactTracker& tracker) : tracker_(tracker) {}
    void BeginContact(b2Contact* contact) override { Relay(*contact, true); }
    void EndContact(b2Contact* contact) override { Relay(*contact, false); }

private:
    void Relay(b2Contact& contact, bool touching) {
        b2Fixture* a = contact.GetFixtureA();
        b2Fixture* b = contact.GetFixtureB();
        tracker_.Record(a->GetUserData().pointer, b->GetUserData().pointer, touching,
                        a->IsSensor() || b->IsSensor());
    }
    ContactTracker& tracker_;
};

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Scene& owner) : scene(owner), tracker(owner.Logger()), relay(tracker) {
        world.SetContactListener(&relay);
        world.SetAllowSleeping(false);
    }

    struct Move {
        RigidBody2D* body;
        Vec2 target;
        b2Vec2 velocity;
        float damping;
        float gravityScale;
    };

    void Step(float seconds);
    void SyncBodies();
    void ApplySettings(RigidBody2D& body);
    void ApplyMass(RigidBody2D& body);
    void SyncColliders();
    void SyncCollider(Collider2D& collider);
    b2Filter FilterFor(Collider2D& collider);
    void SyncFilter(Collider2D& collider);
    Collider2D::Placement Place(Collider2D& collider, Vec2 base);
    void BuildFixture(Collider2D& collider, b2Body& body, const Collider2D::Placement& placement);
    void DropFixture(Collider2D& collider);
    void DropOwnBody(Collider2D& collider);
    void Detach(Collider2D& collider);
    void PrepareMoves(float seconds);
    void FinishMoves();
    void WriteBack();

    Scene& scene;
    ContactTracker tracker;
    ContactRelay relay;
    b2World world{b2Vec2(0.0f, 0.0f)};  // after the tracker and relay it reports to
    RayTargetIndex rayTargets;
    std::vector<RigidBody2D*> bodies;    // in the order they joined
    std::vector<Collider2D*> colliders;  // in the order they joined
    std::vector<Move> moves;
    // Bit b of layerMasks[a]: layers a and b meet. Kept symmetric.
    std::array<std::uint16_t, PhysicsWorld::kLayerCount> layerMasks = [] {
        std::array<std::uint16_t, PhysicsWorld::kLayerCount> masks{};
        masks.fill(kAllLayers);
        return masks;
    }();
    // Grows with every change of the matrix: every collider's filter may then differ.
    std::uint64_t layerRules = 1;
    // A filter changed since the last step: Box2D must look for the pairs it allows now.
    bool filtersChanged = false;
    std::uint64_t rayRefreshFrame = ~std::uint64_t{0};
    // Grows whenever a body is created, enabled or disabled: a collider's body may then differ.
    std::uint64_t bodyChanges = 1;
    double accumulator = 0.0;
    std::uint64_t steps = 0;
    int stepsLastFrame = 0;
    bool reportedBadStep = false;
};

// --- Stepping -----------------------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float seconds) {
    SyncBodies();
    SyncColliders();
    if (filtersChanged) {
        // Box2D would find pairs that a filter allows again only at the end of this step, and
        // report them a step late; a new fixture sets a flag that is private, so look now. The
        // world is not const, only the accessor.
        filtersChanged = false;
        const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
    }
    for (RigidBody2D* body : bodies) {
        if (body->massDirty_) {
            ApplyMass(*body);
        }
    }
    PrepareMoves(seconds);
    world.Step(seconds, kVelocityIterations, kPositionIterations);
    FinishMoves();
    WriteBack();
    ++steps;
    tracker.FinishStep();
}

void PhysicsWorld::Impl::SyncBodies() {
    for (RigidBody2D* body : bodies) {
        ApplySettings(*body);
        const Vec2 at = body->Object().transform.Position().XY();
        if (at != body->syncedPosition_) {
            // Game code moved the object: the body jumps there.
            body->body_->SetTransform(ToB2(at), body->body_->GetAngle());
            body->syncedPosition_ = at;
        }
    }
}

void PhysicsWorld::Impl::ApplySettings(RigidBody2D& body) {
    RigidBody2D::Applied& applied = body.applied_;
    b2Body& b = *body.body_;
    if (applied.bodyType != body.bodyType) {
        b.SetType(ToB2(body.bodyType));
        applied.bodyType = body.bodyType;
        body.massDirty_ = true;
    }
    if (const float drag = SafeDrag(body.linearDrag); applied.linearDrag != drag) {
        b.SetLinearDamping(drag);
        applied.linearDrag = drag;
    }
    if (applied.gravityScale != body.gravityScale) {
        b.SetGravityScale(body.gravityScale);
        applied.gravityScale = body.gravityScale;
    }
    if (applied.fixedRotation != body.fixedRotation) {
        b.SetFixedRotation(body.fixedRotation);
        applied.fixedRotation = body.fixedRotation;
        body.massDirty_ = true;
    }
    if (applied.mass != body.mass) {
        applied.mass = body.mass;
        body.massDirty_ = true;
    }
}

void PhysicsWorld::Impl::ApplyMass(RigidBody2D& body) {
    body.massDirty_ = false;
    if (body.bodyType != BodyType::Dynamic) {
        return;
    }
    float mass = body.mass;
    if (!(std::isfinite(mass) && mass > 0.0f)) {
        if (!body.reportedBadMass_) {
            scene.Logger().Error("RigidBody2D on \"" + body.Object().name + "\" has mass " +
                                 std::to_string(mass) + "; it must be positive, 1 is used");
            body.reportedBadMass_ = true;
        }
        mass = 1.0f;
    }
    // The colliders give the centre of mass and the shape of the inertia; the mass is the body's.
    b2Body& b = *body.body_;
    b.ResetMassData();
    b2MassData data;
    b.GetMassData(&data);
    if (data.mass > 0.0f) {
        data.I *= mass / data.mass;
    } else {
        data.center.SetZero();
        data.I = 0.0f;
    }
    data.mass = mass;
    b.SetMassData(&data);
}

void PhysicsWorld::Impl::SyncColliders() {
    for (Collider2D* collider : colliders) {
        SyncCollider(*collider);
    }
}

void PhysicsWorld::Impl::SyncCollider(Collider2D& collider) {
    // A static field's collider keeps its place, body and shape step after step; seeing that is
    // far cheaper than finding its body and placing it again.
    const std::uint64_t version = collider.Object().transform.Version();
    const Collider2D::Outline outline = collider.LocalOutline();
    const Collider2D::Outline& seen = collider.syncedOutline_;
    if (version == collider.syncedVersion_ && bodyChanges == collider.syncedBodies_ &&
        outline.circle == seen.circle && outline.size == seen.size &&
        outline.radius == seen.radius && collider.offset == collider.syncedOffset_ &&
        collider.isTrigger == collider.syncedTrigger_) {
        if (collider.Object().layer != collider.syncedLayer_ ||
            layerRules != collider.syncedLayerRules_) {
            SyncFilter(collider);
        }
        return;
    }
    collider.syncedVersion_ = version;
    collider.syncedBodies_ = bodyChanges;
    collider.syncedOutline_ = outline;
    collider.syncedOffset_ = collider.offset;
    collider.syncedTrigger_ = collider.isTrigger;
    RigidBody2D* owner = collider.Object().GetComponentInParent<RigidBody2D>();
    if (owner != nullptr && owner->body_ == nullptr) {
        // Its body is disabled: the collider waits, touching nothing.
        Detach(collider);
        return;
    }
    b2Body* target;
    Vec2 base;
    if (owner != nullptr) {
        DropOwnBody(collider);
        target = owner->body_;
        base = owner->Object().transform.Position().XY();
    } else {
        base = collider.Object().transform.Position().XY();
        if (collider.ownBody_ == nullptr) {
            DropFixture(collider);
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = ToB2(base);
            collider.ownBody_ = world.CreateBody(&def);
        } else if (FromB2(collider.ownBody_->GetPosition()) != base) {
            collider.ownBody_->SetTransform(ToB2(base), 0.0f);
        }
        target = collider.ownBody_;
    }
    collider.attachedBody_ = owner;

    const Collider2D::Placement placement = Place(collider, base);
    const Collider2D::Placement& built = collider.placement_;
    if (collider.fixture_ != nullptr && collider.fixture_->GetBody() == target &&
        placement.circle == built.circle && placement.sensor == built.sensor &&
        Near(placement.center.x, built.center.x) && Near(placement.center.y, built.center.y) &&
        Near(placement.halfSize.x, built.halfSize.x) &&
        Near(placement.halfSize.y, built.halfSize.y) && Near(placement.radius, built.radius)) {
        SyncFilter(collider);
        return;
    }
    if (collider.fixture_ != nullptr && placement.sensor != built.sensor) {
        // A trigger turned solid (or back) is another kind of contact: start afresh.
        tracker.Unregister(collider.contactId_);
        collider.contactId_ = 0;
    }
    // Rebuilding keeps the collider's id, so Box2D's end and begin reports for a pair that still
    // touches cancel out.
    DropFixture(collider);
    if (collider.contactId_ == 0) {
        collider.contactId_ = tracker.Register(collider);
    }
    BuildFixture(collider, *target, placement);
    if (owner != nullptr) {
        owner->massDirty_ = true;
    }
}

b2Filter PhysicsWorld::Impl::FilterFor(Collider2D& collider) {
    int layer = collider.Object().layer;
    collider.syncedLayer_ = layer;
    collider.syncedLayerRules_ = layerRules;
    if (!ValidLayer(layer)) {
        if (!collider.reportedBadLayer_) {
            scene.Logger().Error("a collider on \"" + collider.Object().name + "\" is on layer " +
                                 std::to_string(layer) + "; layers are 0 to " +
                                 std::to_string(PhysicsWorld::kLayerCount - 1) +
                                 ", layer 0 is used");
            collider.reportedBadLayer_ = true;
        }
        layer = 0;
    }
    b2Filter filter;
    filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
    filter.maskBits = layerMasks[static_cast<std::size_t>(layer)];
    return filter;
}

void PhysicsWorld::Impl::SyncFilter(Collider2D& collider) {
    const b2Filter filter = FilterFor(collider);
    if (collider.fixture_ == nullptr) {
        return;  // the fixture, when built, takes the filter then
    }
    const b2Filter& built = collider.fixture_->GetFilterData();
    if (built.categoryBits != filter.categoryBits || built.maskBits != filter.maskBits) {
        // Box2D ends the contacts the filter now forbids at the next step, with end reports.
        collider.fixture_->SetFilterData(filter);
        filtersChanged = true;
    }
}

Collider2D::Placement PhysicsWorld::Impl::Place(Collider2D& collider, Vec2 base) {
    const Transform& transform = collider.Object().transform;
    const Vec3 centre = transform.TransformPoint({collider.offset.x, collider.offset.y, 0.0f});
    const Vec3 scale = transform.Scale();
    const Collider2D::Outline outline = collider.LocalOutline();
    Collider2D::Placement placement;
    placement.circle = outline.circle;
    placement.sensor = collider.isTrigger;
    placement.center = centre.XY() - base;
    bool bad;
    if (outline.circle) {
        placement.radius =
            std::fabs(outline.radius) * std::max(std::fabs(scale.x), std::fabs(scale.y));
        bad = !(outline.radius > 0.0f) || !(placement.radius >= kMinHalfSize);
        if (!(placement.radius >= kMinHalfSize)) {
            placement.radius = kMinHalfSize;
        }
    } else {
        placement.halfSize = {std::fabs(outline.size.x * scale.x) * 0.5f,
                              std::fabs(outline.size.y * scale.y) * 0.5f};
        bad = !(outline.size.x > 0.0f && outline.size.y > 0.0f) ||
              !(placement.halfSize.x >= kMinHalfSize && placement.halfSize.y >= kMinHalfSize);
        for (float* half : {&placement.halfSize.x, &placement.halfSize.y}) {
            if (!(*half >= kMinHalfSize)) {
                *half = kMinHalfSize;
            }
        }
    }
    if (bad && !collider.reportedBadSize_) {
        scene.Logger().Error("a collider on \"" + collider.Object().name +
                             "\" has no area (size, radius or scale not positive); a tiny shape "
                             "is used");
        collider.reportedBadSize_ = true;
    }
    return placement;
}

void PhysicsWorld::Impl::BuildFixture(Collider2D& collider, b2Body& body,
                                      const Collider2D::Placement& placement) {
    b2PolygonShape box;
    b2CircleShape circle;
    b2FixtureDef def;
    if (placement.circle) {
        circle.m_p = ToB2(placement.center);
        circle.m_radius = placement.radius;
        def.shape = &circle;
    } else {
        box.SetAsBox(placement.halfSize.x, placement.halfSize.y, ToB2(placement.center), 0.0f);
        def.shape = &box;
    }
    def.density = 1.0f;
    def.friction = 0.0f;
    def.restitution = 0.0f;
    def.isSensor = placement.sensor;
    def.filter = FilterFor(collider);
    def.userData.pointer = static_cast<uintptr_t>(collider.contactId_);
    collider.fixture_ = body.CreateFixture(&def);
    collider.placement_ = placement;
}

void PhysicsWorld::Impl::DropFixture(Collider2D& collider) {
    if (collider.fixture_ == nullptr) {
        return;
    }
    b2Body* body = collider.fixture_->GetBody();
    body->DestroyFixture(collider.fixture_);
    collider.fixture_ = nullptr;
    for (RigidBody2D* owner : bodies) {
        if (owner->body_ == body) {
            owner->massDirty_ = true;
            break;
        }
    }
}

void PhysicsWorld::Impl::DropOwnBody(Collider2D& collider) {
    if (collider.ownBody_ == nullptr) {
        return;
    }
    if (collider.fixture_ != nullptr && collider.fixture_->GetBody() == collider.ownBody_) {
        collider.fixture_ = nullptr;  // destroyed with the body
    }
    world.DestroyBody(collider.ownBody_);
    collider.ownBody_ = nullptr;
}

void PhysicsWorld::Impl::Detach(Collider2D& collider) {
    if (collider.contactId_ != 0) {
        tracker.Unregister(collider.contactId_);
        collider.contactId_ = 0;
    }
    DropFixture(collider);
    DropOwnBody(collider);
}

void PhysicsWorld::Impl::PrepareMoves(float seconds) {
    moves.clear();
    for (RigidBody2D* body : bodies) {
        if (!body->moveTarget_) {
            continue;
        }
        const Vec2 target = *body->moveTarget_;
        body->moveTarget_.reset();
        b2Body& b = *body->body_;
        if (b.GetType() == b2_staticBody) {
            b.SetTransform(ToB2(target), b.GetAngle());
            continue;
        }
        // The velocity that covers the distance in exactly one step, undisturbed by drag or
        // gravity; the solver stops it where something blocks the way.
        moves.push_back(
            {body, target, b.GetLinearVelocity(), b.GetLinearDamping(), b.GetGravityScale()});
        b.SetLinearDamping(0.0f);
        b.SetGravityScale(0.0f);
        b.SetLinearVelocity(ToB2((target - FromB2(b.GetPosition())) / seconds));
    }
}

void PhysicsWorld::Impl::FinishMoves() {
    for (const Move& move : moves) {
        b2Body& b = *move.body->body_;
        const Vec2 at = FromB2(b.GetPosition());
        if (at != move.target && Distance(at, move.target) <= kArrivalSnap) {
            // Float rounding of velocity × step; nothing blocked the way.
            b.SetTransform(ToB2(move.target), b.GetAngle());
        }
        b.SetLinearVelocity(move.velocity);
        b.SetLinearDamping(move.damping);
        b.SetGravityScale(move.gravityScale);
    }
    moves.clear();
}

void PhysicsWorld::Impl::WriteBack() {
    for (RigidBody2D* body : bodies) {
        const Vec2 at = FromB2(body->body_->GetPosition());
        if (at == body->syncedPosition_) {
            continue;
        }
        Transform& transform = body->Object().transform;
        transform.SetPosition({at.x, at.y, transform.Position().z});
        // Read back: under a parent the stored position may round differently, and only a move by
        // game code should teleport the body.
        body->syncedPosition_ = transform.Position().XY();
    }
}

// --- PhysicsWorld -------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : impl_(std::make_unique<Impl>(scene)) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedPhase() {
    Impl& impl = *impl_;
    impl.stepsLastFrame = 0;
    const Time& clock = impl.scene.Clock();
    if (clock.TimeScale() <= 0.0f) {
        return;
    }
    float step = clock.FixedDeltaTime();
    if (!(std::isfinite(step) && step > 0.0f)) {
        if (!impl.reportedBadStep) {
            impl.scene.Logger().Error("the fixed physics step must be positive; 0.02 s is used");
            impl.reportedBadStep = true;
        }
        step = kDefaultFixedStep;
    }
    impl.accumulator += clock.DeltaTime();
    while (impl.accumulator + kStepSlack >= step) {
        if (impl.stepsLastFrame == kMaxStepsPerFrame) {
            // Catching up further would make the next frame slower still: drop the backlog.
            impl.accumulator = std::fmod(impl.accumulator, static_cast<double>(step));
            break;
        }
        impl.accumulator -= step;
        impl.Step(step);
        ++impl.stepsLastFrame;
    }
    impl.accumulator = std::max(impl.accumulator, 0.0);
}

void PhysicsWorld::SceneLoadPhase() {
    impl_->accumulator = 0.0;
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
    impl_->world.SetGravity(ToB2(gravity));
}

Vec2 PhysicsWorld::Gravity() const {
    return FromB2(impl_->world.GetGravity());
}

std::uint64_t PhysicsWorld::StepCount() const {
    return impl_->steps;
}

int PhysicsWorld::StepsLastFrame() const {
    return impl_->stepsLastFrame;
}

bool PhysicsWorld::Touching(const Collider2D& a, const Collider2D& b) const {
    return a.contactId_ != 0 && b.contactId_ != 0 &&
           impl_->tracker.Touching(a.contactId_, b.contactId_);
}

int PhysicsWorld::TouchingPairCount() const {
    return impl_->tracker.PairCount();
}

std::optional<RayHit> PhysicsWorld::RayCastFromCamera(const Camera& camera, Vec2 screenPoint) {
    return RayCastAlongDepth(camera.ScreenToWorld({screenPoint.x, screenPoint.y, 0.0f}));
}

std::optional<RayHit> PhysicsWorld::RayCastAlongDepth(Vec3 origin) {
    Impl& impl = *impl_;
    const std::uint64_t frame = impl.scene.Clock().FrameCount();
    if (frame != impl.rayRefreshFrame) {
        impl.rayTargets.RefreshAll();
        impl.rayRefreshFrame = frame;
    } else {
        impl.rayTargets.RefreshFresh();
    }
    return impl.rayTargets.Cast(origin);
}

void PhysicsWorld::RefreshRayTargets() {
    impl_->rayTargets.RefreshAll(true);
}

int PhysicsWorld::RayTargetCount() const {
    return impl_->rayTargets.Count();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    Impl& impl = *impl_;
    if (!ValidLayer(a) || !ValidLayer(b)) {
        impl.scene.Logger().Error("IgnoreLayerCollision(" + std::to_string(a) + ", " +
                                  std::to_string(b) + "): layers are 0 to " +
                                  std::to_string(kLayerCount - 1) + "; nothing is changed");
        return;
    }
    const auto ua = static_cast<std::size_t>(a);
    const auto ub = static_cast<std::size_t>(b);
    const std::array<std::uint16_t, kLayerCount> before = impl.layerMasks;
    for (auto [row, column] : {std::pair{ua, ub}, std::pair{ub, ua}}) {
        const auto bit = static_cast<std::uint16_t>(1u << column);
        std::uint16_t& mask = impl.layerMasks[row];
        mask = static_cast<std::uint16_t>(ignore ? mask & ~bit : mask | bit);
    }
    if (impl.layerMasks != before) {
        ++impl.layerRules;
    }
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    const auto ua = static_cast<std::size_t>(ValidLayer(a) ? a : 0);
    const auto ub = static_cast<std::size_t>(ValidLayer(b) ? b : 0);
    return (impl_->layerMasks[ua] & (1u << ub)) != 0;
}

void PhysicsWorld::BodiesChanged() {
    ++impl_->bodyChanges;
}

void PhysicsWorld::AddBody(RigidBody2D& body) {
    ++impl_->bodyChanges;
    const Vec2 at = body.Object().transform.Position().XY();
    b2BodyDef def;
    def.type = ToB2(body.bodyType);
    def.position = ToB2(at);
    def.fixedRotation = body.fixedRotation;
    def.linearDamping = SafeDrag(body.linearDrag);
    def.gravityScale = body.gravityScale;
    def.allowSleep = false;
    body.body_ = impl_->world.CreateBody(&def);
    body.syncedPosition_ = at;
    body.applied_ = {body.bodyType,     body.mass,          def.linearDamping,
                     body.gravityScale, body.fixedRotation, true};
    body.massDirty_ = true;
    impl_->bodies.push_back(&body);
    impl_->ApplyMass(body);
}

void PhysicsWorld::RemoveBody(RigidBody2D& body) {
    Impl& impl = *impl_;
    ++impl.bodyChanges;
    if (body.body_ == nullptr) {
        return;
    }
    // Its colliders, here and on descendants, stop touching anything now.
    for (Collider2D* collider : impl.colliders) {
        if (collider->fixture_ != nullptr && collider->fixture_->GetBody() == body.body_) {
            impl.Detach(*collider);
        }
        if (collider->attachedBody_ == &body) {
            collider->attachedBody_ = nullptr;
        }
    }
    impl.world.DestroyBody(body.body_);
    body.body_ = nullptr;
    std::erase(impl.bodies, &body);
    impl.tracker.Flush();
}

void PhysicsWorld::AddCollider(Collider2D& collider) {
    // The fixture is built at the next step, when the collider's body and place are known.
    collider.syncedVersion_ = 0;
    impl_->colliders.push_back(&collider);
}

void PhysicsWorld::RemoveCollider(Collider2D& collider) {
    Impl& impl = *impl_;
    impl.Detach(collider);
    collider.attachedBody_ = nullptr;
    std::erase(impl.colliders, &collider);
    impl.tracker.Flush();
}

void PhysicsWorld::AddRayTarget(RayTarget& target) {
    impl_->rayTargets.Add(target);
}

void PhysicsWorld::RestackRayTarget(RayTarget& target) {
    impl_->rayTargets.Restack(target);
}

void PhysicsWorld::RemoveRayTarget(RayTarget& target) {
    impl_->rayTargets.Remove(target);
}

}  // namespace engine
