/*
 * Tests pairs of shapes for contact and casts rays and lines against them. The contact distance of
 * the solid tests is a signed separation, negative when the shapes overlap, with the normal
 * pointing away from the shape that owns the contact. Round shapes are reduced to the nearest
 * points of their cores, which roundContacts then pushes out by the radii. Oriented boxes are
 * moved into their own frame by BoxFrame, solved as axis-aligned boxes and turned back. Capsule
 * against box builds on segment against box, which builds on line against box and on the closest
 * point.
 */
#include "ZeCollide.h"

#include "ZeDistance.h"

#include <initializer_list>

namespace {

const ZeVector3 kAxis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
constexpr f32 kNoDirection = 1e-4f;  // squared length below which a ray or line has no direction

void setContact(ZeContact* contact, const ZeVector3& point, const ZeVector3& normal, f32 dist) {
    if (contact) {
        contact->point = point;
        contact->normal = normal;
        contact->dist = dist;
    }
}

// The ray casts report through here: dist is 0 because the point lies on the surface, and param
// counts in lengths of the ray's direction, so it is a distance only when that direction has unit
// length.
void setHit(ZeContact* contact, f32* t, const ZeVector3& point, const ZeVector3& normal, f32 param) {
    if (contact) {
        setContact(contact, point, normal, 0.0f);
        contact->param = param;
    }
    if (t)
        *t = param;
}

/// Contacts of two round shapes with core points kA, kB: n from A toward B, d the core distance.
f32 roundContacts(const ZeVector3& kA, f32 rA, const ZeVector3& kB, f32 rB, const ZeVector3& n, f32 d,
                  ZeContact* contactA, ZeContact* contactB) {
    // With cores 5 apart and radii 2 and 1 the gap is 2; with radii 2 and 3.5 it is -0.5, an
    // overlap of half a unit.
    const f32 s = d - (rA + rB);
    setContact(contactA, kA + n * rA, n, s);
    setContact(contactB, kB - n * rB, -n, s);
    return s;
}

/// The first of the candidates whose squared length reaches 1e-5, normalised (the last one otherwise).
ZeVector3 firstDirection(std::initializer_list<ZeVector3> candidates) {
    ZeVector3 n;
    for (const ZeVector3& c : candidates) {
        n = c;
        if (lengthSq(n) >= 1e-5f)
            break;
    }
    return normalize(n);
}

ZeVector3 boxCenter(const ZeAabb& box) { return (box.min + box.max) * 0.5f; }

/// A contact worked out in a box's frame and written back in world space.
class BoxFrame {
public:
    // The inverse is a rigid one, so the box matrix must hold only rotation and translation.
    // Lengths are then the same in both frames, and distances, radii and line parameters need no
    // conversion.
    explicit BoxFrame(const ZeObb& box) : mToWorld(box.matrix), mToLocal(rigidInverse(box.matrix)) {
        mBox.min = -box.extent;
        mBox.max = box.extent;
    }
    const ZeAabb& box() const { return mBox; }
    ZeVector3 point(const ZeVector3& p) const { return transformPoint(p, mToLocal); }
    ZeVector3 vector(const ZeVector3& v) const { return transformVector(v, mToLocal); }
    ZeLineSegment segment(const ZeLineSegment& s) const { return {point(s.p0), point(s.p1)}; }
    // The point takes the translation, the normal just the rotation. dist and param stay as they
    // are. A null contact is skipped, so callers can pass on optional pointers unchecked.
    void toWorld(ZeContact* contact) const {
        if (contact) {
            contact->point = transformPoint(contact->point, mToWorld);
            contact->normal = transformVector(contact->normal, mToWorld);
        }
    }

private:
    // A reference, so the box must outlive the frame.
    const ZeMatrix& mToWorld;
    ZeMatrix mToLocal;
    ZeAabb mBox;
};

}  // namespace

