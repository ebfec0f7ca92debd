/*
 * Finds overlapping bodies in each space, pushes them apart and removes the velocity that drives
 * them together. Bodies sit in a dynamic and a static list per space, and Update makes several
 * passes over them. For each pair, the two collider shapes pick a test from the table that
 * SetupSolver fills, so that call has to come before the first Update. The test fills a contact
 * whose normal points from its first argument to its second, and the separation steps rely on that
 * direction. Positions are corrected in each pass, velocities only in the first.
 */
#include "physics/CollisionSystem.h"

#include "core/TransformComp.h"
#include "core/ZGameObject.h"
#include "physics/Collider.h"
#include "physics/Mat3.h"
#include "physics/RigidBody.h"
#include "physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

namespace
{
// --- geometry of the pair tests ---------------------------------------------

const Transform& LocalOf(const Collider& collider)
{
    // Reads the local block because Push writes there: a later test in the same pass sees where an
    // earlier contact left the object, while the collider's own world block waits for its Update.
    // Owner and transform are not checked here; ColliderOf turns away bodies that lack them.
    return collider.mOwner->mTransform->mLocal;
}

Vec2 LocalPosition(const Collider& collider)
{
    const Transform& local = LocalOf(collider);
    return {local.positionX, local.positionY};
}

Vec2 LocalScale(const Collider& collider)
{
    const Transform& local = LocalOf(collider);
    return {local.scaleX, local.scaleY};
}

// Centre, width and height, angle: the local block plus every offset.
Transform2D BoxOf(const Collider& collider)
{
    // A position x of 3 with offset 1 and a scale x of 2 with offset 0.5 give a box centred on x =
    // 4 and 2.5 wide.
    const Transform& local = LocalOf(collider);
    return {local.positionX + collider.mPositionOffset.x,
            local.positionY + collider.mPositionOffset.y, local.scaleX + collider.mScaleOffset.x,
            local.scaleY + collider.mScaleOffset.y, local.rotation + collider.mRotationOffset};
}

Vec2 CentreOf(const Transform2D& box)
{
    return {box.positionX, box.positionY};
}

Vec2 SizeOf(const Transform2D& box)
{
    return {box.scaleX, box.scaleY};
}

// The radius of a circle collider is the owner's full local scale x.
float RadiusOf(const Collider& collider)
{
    // A scale x of 2 makes a circle 4 across; scale y and the scale offset play no part.
    return LocalOf(collider).scaleX;
}

bool IsKnownShape(int shape)
{
    return shape == Square || shape == Circle || shape == OrientedSquare;
}

// The collider that takes part in collisions for a body: the owner's first
// component named "Collider". Null when there is none (or nothing to read the
// geometry from).
const Collider* ColliderOf(const RigidBody& body)
{
    const ZGameObject* owner = body.mOwner;
    if (owner == nullptr || owner->mTransform == nullptr)
        return nullptr;
    // The cast is unchecked and holds only while the name "Collider" belongs to this class alone.
    return static_cast<const Collider*>(owner->FindComponent("Collider"));
}

Transform& LocalOf(RigidBody& body)
{
    return body.mOwner->mTransform->mLocal;
}

// Moves the body's owner by `delta`.
void Push(RigidBody& body, Vec2 delta)
{
    Transform& local = LocalOf(body);
    local.positionX += delta.x;
    local.positionY += delta.y;
}

void RefreshPosition(RigidBody& body)
{
    const Transform& local = LocalOf(body);
    body.mPosition = {local.positionX, local.positionY};
}

void EraseAll(std::vector<RigidBody*>& list, const RigidBody* body)
{
    // Removes each entry equal to the body, so one added twice is gone after one call; a body not
    // in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), body), list.end());
}

// Two dynamic bodies share the velocity change and the push by their inverse
// masses; the normal points from b toward a.
void SeparateDynamicPair(RigidBody& b, RigidBody& a, const Contact& contact, bool firstPass)
{
    const float sum = b.mInverseMass + a.mInverseMass;
    // Neither body can be moved, and the shares below would divide by zero.
    if (sum == 0.0f)
        return;
    const Vec2 n = contact.normal;
    // The shares add up to 1 and the lighter body takes more: inverse masses 1 and 3 give 0.25 and
    // 0.75.
    const float shareB = b.mInverseMass / sum;
    const float shareA = a.mInverseMass / sum;
    if (firstPass)
    {
        // Relative speed along the normal, negative while the bodies close in. With b at velocity
        // (2, 0), a at rest, normal (1, 0) and equal masses, it is -2, so j is 2 and both end at
        // (1, 0): they move on together without bouncing.
        const float approach = Dot(Subtract(a.mVelocity, b.mVelocity), n);
        if (!(approach > 0.0f)) // approaching or resting: no bounce
        {
            const float j = -approach;
            if (b.mDynamic)
                b.mVelocity = Subtract(b.mVelocity, Scale(n, j * shareB));
            if (a.mDynamic)
                a.mVelocity = Add(a.mVelocity, Scale(n, j * shareA));
        }
    }
    if (b.mDynamic)
    {
        // With a penetration of 0.4 and shares of 0.25 and 0.75, b moves back by 0.1 and a forward
        // by 0.3, which together clear the overlap.
        Push(b, Scale(n, -contact.penetration * shareB));
        RefreshPosition(b);
    }
    if (a.mDynamic)
    {
        Push(a, Scale(n, contact.penetration * shareA));
        RefreshPosition(a);
    }
}

// A static body never moves: the dynamic one takes the whole push. The normal
// points from b toward the static body.
void SeparateFromStatic(RigidBody& b, const Contact& contact, bool firstPass)
{
    const Vec2 n = contact.normal;
    if (firstPass && b.mDynamic)
    {
        // Only the part of the velocity that runs into the static body is removed, so the body can
        // slide along it. For velocity (3, -4) and normal (0, -1) this is 4, and (3, 0) remains.
        const float into = Dot(n, b.mVelocity);
        if (!(into < 0.0f))
            b.mVelocity = Subtract(b.mVelocity, Scale(n, into));
    }
    Push(b, Scale(n, -contact.penetration));
}
} // namespace

