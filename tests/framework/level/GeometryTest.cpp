// Level geometry: the shapes each kind of chunk makes, and the tags their hulls carry.
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "framework/level/Geometry.h"
#include "framework/level/LadderAgent.h"
#include "framework/level/PassThroughAgent.h"
#include "framework/level/WallAgent.h"
#include "tests/support/FunWriter.h"

using mw::FixedPoint;
using testsupport::FunGeometry;
using testsupport::FunShape;

namespace {

mw::Vector3 V(double x, double y) { return mw::Vector3(FixedPoint(x), FixedPoint(y), FixedPoint()); }

// Corners keep the order in which they are listed. The cases below rely on this, because the same
// rectangle listed from another edge makes a different kind of hull.
FunShape Shape(std::vector<std::pair<std::int32_t, std::int32_t>> points) {
    FunShape s;
    s.points = points;
    return s;
}

// Members are built in declaration order, so the engine must come before the pool map that takes
// it, and the map before the pool pointer asked from it. The tests build a fresh World per case,
// so hull counts start from zero.
struct World {
    mw::PhysicsEngine engine{FixedPoint(1), 64};
    mw::CollisionPoolMap pools{engine};
    mw::CollisionPool* pool = pools.AddDefinition("Wall", 0xFFFFFFFFu, false);
    mwfw::WallAgent wall;
};

} // namespace