// Works on the offset from the box centre and clamps it to the half extents; an offset that needed
// no clamping is inside. Points exactly on a face count as inside. The result is returned even
// when no contact is wanted.
bool closestPointOnAabb(const ZeAabb& box, const ZeVector3& p, ZeContact* boxContact) {
    const ZeVector3 c = boxCenter(box);
    const ZeVector3 h = box.max - c;
    ZeVector3 q = p - c;
    bool inside = true;
    for (u32 i = 0; i < 3; ++i) {
        if (q[i] > h[i]) {
            q[i] = h[i];
            inside = false;
        } else if (q[i] < -h[i]) {
            q[i] = -h[i];
            inside = false;
        }
    }
    if (!boxContact)
        return inside;
    if (!inside) {
        const ZeVector3 closest = c + q;
        setContact(boxContact, closest, normalize(p - closest), length(p - closest));
        return false;
    }
    // Inside: push out through the face with the smallest gap.
    const ZeVector3 gap(h.x - zeAbs(q.x), h.y - zeAbs(q.y), h.z - zeAbs(q.z));
    // Equal gaps prefer z, then y. For half extents (2, 1, 3) and an offset of (0.5, 0.8, 0) the
    // gaps are 1.5, 0.2 and 3, so the point leaves through the +y face with a distance of -0.2.
    const u32 axis = gap.z <= (gap.x < gap.y ? gap.x : gap.y) ? 2 : (gap.x < gap.y ? 0 : 1);
    const f32 sign = q[axis] >= 0.0f ? 1.0f : -1.0f;
    q[axis] = sign * h[axis];
    const ZeVector3 closest = c + q;
    setContact(boxContact, closest, kAxis[axis] * sign, -length(closest - p));
    return true;
}

bool closestPointOnObb(const ZeObb& box, const ZeVector3& p, ZeContact* boxContact) {
    const BoxFrame frame(box);
    const bool inside = closestPointOnAabb(frame.box(), frame.point(p), boxContact);
    frame.toWorld(boxContact);
    return inside;
}

bool testSphereSphere(const ZeSphere& a, const ZeSphere& b, ZeContact* contactB, ZeContact* contactA) {
    const ZeVector3 ca = a.center(), cb = b.center();
    const f32 distSq = lengthSq(cb - ca);
    const f32 radii = a.r + b.r;
    // Centres closer than 0.01 give no dependable direction, so the x axis stands in and the core
    // distance is taken as 0.
    if (distSq > 1e-4f)
        roundContacts(ca, a.r, cb, b.r, normalize(cb - ca), zeSqrt(distSq), contactA, contactB);
    else
        roundContacts(ca, a.r, cb, b.r, kAxis[0], 0.0f, contactA, contactB);
    // Compares squares and is strict: two unit spheres with centres 2 apart touch but do not count
    // as hit.
    return radii * radii > distSq;
}

bool testSphereAabb(const ZeAabb& box, const ZeSphere& sphere, ZeContact* sphereContact,
                    ZeContact* boxContact) {
    ZeContact onBox;
    closestPointOnAabb(box, sphere.center(), &onBox);
    // The distance from the box is already negative for a centre inside, so one subtraction covers
    // both cases: with radius 2, a centre 0.5 outside gives -1.5 and one 0.2 inside gives -2.2.
    const f32 s = onBox.dist - sphere.r;
    setContact(boxContact, onBox.point, onBox.normal, s);
    // The sphere's contact is its surface point that reaches furthest toward, or into, the box.
    setContact(sphereContact, sphere.center() - onBox.normal * sphere.r, -onBox.normal, s);
    return s < 0.0f;
}

bool testSphereObb(const ZeSphere& sphere, const ZeObb& box, ZeContact* sphereContact,
                   ZeContact* boxContact) {
    // Only the centre has to be moved into the box's frame. Both contacts come back in that frame
    // and are turned to world space separately.
    const BoxFrame frame(box);
    const bool hit = testSphereAabb(frame.box(), sphereAt(frame.point(sphere.center()), sphere.r),
                                    sphereContact, boxContact);
    frame.toWorld(sphereContact);
    frame.toWorld(boxContact);
    return hit;
}

bool testCapsuleSphere(ZeContact* sphereContact, const ZeCapsule& capsule, const ZeSphere& sphere,
                       ZeContact* capsuleContact) {
    const ZeVector3 axis = capsule.p1 - capsule.p0;
    // A core shorter than about 0.003 is treated as a sphere at p0. testSphereSphere takes the
    // contact of its second shape first, hence the order of the last two arguments.
    if (lengthSq(axis) < 1e-5f)
        return testSphereSphere(sphereAt(capsule.p0, capsule.r), sphere, sphereContact, capsuleContact);
    f32 t = 0.0f;
    const f32 distSq = distanceSqPointSegment(ZeLineSegment(capsule.p0, capsule.p1), sphere.center(), &t);
    const ZeVector3 k = capsule.p0 + axis * t;
    f32 s;
    // The sphere's centre lies on the core segment, so any direction across the axis serves.
    // Crossing with x fails for a capsule along x, and then y is used.
    if (distSq < 1e-5f) {
        const ZeVector3 n = firstDirection({cross(axis, kAxis[0]), cross(axis, kAxis[1])});
        s = roundContacts(k, capsule.r, sphere.center(), sphere.r, n, 0.0f, capsuleContact, sphereContact);
    } else {
        s = roundContacts(k, capsule.r, sphere.center(), sphere.r, normalize(sphere.center() - k),
                          zeSqrt(distSq), capsuleContact, sphereContact);
    }
    return s < 0.0f;
}