// --- pair tests ---------------------------------------------------------------

bool AabbVsAabb(const Collider& first, const Collider& second, Contact* contact)
{
    // The angle in these blocks is not passed on; this test sees centres and sizes only.
    const Transform2D a = BoxOf(first);
    const Transform2D b = BoxOf(second);
    return BoxBoxContact(CentreOf(a), SizeOf(a), CentreOf(b), SizeOf(b), contact);
}

bool CircleVsCircle(const Collider& first, const Collider& second, Contact* contact)
{
    const Vec2 centreA = Add(LocalPosition(first), first.mPositionOffset);
    const Vec2 centreB = Add(LocalPosition(second), second.mPositionOffset);
    const float radiusA = RadiusOf(first);
    const float radiusB = RadiusOf(second);
    const Vec2 between = Subtract(centreB, centreA);
    const float d = std::sqrt(Dot(between, between));
    // Circles that just touch do not collide. Radii 1 and 2 with centres 2.5 apart do, with a
    // penetration of 0.5.
    if (!(d < radiusA + radiusB))
        return false;
    if (contact != nullptr)
    {
        // Circles on the same centre have no direction between them: part
        // them upwards.
        contact->normal = d > 0.0f ? Scale(between, 1.0f / d) : Vec2{0.0f, 1.0f};
        contact->penetration = radiusA + radiusB - d;
        // The point lies on the first circle's rim, in the direction of the second.
        contact->point = Add(centreA, Scale(contact->normal, radiusA));
    }
    return true;
}

bool CircleVsAabb(const Collider& first, const Collider& second, Contact* contact)
{
    // One table entry serves both argument orders, so the circle has to be found first. The
    // contact is computed from box to circle, and its normal is turned round when the circle came
    // first, to keep it pointing from first to second.
    const bool circleFirst = first.mShape == Circle;
    const Collider& box = circleFirst ? second : first;
    const Collider& circle = circleFirst ? first : second;
    const Vec2 size = LocalScale(box);
    if (!BoxCircleContact(LocalPosition(box), size.x, size.y, LocalPosition(circle),
                          RadiusOf(circle), contact))
        return false;
    if (contact != nullptr && circleFirst)
        contact->normal = Scale(contact->normal, -1.0f);
    return true;
}

// Also serves an oriented box against an axis-aligned one, since BoxOf gives both as a centre,
// size and angle.
bool ObbVsObb(const Collider& first, const Collider& second, Contact* contact)
{
    return OrientedBoxContact(BoxOf(first), BoxOf(second), contact);
}

bool CircleVsObb(const Collider& first, const Collider& second, Contact* contact)
{
    const bool circleFirst = first.mShape == Circle;
    const Collider& boxCollider = circleFirst ? second : first;
    const Collider& circle = circleFirst ? first : second;
    const Transform2D box = BoxOf(boxCollider);
    // The box's frame: its centre and angle, unscaled.
    const Transform2D frame{box.positionX, box.positionY, 1.0f, 1.0f, box.rotation};
    // In the box's frame the box is axis-aligned around the origin, so the simpler box and circle
    // test applies. The frame has scale 1, so the radius and the penetration keep their length.
    // For a box at (5, 1) after half a turn, a circle at (5, 3) lands at (0, -2).
    const Vec2 centre = TransformPoint(InverseModelMatrix(frame), LocalPosition(circle));
    if (!BoxCircleContact({0.0f, 0.0f}, box.scaleX, box.scaleY, centre, RadiusOf(circle), contact))
        return false;
    if (contact != nullptr)
    {
        const Mat3 model = ModelMatrix(frame);
        const Vec2 n = contact->normal;
        // A normal is a direction, so only the rotation part of the matrix applies to it; the
        // contact point below is a position and needs the translation too.
        contact->normal = {model.m[0] * n.x + model.m[1] * n.y,
                           model.m[3] * n.x + model.m[4] * n.y};
        if (circleFirst)
            contact->normal = Scale(contact->normal, -1.0f);
        contact->point = TransformPoint(model, contact->point);
    }
    return true;
}