TEST(Geometry, SolidShapesBecomeRectanglesOrPolygons) {
    struct Case {
        const char* name;
        FunShape shape;
        bool made;
        bool rectangle;
        mw::Vector3 centre;
        double width, height;
    };
    // The centre is the middle of the corners: the 100 by 50 box gives (50, 25), and the triangle
    // gives (30 / 3, 30 / 3) = (10, 10). A rectangle listed with its vertical edge first is still
    // made, but as a polygon, so its width and height of 0 are placeholders that go unchecked.
    const Case cases[] = {
        {"rectangle, horizontal edge first", Shape({{0, 0}, {100, 0}, {100, 50}, {0, 50}}), true, true, V(50, 25), 100,
         50},
        {"rectangle from its bottom-right corner", Shape({{100, 50}, {0, 50}, {0, 0}, {100, 0}}), true, true, V(50, 25),
         100, 50},
        {"rectangle, vertical edge first", Shape({{0, 0}, {0, 50}, {100, 50}, {100, 0}}), true, false, V(50, 25), 0, 0},
        {"triangle", Shape({{0, 0}, {30, 0}, {0, 30}}), true, false, V(10, 10), 0, 0},
        {"two points", Shape({{0, 0}, {10, 10}}), false, false, V(0, 0), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the geometry, so it is destroyed after it and the engine and pool
        // outlive the hulls placed in them.
        World w;
        mwfw::Geometry geometry(10, 10);
        // The shape, then a second one that must still be read normally.
        FunGeometry g = FunGeometry::Solid({c.shape, FunShape::Box(500, 500, 510, 520)});
        // The trailing word is a marker: reading it back whole shows that Init consumed exactly
        // the body, no more and no less.
        std::istringstream in(testsupport::FunGeometryBody(g) + "next");
        EXPECT_TRUE(geometry.Init(w.engine, *w.pool, in, &w.wall));
        std::string rest;
        in >> rest;
        EXPECT_EQ("next", rest);
        // The two-point shape yields no hull but does not stop the reading, so the box after it
        // still counts: 1 instead of 2.
        ASSERT_EQ(c.made ? 2u : 1u, geometry.GetHullCount());
        EXPECT_EQ(geometry.GetHullCount(), w.pool->GetHullCount());
        // When the first shape made nothing, index 0 holds the second box, and the expectations of
        // this case would be compared with the wrong hull.
        if (!c.made) continue;
        mw::AbstractHull* hull = geometry.GetHulls()[0];
        mw::Particle* particle = geometry.GetParticles()[0];
        EXPECT_EQ(c.centre, particle->m_CurrentPosition);
        EXPECT_TRUE(particle->m_bFixed);
        EXPECT_EQ(&w.wall, hull->m_pOwner);
        EXPECT_EQ(FixedPoint(0), hull->m_Elasticity);
        EXPECT_EQ(FixedPoint(1), hull->m_Friction);
        // The cast gives null for a polygon, which both checks the kind and picks the set of
        // expectations below.
        mw::RectangleHull* box = dynamic_cast<mw::RectangleHull*>(hull);
        EXPECT_EQ(c.rectangle, box != nullptr);
        if (box) {
            EXPECT_EQ(FixedPoint(c.width), box->GetWidth());
            EXPECT_EQ(FixedPoint(c.height), box->GetHeight());
            EXPECT_EQ(FixedPoint(127), particle->m_Mass);
            // The reciprocal of the mass 127 in units of 1/65536: 65536 / 127 is 516.03, cut to
            // 516.
            EXPECT_EQ(516, particle->m_ForceFactor.Raw());
        } else {
            EXPECT_NE(nullptr, dynamic_cast<mw::PolyHull*>(hull));
            EXPECT_EQ(FixedPoint(1), particle->m_Mass);
        }
    }
}

TEST(Geometry, LinesAndUnknownKindsAreReadAndMakeNothing) {
    struct Case {
        const char* name;
        std::int32_t kind;
    };
    const Case cases[] = {{"open lines, with a thickness", 1}, {"closed lines", 2}, {"unknown kind", 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        mwfw::Geometry geometry(10, 10);
        FunGeometry g = FunGeometry::Solid({Shape({{0, 0}, {10, 0}, {20, 5}, {30, 0}, {40, 8}})});
        // The body stays the same for the three cases and the kind alone changes, so the points
        // must be consumed whatever the kind is.
        g.kind = c.kind;
        std::istringstream in(testsupport::FunGeometryBody(g) + "next");
        // Making nothing is no failure here: Init still reports success, unlike for the malformed
        // bodies further down.
        EXPECT_TRUE(geometry.Init(w.engine, *w.pool, in, &w.wall));
        std::string rest;
        in >> rest;
        EXPECT_EQ("next", rest);
        EXPECT_EQ(0u, geometry.GetHullCount());
    }
}

TEST(Geometry, ChunksAddUpAndUnloadEmptiesThePool) {
    World w;
    mwfw::Geometry geometry(10, 10);
    // Unloading before the first Init must be harmless.
    geometry.Unload();
    for (int i = 0; i < 2; ++i) {
        std::istringstream in(testsupport::FunGeometryBody(FunGeometry::Solid({FunShape::Box(0, 0, 10, 10)})));
        // A second Init on the same object adds to what the first made and does not replace it, so
        // one box per chunk gives 1 + 1 = 2 hulls.
        geometry.Init(w.engine, *w.pool, in, &w.wall);
    }
    EXPECT_EQ(2u, geometry.GetHullCount());
    EXPECT_EQ(w.pool, geometry.GetPool());
    geometry.Unload();
    EXPECT_EQ(0u, geometry.GetHullCount());
    EXPECT_EQ(0u, w.pool->GetHullCount());
    // ClearStreamEntry reads the same body and makes nothing.
    std::istringstream skip(testsupport::FunGeometryBody(FunGeometry::Solid({FunShape::Box(0, 0, 10, 10)})) + "next");
    EXPECT_TRUE(geometry.ClearStreamEntry(skip));
    std::string rest;
    skip >> rest;
    EXPECT_EQ("next", rest);
    // The pool was already emptied by the unload, so a hull made while skipping would show up
    // here.
    EXPECT_EQ(0u, w.pool->GetHullCount());
}

TEST(Geometry, MalformedBodiesStopReading) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t hulls;
    };
    FunGeometry two = FunGeometry::Solid({FunShape::Box(0, 0, 10, 10), FunShape::Box(20, 0, 30, 10)});
    const std::string whole = testsupport::FunGeometryBody(two);
    FunGeometry promised = two;
    promised.shapeCountAdjust = 2000000000;
    // A cut is noticed when the reading reaches it, so the first box has already been made and
    // stays: 1 hull. A count too large for the text is refused before its shapes are made, so the
    // second case ends with 0 although both boxes are present and well formed.
    const Case cases[] = {{"cut in the second shape", whole.substr(0, whole.size() - 4), 1},
                          {"a shape count the text cannot hold", testsupport::FunGeometryBody(promised), 0},
                          {"a point count the text cannot hold", "G 0 0 1 4000000000 1 2", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        mwfw::Geometry geometry(10, 10);
        std::istringstream in(c.text);
        EXPECT_FALSE(geometry.Init(w.engine, *w.pool, in, &w.wall));
        // The stream is left failed as well, so a caller that goes on reading from it gets
        // nothing.
        EXPECT_TRUE(in.fail());
        EXPECT_EQ(c.hulls, geometry.GetHullCount());
    }
}

TEST(Geometry, TagsTellWallsFromPlatforms) {
    mwfw::WallAgent wall;
    mwfw::PassThroughAgent platform;
    mwfw::LadderAgent ladder;
    // The cast to the base drops the static type, so the answer has to come from the type
    // information of the object itself.
    EXPECT_TRUE(mw::IsOfType<mwfw::WallAgent>(static_cast<mw::RTTIBase*>(&wall)));
    EXPECT_FALSE(mw::IsOfType<mwfw::PassThroughAgent>(static_cast<mw::RTTIBase*>(&wall)));
    EXPECT_FALSE(mw::IsOfType<mwfw::WallAgent>(static_cast<mw::RTTIBase*>(&platform)));
    // The type id is the hash of the class name, so renaming the string changes the tag.
    EXPECT_EQ(mw::HashString("LadderAgent"), ladder.GetTypeInfo()->id);
    EXPECT_EQ(mw::HashString("PassThroughAgent"), platform.GetTypeInfo()->id);
}