// A capsule too short to have an axis is tested as a sphere. Axes that meet take a normal across both
// axes, or across `a`'s axis and a world axis when they are also parallel.
bool testCapsuleCapsule(const ZeCapsule& a, const ZeCapsule& b, ZeContact* contactA) {
    const ZeVector3 axisA = a.p1 - a.p0, axisB = b.p1 - b.p0;
    // Cores shorter than 0.01 count as points. Dividing into four cases here means that the
    // segment test below always gets two real axes.
    const bool aIsSphere = lengthSq(axisA) < 1e-4f, bIsSphere = lengthSq(axisB) < 1e-4f;
    if (aIsSphere && bIsSphere)
        return testSphereSphere(sphereAt(a.p0, a.r), sphereAt(b.p0, b.r), nullptr, contactA);
    if (aIsSphere)
        return testCapsuleSphere(contactA, b, sphereAt(a.p0, a.r), nullptr);
    if (bIsSphere)
        return testCapsuleSphere(nullptr, a, sphereAt(b.p0, b.r), contactA);
    f32 ta = 0.0f, tb = 0.0f;
    const f32 distSq =
        distanceSqSegmentSegment(ZeLineSegment(a.p0, a.p1), ZeLineSegment(b.p0, b.p1), &tb, &ta);
    const ZeVector3 kA = a.p0 + axisA * ta, kB = b.p0 + axisB * tb;
    f32 s;
    if (distSq < 1e-5f) {
        const ZeVector3 n =
            firstDirection({cross(axisA, axisB), cross(axisA, kAxis[0]), cross(axisA, kAxis[1])});
        // With the core distance taken as 0 the separation is minus the sum of both radii, the
        // deepest value possible.
        s = roundContacts(kA, a.r, kB, b.r, n, 0.0f, contactA, nullptr);
    } else {
        s = roundContacts(kA, a.r, kB, b.r, normalize(kB - kA), zeSqrt(distSq), contactA, nullptr);
    }
    return s < 0.0f;
}

// Treats the capsule as its core segment grown by the radius: the segment's separation from the
// box, less the radius, is the capsule's. This also holds when the segment enters the box, where
// the first value is negative.
bool testCapsuleAabb(const ZeCapsule& capsule, ZeContact* capsuleContact, const ZeAabb& box,
                     ZeContact* boxContact) {
    ZeContact onBox;
    f32 t = 0.0f;
    distanceSegmentAabb(box, ZeLineSegment(capsule.p0, capsule.p1), &onBox, &t);
    const f32 s = onBox.dist - capsule.r;
    // t is the segment's parameter of the contact, so k is the core point from which the capsule's
    // surface point is measured, back along the box normal.
    const ZeVector3 k = capsule.p0 + (capsule.p1 - capsule.p0) * t;
    setContact(boxContact, onBox.point, onBox.normal, s);
    setContact(capsuleContact, k - onBox.normal * capsule.r, -onBox.normal, s);
    return s < 0.0f;
}

bool testCapsuleObb(const ZeCapsule& capsule, ZeContact* capsuleContact, const ZeObb& box,
                    ZeContact* boxContact) {
    const BoxFrame frame(box);
    const bool hit = testCapsuleAabb(ZeCapsule(frame.point(capsule.p0), frame.point(capsule.p1), capsule.r),
                                     capsuleContact, frame.box(), boxContact);
    frame.toWorld(capsuleContact);
    frame.toWorld(boxContact);
    return hit;
}