// --- the system ---------------------------------------------------------------

void CollisionSystem::SetupSolver()
{
    mIterations = 5;
    // The index is the OR of the two shape bits: 1 and 2 are equal boxes or circles, 3 is box with
    // circle (1 | 2), 4 two oriented boxes, 5 oriented with plain box (4 | 1), 6 oriented box with
    // circle (4 | 2). Index 0 cannot arise from known shapes.
    mPairTests = {nullptr,   &AabbVsAabb, &CircleVsCircle, &CircleVsAabb,
                  &ObbVsObb, &ObbVsObb,   &CircleVsObb};
}

void CollisionSystem::Update()
{
    ResolveCollisions();
}

void CollisionSystem::Clear()
{
    // Empties the lists but keeps an entry for each space; RemoveSpace drops the entry itself.
    for (auto& [space, lists] : mBodyLists)
        for (std::vector<RigidBody*>& list : lists)
            list.clear();
}

void CollisionSystem::AddRigidBody(RigidBody* body, bool dynamic)
{
    if (body == nullptr)
        return;
    // The body is filed under the space its owner has now, or under null without an owner. The
    // argument, not the body's own flag, chooses the list.
    const ZGameObject* space = body->mOwner != nullptr ? body->mOwner->mSpace : nullptr;
    mBodyLists[space][dynamic ? kDynamic : kStatic].push_back(body);
}

void CollisionSystem::RemoveRigidBody(RigidBody* body)
{
    // Searches every space, since the owner may have changed space after the body was added.
    for (auto& [space, lists] : mBodyLists)
    {
        EraseAll(lists[kDynamic], body);
        EraseAll(lists[kStatic], body);
    }
}

void CollisionSystem::RemoveSpace(const ZGameObject* space)
{
    mBodyLists.erase(space);
}

CollisionSystem::PairTest CollisionSystem::PairTestFor(const Collider& first,
                                                       const Collider& second) const
{
    // Files may hold any number as a shape; only single known shapes index
    // the table, so no value can reach outside it.
    if (!IsKnownShape(first.mShape) || !IsKnownShape(second.mShape))
        return nullptr;
    // OR gives the same index for either order, and the largest, 4 | 2 = 6, is the table's last.
    return mPairTests[static_cast<std::size_t>(first.mShape | second.mShape)];
}

void CollisionSystem::ResolveCollisions()
{
    // Bodies of different spaces never meet. Pushing a body out of one neighbour can press it into
    // another, so each further pass tests again from the corrected positions.
    for (auto& [space, lists] : mBodyLists)
        for (std::uint32_t pass = 0; pass < mIterations; ++pass)
            ResolveSpace(lists, pass == 0);
}

void CollisionSystem::ResolveSpace(std::array<std::vector<RigidBody*>, 2>& lists, bool firstPass)
{
    const std::vector<RigidBody*>& dynamicBodies = lists[kDynamic];
    const std::vector<RigidBody*>& staticBodies = lists[kStatic];
    for (std::size_t i = 0; i < dynamicBodies.size(); ++i)
    {
        RigidBody& b = *dynamicBodies[i];
        // Starting after i handles each pair once per pass; the identity check below covers a body
        // listed twice, which would otherwise collide with itself.
        for (std::size_t k = i + 1; k < dynamicBodies.size(); ++k)
        {
            RigidBody& a = *dynamicBodies[k];
            if (&a == &b)
                continue;
            const Collider* colliderB = ColliderOf(b);
            const Collider* colliderA = ColliderOf(a);
            if (colliderB == nullptr || colliderA == nullptr)
                continue;
            // b's collider goes first so that the normal points from b to a; swapping the
            // arguments would pull the bodies into each other.
            const PairTest test = PairTestFor(*colliderB, *colliderA);
            Contact contact;
            if (test == nullptr || !test(*colliderB, *colliderA, &contact))
                continue;
            // A ghost's overlap is found but moves nothing.
            if (colliderB->mGhost || colliderA->mGhost)
                continue;
            SeparateDynamicPair(b, a, contact, firstPass);
        }
        // Static bodies come after b's dynamic pairs, so a push that drove b into a wall is
        // corrected in the same pass. Two static bodies are never tested against each other.
        for (RigidBody* other : staticBodies)
        {
            const Collider* colliderB = ColliderOf(b);
            const Collider* colliderS = ColliderOf(*other);
            if (colliderB == nullptr || colliderS == nullptr)
                continue;
            const PairTest test = PairTestFor(*colliderB, *colliderS);
            Contact contact;
            if (test == nullptr || !test(*colliderB, *colliderS, &contact))
                continue;
            if (colliderB->mGhost || colliderS->mGhost)
                continue;
            SeparateFromStatic(b, contact, firstPass);
        }
    }
}
