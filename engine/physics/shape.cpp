/*
 * Answers geometric questions about boxes, balls and capsules: world bounds, nearest points, how
 * deep two shapes overlap and where a ray enters one. The public functions choose a helper by
 * shape kind, and capsules are reduced to a ball at the best point of their inner segment, so the
 * ball tests do the final work. Pair normals point from the first shape towards the second. The
 * helpers keep no state, and output arguments are written only when the result is true. Ray
 * directions must have unit length, as the ball and capsule formulas leave that length out.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {

namespace {

// Compared with lengths as well as squared lengths: as a squared length it makes segments shorter
// than 0.001 count as points.
constexpr float tiny = 1e-6f;

float clamp01(float t) { return std::min(std::max(t, 0.0f), 1.0f); }

// Box-local coordinates of a world point and back.
Vector3 toLocal(const Shape& box, Vector3 p) {
    // Dot products undo the box's rotation only because its axes have unit length and stand at
    // right angles; toWorld relies on the same.
    Vector3 d = p - box.center;
    return {dot(d, box.axes[0]), dot(d, box.axes[1]), dot(d, box.axes[2])};
}
Vector3 toWorldDirection(const Shape& box, Vector3 l) { return box.axes[0] * l.x + box.axes[1] * l.y + box.axes[2] * l.z; }
Vector3 toWorld(const Shape& box, Vector3 l) { return box.center + toWorldDirection(box, l); }

Vector3 clampToBox(Vector3 local, Vector3 half) {
    return {std::min(std::max(local.x, -half.x), half.x), std::min(std::max(local.y, -half.y), half.y),
            std::min(std::max(local.z, -half.z), half.z)};
}

float component(Vector3 v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

// Projects p onto the line and clamps to the ends. From (0,0,0) to (4,0,0) with p = (6,1,0) the
// share is 24 / 16 = 1.5, clamped to 1, which gives the end b.
Vector3 closestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float length2 = ab.sqrMagnitude();
    if (length2 < tiny) return a;
    return a + ab * clamp01(dot(p - a, ab) / length2);
}

// The closest pair of points of segments p1-q1 and p2-q2.
void closestBetweenSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    // s and t are the shares, 0 to 1, along the first and second segment. Segments of almost no
    // length are handled apart, since a and e are divisors below.
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    float s = 0, t = 0;
    if (a <= tiny && e <= tiny) {
        // Both are points.
    } else if (a <= tiny) {
        t = clamp01(f / e);
    } else {
        float c = dot(d1, r);
        if (e <= tiny) {
            s = clamp01(-c / a);
        } else {
            float b = dot(d1, d2);
            float denominator = a * e - b * b;
            // For parallel segments the denominator vanishes and many pairs are equally near, so s
            // starts at 0 and the steps below correct it if t leaves its range.
            s = denominator > tiny ? clamp01((b * f - c * e) / denominator) : 0.0f;
            t = (b * s + f) / e;
            // When t is clamped to an end of the second segment, the old s no longer fits and is
            // solved again for that end point. Parallel segments (0,0,0)-(4,0,0) and
            // (2,1,0)-(6,1,0) give s = 0, t = -0.5; t becomes 0 and s becomes 8 / 16 = 0.5,
            // pairing (2,0,0) with (2,1,0).
            if (t < 0) {
                t = 0;
                s = clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// The point of a capsule's inner segment nearest to a box. The planes of the box's faces cut the
// segment into pieces on each of which the squared distance to the box is one quadratic; the lowest
// point of each piece is found directly. Where the segment runs through the box, the middle of the
// part inside is taken.
Vector3 segmentPointNearestBox(const Shape& box, Vector3 a, Vector3 b) {
    Vector3 la = toLocal(box, a), d = toLocal(box, b) - la;
    // Room for the two ends and at most two face crossings on each of three axes.
    float cuts[8] = {0, 1};
    int count = 2;
    for (int i = 0; i < 3; ++i) {
        float di = component(d, i);
        // A segment parallel to these two faces does not cross them, and the division below would
        // blow up.
        if (std::abs(di) < tiny) continue;
        for (float face : {-component(box.halfSize, i), component(box.halfSize, i)}) {
            float t = (face - component(la, i)) / di;
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    for (int i = 1; i < count; ++i)  // at most eight: insertion sort
        for (int j = i; j > 0 && cuts[j - 1] > cuts[j]; --j) std::swap(cuts[j - 1], cuts[j]);
    float bestT = 0, best = std::numeric_limits<float>::max();
    float insideFrom = -1, insideTo = -1;
    for (int k = 0; k + 1 < count; ++k) {
        float t0 = cuts[k], t1 = cuts[k + 1];
        // No face plane is crossed within a piece, so its middle tells for the whole piece which
        // faces it lies beyond.
        Vector3 middle = la + d * ((t0 + t1) * 0.5f);
        float numerator = 0, denominator = 0;
        bool outside = false;
        for (int i = 0; i < 3; ++i) {
            float p = component(middle, i), h = component(box.halfSize, i);
            if (p >= -h && p <= h) continue;
            float face = p > h ? h : -h;
            float di = component(d, i);
            // Only axes on which the piece is outside add to the distance. Setting the derivative
            // of the sum of (la + t * d - face)² to zero gives t = -numerator / denominator.
            numerator += di * (component(la, i) - face);
            denominator += di * di;
            outside = true;
        }
        if (!outside) {
            // A box is convex, so the pieces inside it follow one another and form a single
            // stretch from insideFrom to insideTo.
            if (insideFrom < 0) insideFrom = t0;
            insideTo = t1;
            continue;
        }
        // The quadratic's lowest point may lie beyond this piece, where other faces count, hence
        // the clamp. A zero denominator means the distance does not change along the piece, so its
        // start will do.
        float t = denominator > 0 ? std::min(std::max(-numerator / denominator, t0), t1) : t0;
        Vector3 p = la + d * t;
        float distance2 = (p - clampToBox(p, box.halfSize)).sqrMagnitude();
        if (distance2 < best) {
            best = distance2;
            bestT = t;
        }
    }
    // An inside stretch beats every outside point: one from 0.2 to 0.6 yields the point at 0.4.
    return lerp(a, b, insideFrom >= 0 ? (insideFrom + insideTo) * 0.5f : bestT);
}

bool sphereSphere(Vector3 a, float ra, Vector3 b, float rb, Penetration& out) {
    Vector3 d = b - a;
    float reach = ra + rb;
    float distance2 = d.sqrMagnitude();
    // Balls that just touch do not count as overlapping.
    if (distance2 >= reach * reach) return false;
    float distance = std::sqrt(distance2);
    // Coinciding centres give no direction, and dividing by their distance would spoil the normal,
    // so up is taken.
    out.normal = distance > tiny ? d / distance : Vector3::up();
    out.depth = reach - distance;
    // The middle of the overlap: radii of 1 with centres 1.5 apart give depth 0.5 and a point 0.75
    // from a.
    out.point = a + out.normal * (ra - out.depth * 0.5f);
    return true;
}

// Box against a ball (centre p, radius r); the normal points from the box towards the ball.
bool boxSphere(const Shape& box, Vector3 p, float r, Penetration& out) {
    Vector3 local = toLocal(box, p);
    Vector3 nearest = clampToBox(local, box.halfSize);
    Vector3 d = local - nearest;
    float distance2 = d.sqrMagnitude();
    // Clamping moved the centre, so it lies outside the box and the offset gives the normal. A
    // centre inside or exactly on the surface has no offset and goes on to the face search below.
    if (distance2 > 0) {
        if (distance2 >= r * r) return false;
        float distance = std::sqrt(distance2);
        out.normal = toWorldDirection(box, d / distance);
        out.depth = r - distance;
        out.point = toWorld(box, nearest);
        return true;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float least = std::numeric_limits<float>::max();
    for (int i = 0; i < 3; ++i) {
        float gap = component(box.halfSize, i) - std::abs(component(local, i));
        if (gap < least) {
            least = gap;
            axis = i;
        }
    }
    // Ties go to the earlier axis and a zero coordinate to its positive side, so a ball at the
    // exact centre of a cube leaves along +axes[0].
    float side = component(local, axis) >= 0 ? 1.0f : -1.0f;
    out.normal = box.axes[axis] * side;
    // The ball must clear the face with its whole radius. With half size 1, centre at 0.75 and
    // radius 0.5, the gap is 0.25 and the depth 0.75, which puts the centre at 1.5, just touching.
    out.depth = least + r;
    out.point = p + out.normal * least;
    return true;
}

// Separating axes of two boxes; the axis of least overlap gives the normal. Face axes win near-ties
// over edge axes, which keeps stacked boxes steady.
bool boxBox(const Shape& a, const Shape& b, Penetration& out) {
    Vector3 between = b.center - a.center;
    float best = std::numeric_limits<float>::max();
    Vector3 bestAxis = Vector3::up();
    // Projects both boxes onto a unit axis. False means the projections do not overlap, which
    // proves the boxes apart and ends the search.
    auto test = [&](Vector3 axis, float bias) {
        float ra = a.halfSize.x * std::abs(dot(a.axes[0], axis)) + a.halfSize.y * std::abs(dot(a.axes[1], axis)) +
                   a.halfSize.z * std::abs(dot(a.axes[2], axis));
        float rb = b.halfSize.x * std::abs(dot(b.axes[0], axis)) + b.halfSize.y * std::abs(dot(b.axes[1], axis)) +
                   b.halfSize.z * std::abs(dot(b.axes[2], axis));
        float offset = dot(between, axis);
        float overlap = ra + rb - std::abs(offset);
        if (overlap <= 0) return false;
        // The bias only handicaps the comparison; best keeps the true overlap, so the reported
        // depth is not enlarged.
        if (overlap + bias < best) {
            best = overlap;
            // Flipped where needed so that the normal leads from a towards b.
            bestAxis = offset < 0 ? -axis : axis;
        }
        return true;
    };
    for (const Vector3& axis : a.axes)
        if (!test(axis, 0)) return false;
    for (const Vector3& axis : b.axes)
        if (!test(axis, 0)) return false;
    for (const Vector3& ea : a.axes)
        for (const Vector3& eb : b.axes) {
            Vector3 axis = cross(ea, eb);
            float length = axis.magnitude();
            // Normalising a cross product this short would mostly magnify rounding errors.
            if (length < 1e-4f) continue;  // parallel edges: covered by the face axes
            if (!test(axis / length, 1e-4f)) return false;
        }
    out.normal = bestAxis;
    out.depth = best;
    // One point stands for the whole contact area: the point of a nearest to b's centre, then
    // brought into b.
    out.point = b.closestPoint(a.closestPoint(b.center));
    return true;
}

bool raySphere(Vector3 center, float radius, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
               Vector3& normal) {
    if (radius <= 0) return false;
    Vector3 oc = origin - center;
    float c = oc.sqrMagnitude() - radius * radius;
    // An origin exactly on the surface counts as inside too.
    if (c <= 0) return false;  // starts inside
    float b = dot(oc, direction);
    float discriminant = b * b - c;
    if (discriminant < 0) return false;
    // Solves t² + 2bt + c = 0 for the nearer root. From (-3,0,0) along +x at a unit ball in the
    // origin, b = -3 and c = 8, so t = 3 - 1 = 2.
    float t = -b - std::sqrt(discriminant);
    if (t < 0 || t > maxDistance) return false;
    distance = t;
    normal = (origin + direction * t - center) / radius;
    return true;
}

bool rayBox(const Shape& box, Vector3 origin, Vector3 direction, float maxDistance, float& distance, Vector3& normal) {
    // In box space each axis bounds the box by two planes. The ray is inside the box from the last
    // plane pair it enters until the first one it leaves.
    Vector3 o = toLocal(box, origin);
    Vector3 d = {dot(direction, box.axes[0]), dot(direction, box.axes[1]), dot(direction, box.axes[2])};
    float enter = -std::numeric_limits<float>::max(), leave = std::numeric_limits<float>::max();
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        float oi = component(o, i), di = component(d, i), hi = component(box.halfSize, i);
        // Parallel to this pair of planes: the ray either misses for its whole length or is not
        // limited by this axis.
        if (std::abs(di) < 1e-8f) {
            if (std::abs(oi) > hi) return false;
            continue;
        }
        float t1 = (-hi - oi) / di, t2 = (hi - oi) / di;
        if (t1 > t2) std::swap(t1, t2);
        if (t1 > enter) {
            // The axis entered last is the one whose face is hit, so it decides the normal.
            enter = t1;
            enterAxis = i;
        }
        leave = std::min(leave, t2);
        if (leave < enter) return false;
    }
    if (enterAxis < 0 || enter < 0 || enter > maxDistance) return false;  // inside, behind or too far
    distance = enter;
    // The face looks against the ray: moving along +axis, it enters through the negative side.
    normal = box.axes[enterAxis] * (component(d, enterAxis) > 0 ? -1.0f : 1.0f);
    return true;
}

// A capsule is a cylinder with a ball at each end; the ray enters it where it first enters any of them.
bool rayCapsule(const Shape& capsule, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
                Vector3& normal) {
    Vector3 a = capsule.center - capsule.halfSegment, b = capsule.center + capsule.halfSegment;
    float r = capsule.radius;
    if (r <= 0) return false;
    if ((origin - closestOnSegment(a, b, origin)).sqrMagnitude() <= r * r) return false;  // starts inside
    bool found = false;
    float t = 0;
    Vector3 n;
    // The best distance so far becomes the limit for the next test, so a later hit replaces an
    // earlier one only if it is no farther.
    for (Vector3 end : {a, b})
        if (raySphere(end, r, origin, direction, found ? distance : maxDistance, t, n)) {
            found = true;
            distance = t;
            normal = n;
        }
    Vector3 ba = b - a, oa = origin - a;
    float baba = dot(ba, ba), bard = dot(ba, direction), baoa = dot(ba, oa);
    // Nears zero when the ray runs along the capsule's axis; the side is then skipped, since such
    // a ray can enter only through an end ball.
    float qa = baba - bard * bard;
    if (baba > tiny && qa > tiny) {
        // qb is half the usual linear coefficient, which removes the factors 4 and 2 from the root
        // formula. With a = (0,-1,0), b = (0,1,0), r = 0.5 and a ray from (-3,0,0) along +x, qa =
        // 4, qb = -12, qc = 35, so t = (12 - 2) / 4 = 2.5.
        float qb = baba * dot(oa, direction) - baoa * bard;
        float qc = baba * dot(oa, oa) - baoa * baoa - r * r * baba;
        float discriminant = qb * qb - qa * qc;
        if (discriminant >= 0) {
            t = (-qb - std::sqrt(discriminant)) / qa;
            // Position along the axis scaled by its length: 0 is at a, baba at b. Outside that
            // range the endless cylinder was hit where the capsule has no side.
            float along = baoa + t * bard;
            if (t >= 0 && t <= (found ? distance : maxDistance) && along >= 0 && along <= baba) {
                Vector3 p = origin + direction * t;
                found = true;
                distance = t;
                normal = (p - (a + ba * (along / baba))) / r;
            }
        }
    }
    return found;
}

}  // namespace

Shape Shape::box(Vector3 center, Quaternion rotation, Vector3 halfSize) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axes[0] = rotation * Vector3::right();
    s.axes[1] = rotation * Vector3::up();
    s.axes[2] = rotation * Vector3::forward();
    // A negative half size would swap the limits in clampToBox and send every point to the same
    // face.
    s.halfSize = {std::abs(halfSize.x), std::abs(halfSize.y), std::abs(halfSize.z)};
    return s;
}

Shape Shape::sphere(Vector3 center, float radius) {
    Shape s;
    s.kind = Kind::Sphere;
    s.center = center;
    s.radius = std::abs(radius);
    return s;
}

// halfSegment reaches from the centre to the middle of one end ball, so the radius adds to the
// length at both ends. A zero halfSegment behaves as a ball.
Shape Shape::capsule(Vector3 center, Vector3 halfSegment, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.center = center;
    s.halfSegment = halfSegment;
    s.radius = std::abs(radius);
    return s;
}

Bounds Shape::bounds() const {
    switch (kind) {
        case Kind::Box: {
            // Adds up how far each half edge reaches along world axis i, whatever its sign. A
            // square of half size 1 turned by 45 degrees reaches 0.707 + 0.707 = 1.414.
            auto reach = [&](int i) {
                return halfSize.x * std::abs(component(axes[0], i)) + halfSize.y * std::abs(component(axes[1], i)) +
                       halfSize.z * std::abs(component(axes[2], i));
            };
            return {center, {reach(0), reach(1), reach(2)}};
        }
        case Kind::Sphere: return {center, {radius, radius, radius}};
        case Kind::Capsule:
            return {center, {std::abs(halfSegment.x) + radius, std::abs(halfSegment.y) + radius,
                             std::abs(halfSegment.z) + radius}};
    }
    return {center, {}};
}

Vector3 Shape::closestPoint(Vector3 p) const {
    Vector3 core = center;
    switch (kind) {
        case Kind::Box: return toWorld(*this, clampToBox(toLocal(*this, p), halfSize));
        case Kind::Sphere: break;
        case Kind::Capsule: core = closestOnSegment(center - halfSegment, center + halfSegment, p); break;
    }
    Vector3 d = p - core;
    float distance = d.magnitude();
    // A point inside is its own nearest point. The test also keeps a zero distance away from the
    // division, as the radius is not negative.
    return distance <= radius ? p : core + d * (radius / distance);
}

bool penetrate(const Shape& a, const Shape& b, Penetration& out) {
    using Kind = Shape::Kind;
    // Each pair of kinds is written once, in the order Box, Sphere, Capsule; the other order flips it.
    if (a.kind > b.kind) {
        // The swapped call's normal leads from b to a, so it is turned round; depth and point hold
        // for either order.
        if (!penetrate(b, a, out)) return false;
        out.normal = -out.normal;
        return true;
    }
    switch (a.kind) {
        case Kind::Box:
            switch (b.kind) {
                case Kind::Box: return boxBox(a, b, out);
                case Kind::Sphere: return boxSphere(a, b.center, b.radius, out);
                case Kind::Capsule: {
                    // The capsule acts as a ball placed where its inner segment comes nearest to
                    // the box, or runs deepest through it.
                    Vector3 p = segmentPointNearestBox(a, b.center - b.halfSegment, b.center + b.halfSegment);
                    return boxSphere(a, p, b.radius, out);
                }
            }
            break;
        case Kind::Sphere:
            if (b.kind == Kind::Sphere) return sphereSphere(a.center, a.radius, b.center, b.radius, out);
            return sphereSphere(a.center, a.radius,
                                closestOnSegment(b.center - b.halfSegment, b.center + b.halfSegment, a.center),
                                b.radius, out);
        // The swap above leaves only a capsule for b here.
        case Kind::Capsule: {
            Vector3 pa, pb;
            closestBetweenSegments(a.center - a.halfSegment, a.center + a.halfSegment, b.center - b.halfSegment,
                                   b.center + b.halfSegment, pa, pb);
            return sphereSphere(pa, a.radius, pb, b.radius, out);
        }
    }
    return false;
}

// Runs the full penetration test and drops the details, so both functions agree on what overlaps.
bool overlap(const Shape& a, const Shape& b) {
    Penetration ignored;
    return penetrate(a, b, ignored);
}

// An origin inside the shape gives no hit, whatever its kind.
bool raycast(const Shape& shape, Vector3 origin, Vector3 direction, float maxDistance, float& distance,
             Vector3& normal) {
    switch (shape.kind) {
        case Shape::Kind::Box: return rayBox(shape, origin, direction, maxDistance, distance, normal);
        case Shape::Kind::Sphere:
            return raySphere(shape.center, shape.radius, origin, direction, maxDistance, distance, normal);
        case Shape::Kind::Capsule: return rayCapsule(shape, origin, direction, maxDistance, distance, normal);
    }
    return false;
}

}  // namespace engine