// Finds the axis of greatest separation between the box and an endless line, working relative to
// the box centre. Each box axis crossed with the line's direction offers one candidate edge; when
// none qualifies, a corner is used. t counts in lengths of line.dir and may have any sign. A
// direction shorter than 0.01 turns the line into a point.
bool distanceLineAabb(const ZeAabb& box, const ZeLine& line, ZeContact* boxContact, f32* t) {
    if (lengthSq(line.dir) < 1e-4f) {
        if (t)
            *t = 0.0f;
        return closestPointOnAabb(box, line.point, boxContact);
    }
    const ZeVector3 c = boxCenter(box);
    const ZeVector3 h = box.max - c;
    const ZeVector3 o = line.point - c;
    const ZeLine local(o, line.dir);
    f32 best = -kZeFloatMax;
    bool found = false;
    ZeVector3 point, normal;
    f32 lineT = 0.0f;
    // Separation along the cross axes of the box edges and the line.
    for (u32 i = 0; i < 3; ++i) {
        // The cross product vanishes when the line runs along this box axis; the other two axes
        // then decide.
        ZeVector3 m = cross(kAxis[i], line.dir);
        if (lengthSq(m) < 1e-4f)
            continue;
        // Turns the axis from the box centre toward the line, so that the edge picked next is the
        // one on the line's side.
        if (dot(m, o) < 0.0f)
            m = -m;
        ZeVector3 start;
        // Starts at the lower end of the edge parallel to axis i that reaches furthest along m.
        // For half extents of 1 and a line along z through (0, 3, 0), axis x gives the edge from
        // (-1, 1, 1) to (1, 1, 1) and a separation of 2.
        for (u32 j = 0; j < 3; ++j)
            start[j] = j == i ? -h[j] : (m[j] >= 0.0f ? h[j] : -h[j]);
        const ZeVector3 edge = kAxis[i] * (2.0f * h[i]);
        const ZeVector3 n = normalize(m);
        const f32 s = dot(o - start, n);
        if (s < best)
            continue;
        f32 te = 0.0f, tl = 0.0f;
        distanceSqLineLine(ZeLine(start, edge), local, &te, &tl);
        // The candidate counts only when the nearest point falls within the edge itself; beyond
        // its ends a corner would be nearer.
        if (te >= 0.0f && te <= 1.0f) {
            best = s;
            found = true;
            point = start + edge * te;
            normal = n;
            lineT = tl;
        }
    }
    if (!found) {
        // No edge is closest: the nearest corner, later corners winning ties.
        static const f32 kCorner[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                          {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
        f32 bestSq = kZeFloatMax;
        for (const auto& sign : kCorner) {
            const ZeVector3 corner(sign[0] * h.x, sign[1] * h.y, sign[2] * h.z);
            f32 tc = 0.0f;
            const f32 distSq = distanceSqPointLine(corner, &tc, local);
            if (distSq <= bestSq) {
                bestSq = distSq;
                point = corner;
                lineT = tc;
            }
        }
        // v runs from the corner to the nearest point of the line. When the line touches the
        // corner v has no direction, so the corner's own offset from the centre serves as the
        // outward normal.
        ZeVector3 v = o + line.dir * lineT - point;
        if (lengthSq(v) < 1e-4f)
            v = point;
        normal = normalize(v);
        best = dot(o - point, normal);
    }
    setContact(boxContact, point + c, normal, best);
    if (t)
        *t = lineT;
    return best < 0.0f;
}

// The direction is the whole segment, not normalised, so line parameters from 0 to 1 are exactly
// the points of the segment. The result of the line test is kept or replaced by that of an end.
bool distanceSegmentAabb(const ZeAabb& box, const ZeLineSegment& segment, ZeContact* boxContact, f32* t) {
    const ZeVector3 d = segment.p1 - segment.p0;
    if (lengthSq(d) < 1e-4f) {
        if (t)
            *t = 0.0f;
        return closestPointOnAabb(box, segment.p0, boxContact);
    }
    // Starts from the caller's contact because setContact leaves param alone; its old value thus
    // survives the copy back.
    ZeContact current = boxContact ? *boxContact : ZeContact();
    f32 segT = 0.0f;
    if (!distanceLineAabb(box, ZeLine(segment.p0, d), &current, &segT)) {
        // The line's nearest point is off the segment, so the end on that side is measured
        // instead. It replaces the line's result only when it is further away.
        if (segT < 0.0f || segT > 1.0f) {
            const bool first = segT < 0.0f;
            ZeContact end = current;
            closestPointOnAabb(box, first ? segment.p0 : segment.p1, &end);
            if (end.dist > current.dist) {
                current = end;
                segT = first ? 0.0f : 1.0f;
            }
        }
    } else {
        // The line crosses the box: the least-penetrated face among the ends inside it.
        const ZeVector3 c = boxCenter(box);
        const ZeVector3 h = box.max - c;
        const ZeVector3 l0 = segment.p0 - c, l1 = segment.p1 - c;
        bool out0 = false, out1 = false;
        for (u32 i = 0; i < 3; ++i) {
            out0 = out0 || zeAbs(l0[i]) > h[i];
            out1 = out1 || zeAbs(l1[i]) > h[i];
        }
        // An end outside the box is passed over only while the other end is inside. With both
        // outside, both take part, so a segment that stops short of the box can still be found
        // separate.
        if (out0 && out1)
            out0 = out1 = false;
        for (u32 face = 0; face < 6; ++face) {
            const u32 i = face % 3;
            const ZeVector3 n = face < 3 ? kAxis[i] : -kAxis[i];
            // Signed distances of both ends from the face plane; the lower one is the segment's
            // extreme toward the box. With half extents of 1 and ends at x = 3 and x = 5 the +x
            // face gives 2 and 4, so the first end wins with a separation of 2.
            const f32 v0 = dot(n, l0) - h[i], v1 = dot(n, l1) - h[i];
            const bool second = v1 <= v0;
            const f32 value = second ? v1 : v0;
            if (value >= current.dist && !(second ? out1 : out0)) {
                setContact(&current, (second ? segment.p1 : segment.p0) - n * value, n, value);
                segT = second ? 1.0f : 0.0f;
            }
        }
    }
    if (boxContact)
        *boxContact = current;
    if (t)
        *t = segT;
    return current.dist < 0.0f;
}

bool distanceSegmentObb(const ZeObb& box, const ZeLineSegment& segment, ZeContact* boxContact, f32* t) {
    // The parameter t needs no conversion, since it is the same fraction of the segment in both
    // frames.
    const BoxFrame frame(box);
    const bool hit = distanceSegmentAabb(frame.box(), frame.segment(segment), boxContact, t);
    frame.toWorld(boxContact);
    return hit;
}

// A separating axis test that yields only yes or no, without a hit point. The ray has no far end.
bool overlapRayAabb(const ZeAabb& box, const ZeRay& ray) {
    const ZeVector3 c = boxCenter(box);
    const ZeVector3 h = box.max - c;
    const ZeVector3 o = ray.origin - c;
    const ZeVector3& d = ray.dir;
    for (u32 i = 0; i < 3; ++i) {
        // Outside this slab and moving away from it, or parallel to it, the ray can never come
        // back: half extents of 1, an origin of (3, 2, 0) and direction (-1, 0, 0) fail on y.
        if (zeAbs(o[i]) > h[i] && o[i] * d[i] >= 0.0f)
            return false;
    }
    for (u32 i = 0; i < 3; ++i) {
        const u32 j = (i + 1) % 3, k = (i + 2) % 3;
        // Tests the axis across both the ray and box axis i. The left side is the line's offset
        // along it, the right side the box's reach, both scaled by the same length, so nothing has
        // to be normalised.
        if (zeAbs(d[j] * o[k] - d[k] * o[j]) > h[j] * zeAbs(d[k]) + h[k] * zeAbs(d[j]))
            return false;
    }
    return true;
}

bool overlapCapsuleSphere(const ZeCapsule& capsule, const ZeSphere& sphere) {
    const f32 radii = capsule.r + sphere.r;
    return radii * radii >
           distanceSqPointSegment(ZeLineSegment(capsule.p0, capsule.p1), sphere.center(), nullptr);
}

bool overlapCapsuleCapsule(const ZeCapsule& a, const ZeCapsule& b) {
    const f32 radii = a.r + b.r;
    // Touching capsules count as overlapping here, unlike in the sphere tests, which compare
    // strictly.
    return distanceSqSegmentSegment(ZeLineSegment(a.p0, a.p1), ZeLineSegment(b.p0, b.p1), nullptr, nullptr) <=
           radii * radii;
}

bool overlapSphereSegment(const ZeSphere& sphere, const ZeLineSegment& segment) {
    return sphere.r * sphere.r > distanceSqPointSegment(segment, sphere.center(), nullptr);
}

#if ZE_DX10
// Moves to the frame of b, where a alone travels by v, and solves |p + v * t| = radii for t as a
// quadratic. Times run from 0 to 1 over the whole motion.
bool sweepSphereSphere(const ZeSphere& a, const ZeVector3& motionA, const ZeVector3& motionB,
                       ZeContact* contact, const ZeSphere& b, f32* time) {
    const ZeVector3 v = motionA - motionB;
    const ZeVector3 p = a.center() - b.center();
    const f32 vv = lengthSq(v), vp = dot(v, p);
    const f32 radii = a.r + b.r;
    if (vv <= 1e-8f || zeAbs(vp) < 1e-4f)
        return false;
    // For p = (-5, 0, 0), v = (10, 0, 0) and radii adding up to 2 this is 2500 - 100 * 21 = 400,
    // so the root is 20 and the spheres touch at 0.3 and part at 0.7.
    const f32 disc = vp * vp - vv * (lengthSq(p) - radii * radii);
    if (disc < 0.0f)
        return false;
    const f32 root = zeSqrt(disc);
    const f32 t0 = (-vp - root) / vv, t1 = (root - vp) / vv;
    // One root within the step is enough. Spheres that overlap at the start and part during the
    // step are accepted too, with a first time below 0.
    if (!(t0 >= 0.0f && t0 <= 1.0f) && !(t1 >= 0.0f && t1 <= 1.0f))
        return false;
    if (time)
        *time = t0;
    const ZeVector3 atA = a.center() + motionA * t0, atB = b.center() + motionB * t0;
    const ZeVector3 n = normalize(atA - atB);
    // dist holds the length of the path b has covered at t0, not a separation.
    setContact(contact, atB + n * b.r, n, length(motionB) * t0);
    return true;
}
#endif

bool intersectRaySphere(const ZeRay& ray, const ZeSphere& sphere, f32* t, ZeContact* contact) {
    const f32 dd = lengthSq(ray.dir);
    if (dd < kNoDirection)
        return false;
    const ZeVector3 c = sphere.center();
    // Ray parameter of the point nearest the sphere's centre. A centre behind the origin is a
    // miss, even when the origin is inside the sphere.
    const f32 v = dd < 0.001f ? 0.0f : dot(c - ray.origin, ray.dir) / dd;
    if (v < 0.0f)
        return false;
    const ZeVector3 nearest = ray.origin + ray.dir * v;
    const f32 w = lengthSq(nearest - c);
    const f32 rr = sphere.r * sphere.r;
    if (w > rr)
        return false;
    // Half the length of the ray's path through the sphere, in world units. It is therefore
    // divided by the direction's length before it is taken from the parameter: origin 0, direction
    // (2, 0, 0), centre (10, 0, 0) and radius 3 give 5 - 3 / 2 = 3.5, the point at x = 7.
    const f32 halfChord = rr - w > 1e-4f ? zeSqrt(rr - w) : 0.0f;
    const ZeVector3 point = nearest - normalize(ray.dir) * halfChord;
    setHit(contact, t, point, normalize(point - c), v - halfChord / zeSqrt(dd));
    return true;
}

// Casts against the capsule's side; a capsule too short to have a side, a ray along the axis and an entry
// beyond either end are cast against an end's sphere instead. An entry behind the ray's origin (as from
// inside the capsule) is a miss.
bool intersectRayCapsule(const ZeRay& ray, const ZeCapsule& capsule, f32* t, ZeContact* contact) {
    if (lengthSq(ray.dir) < kNoDirection)
        return false;
    const ZeVector3 a = capsule.p1 - capsule.p0;
    const f32 aa = lengthSq(a);
    if (aa < 1e-4f)
        return intersectRaySphere(ray, sphereAt(capsule.p0, capsule.r), t, contact);
    const ZeLine axis(capsule.p0, a);
    f32 sc = 0.0f, tc = 0.0f;
    // Compares the ray's line with the endless axis first: further apart than the radius, neither
    // the side nor the end spheres can be hit.
    const f32 q = distanceSqLineLine(axis, ZeLine(ray.origin, ray.dir), &sc, &tc);
    const f32 rr = capsule.r * capsule.r;
    if (q > rr)
        return false;
    const f32 h = rr - q > 1e-4f ? zeSqrt(rr - q) : 0.0f;
    const f32 along = dot(ray.dir, a);
    const ZeVector3 across = ray.dir - a * (along / aa);
    // A ray along the axis never crosses the side. It enters at p0 when it runs the same way as
    // the axis, otherwise at p1.
    if (lengthSq(across) < 1e-4f)
        return intersectRaySphere(ray, sphereAt(along > 0.0f ? capsule.p0 : capsule.p1, capsule.r), t,
                                  contact);
    // Only the part of the direction across the axis brings the ray nearer to it. For an axis
    // along y, a half chord of 1 and direction (2, 5, 0), that part is 2 long, so the entry lies
    // 0.5 before tc.
    const f32 te = tc - h / length(across);
    if (te < 0.0f)
        return false;
    const ZeVector3 entry = ray.origin + ray.dir * te;
    f32 z = 0.0f;
    // z is the entry's place along the axis, 0 at p0 and 1 at p1; outside that range the side has
    // ended.
    distanceSqPointLine(entry, &z, axis);
    if (z < 0.0f)
        return intersectRaySphere(ray, sphereAt(capsule.p0, capsule.r), t, contact);
    if (z > 1.0f)
        return intersectRaySphere(ray, sphereAt(capsule.p1, capsule.r), t, contact);
    const ZeVector3 k = capsule.p0 + a * z;
    const ZeVector3 n = normalize(entry - k);
    setHit(contact, t, k + n * capsule.r, n, te);
    return true;
}

// At most three faces can be entered, one per axis. An origin inside the box is behind all of
// them, so such a ray reports no hit.
bool intersectRayAabb(const ZeRay& ray, const ZeAabb& box, f32* t, ZeContact* contact) {
    if (lengthSq(ray.dir) < kNoDirection)
        return false;
    const ZeVector3 c = boxCenter(box);
    const ZeVector3 h = box.max - c;
    const ZeLine local(ray.origin - c, ray.dir);
    for (u32 i = 0; i < 3; ++i) {
        // The face turned toward the ray, taken when the origin lies on its outer side.
        const ZeVector3 n = ray.dir[i] < 0.0f ? kAxis[i] : -kAxis[i];
        if (dot(n, local.point) - h[i] < 0.0f)
            continue;
        ZePlane face;
        // Planes satisfy dot(n, p) + dist = 0, hence the negative half extent. From (5, 0, 0)
        // along -x with a half extent of 1 the parameter is 4.
        face.set(n, -h[i]);
        f32 hitT = 0.0f;
        ZeContact onFace;
        if (!intersectLinePlane(local, face, &hitT, &onFace))
            continue;
        const u32 j = (i + 1) % 3, k = (i + 2) % 3;
        // The plane was hit; the face is hit only when the other two coordinates also lie within
        // the box.
        if (zeAbs(onFace.point[j]) <= h[j] && zeAbs(onFace.point[k]) <= h[k]) {
            setHit(contact, t, onFace.point + c, n, hitT);
            return true;
        }
    }
    return false;
}

bool intersectRayOBB(const ZeRay& ray, const ZeObb& box, f32* t, ZeContact* contact) {
    const BoxFrame frame(box);
    const bool hit =
        intersectRayAabb(ZeRay(frame.point(ray.origin), frame.vector(ray.dir)), frame.box(), t, contact);
    // On a miss the contact still holds the caller's world-space values, which must not be
    // transformed.
    if (hit)
        frame.toWorld(contact);
    return hit;
}

// The line is endless both ways, so t may be negative. For normal (0, 1, 0) and dist -2, a line
// from y = 5 with direction (0, -1, 0) has num = 3, denom = -1 and t = 3.
bool intersectLinePlane(const ZeLine& line, const ZePlane& plane, f32* t, ZeContact* contact) {
    const ZeVector3 n = plane.normal();
    const f32 denom = dot(n, line.dir);
    const f32 num = dot(n, line.point) + plane.dist;
    f32 lineT = 0.0f;
    bool hit = true;
    f32 dist = 0.0f;
    if (zeAbs(denom) > 1e-5f) {
        lineT = -num / denom;
    } else {
        // A parallel line hits only when it lies in the plane. Otherwise its own point is reported
        // with t = 0 and its signed distance from the plane.
        hit = zeAbs(num) <= 1e-5f;
        dist = hit ? 0.0f : num;
    }
    setContact(contact, line.point + line.dir * lineT, n, dist);
    if (t)
        *t = lineT;
    return hit;
}

namespace {

// The order of the corners decides which side is the front, and with it the sign of the distances
// measured along this normal.
ZeVector3 triangleNormal(const ZeTriangle& tri) { return normalize(cross(tri.p1 - tri.p0, tri.p2 - tri.p0)); }

}  // namespace

// Projects the point onto the triangle's plane and, when the projection falls outside, takes the
// nearest point of the three edges. True means only that the point lies in the triangle itself,
// within 1e-4 of its plane.
bool closestPointOnTriangle(const ZeTriangle& triangle, const ZeVector3& p, ZeContact* triangleContact) {
    const ZeVector3 n = triangleNormal(triangle);
    const f32 k = dot(p - triangle.p0, n);
    const ZeVector3 q = p - n * k;
    const ZeVector3* corner[3] = {&triangle.p0, &triangle.p1, &triangle.p2};
    bool inside = true;
    for (u32 e = 0; e < 3 && inside; ++e) {
        const ZeVector3& a = *corner[e];
        // The projection must lie strictly on the inner side of each edge; one exactly on an edge
        // goes to the edge search.
        inside = dot(cross(*corner[(e + 1) % 3] - a, q - a), n) > 0.0f;
    }
    if (inside) {
        // k keeps its sign, so a point behind the triangle gets a negative distance. Distances
        // from the edges below are never negative.
        setContact(triangleContact, q, n, k);
        return zeAbs(k) < 1e-4f;
    }
    f32 bestSq = kZeFloatMax;
    ZeVector3 best;
    for (u32 e = 0; e < 3; ++e) {
        const ZeLineSegment edge(*corner[e], *corner[(e + 1) % 3]);
        f32 s = 0.0f;
        const f32 distSq = distanceSqPointSegment(edge, p, &s);
        if (distSq < bestSq) {
            bestSq = distSq;
            best = edge.p0 + (edge.p1 - edge.p0) * s;
        }
    }
    // A point on the edge gives no direction to normalise, so the face normal is used with
    // distance 0.
    if (bestSq > 1e-5f)
        setContact(triangleContact, best, normalize(p - best), zeSqrt(bestSq));
    else
        setContact(triangleContact, best, n, 0.0f);
    return false;
}

bool intersectLineTriangle(const ZeTriangle& triangle, const ZeLine& line, ZeContact* triangleContact,
                           f32* t) {
    const ZeVector3 n = triangleNormal(triangle);
    const f32 facing = dot(n, line.dir);
    const f32 originDist = dot(line.point - triangle.p0, n);
    const ZeVector3 centroid = (triangle.p0 + triangle.p1 + triangle.p2) * 0.33333334f;
    // A line parallel to the plane has no single crossing point, so the contact is placed at the
    // centroid with t = 0 and the signed height of the line's point.
    if (zeAbs(facing) < 1e-5f) {
        setContact(triangleContact, centroid, n, originDist);
        if (t)
            *t = 0.0f;
        return originDist < 1e-5f;
    }
    const f32 hitT = -originDist / facing;
    const ZeVector3 q = line.point + line.dir * hitT;
    const ZeVector3* corner[3] = {&triangle.p0, &triangle.p1, &triangle.p2};
    bool inside = true;
    for (u32 e = 0; e < 3 && inside; ++e) {
        const ZeVector3& a = *corner[e];
        // The vector runs from the crossing point to the corner, so inside gives negative values.
        // The limit of 0.01 also admits points slightly past an edge; the value grows with the
        // edge's length, so an edge of length 2 allows 0.005.
        inside = dot(cross(*corner[(e + 1) % 3] - a, a - q), n) < 0.01f;
    }
    if (inside) {
        setContact(triangleContact, q, n, 0.0f);
        if (t)
            *t = hitT;
        return true;
    }
    // Outside: the nearest edge, the earlier edge winning ties.
    f32 bestSq = kZeFloatMax, bestS = 0.0f, bestT = 0.0f;
    u32 bestEdge = 0;
    for (u32 e = 0; e < 3; ++e) {
        f32 s = 0.0f, tl = 0.0f;
        const f32 distSq =
            distanceSqSegmentLine(ZeLineSegment(*corner[e], *corner[(e + 1) % 3]), line, &s, &tl);
        if (distSq < bestSq) {
            bestSq = distSq;
            bestS = s;
            bestT = tl;
            bestEdge = e;
        }
    }
    const ZeVector3& a = *corner[bestEdge];
    const ZeVector3 edgeDir = *corner[(bestEdge + 1) % 3] - a;
    const ZeVector3 edgePoint = a + edgeDir * bestS;
    const ZeVector3 toLine = line.point + line.dir * bestT - edgePoint;
    ZeVector3 normal;
    // The nearest point is a corner, where the normal points straight from the corner to the line.
    if (bestS == 0.0f || bestS == 1.0f) {
        normal = normalize(toLine);
    } else {
        // Along an edge the normal is edge x line, turned to point from the triangle toward the line
        // (away from the triangle's centre when the line touches the edge).
        normal = normalize(cross(edgeDir, line.dir));
        const ZeVector3 away = lengthSq(toLine) > 1e-5f ? toLine : edgePoint - centroid;
        if (dot(normal, away) < 0.0f)
            normal = -normal;
    }
    setContact(triangleContact, edgePoint, normal, bestSq <= 1e-5f ? 0.0f : zeSqrt(bestSq));
    if (t)
        *t = bestT;
    return false;
}

// Runs the line test with the whole segment as direction, so t from 0 to 1 lies on the segment.
// Only a crossing in that range can return true.
bool intersectSegmentTriangle(const ZeTriangle& triangle, const ZeLineSegment& segment,
                              ZeContact* triangleContact, f32* t) {
    ZeContact onLine = triangleContact ? *triangleContact : ZeContact();
    onLine.dist = kZeFloatMax;
    f32 lineT = 0.0f;
    const bool hit =
        intersectLineTriangle(triangle, ZeLine(segment.p0, segment.p1 - segment.p0), &onLine, &lineT);
    // For a segment from height 5 to height 3 above the triangle the line crosses at 2.5, so p1 is
    // the nearer end and its closest point becomes the contact, with t = 1.
    if (lineT < 0.0f || lineT > 1.0f) {
        const bool first = lineT < 0.0f;
        closestPointOnTriangle(triangle, first ? segment.p0 : segment.p1, triangleContact);
        if (t)
            *t = first ? 0.0f : 1.0f;
        return false;
    }
    if (triangleContact)
        *triangleContact = onLine;
    if (t)
        *t = lineT;
    return hit;
}
