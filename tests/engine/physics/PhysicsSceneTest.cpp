// Whole scenes stepped as a frame steps them: gravity, integration, pools and resolution.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/core/RTTIBase.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::FixedPoint;
using mw::InteractionType;
using mw::Particle;
using mw::PhysicsEngine;
using mw::RectangleHull;

namespace {

struct Owner : mw::RTTIBase {};

struct Body {
    Owner owner;
    Particle particle;
    std::unique_ptr<RectangleHull> hull;

    Body(double x, double y, double w, double h, bool fixed) : particle(At(x, y)) {
        particle.m_bFixed = fixed;
        hull.reset(new RectangleHull(&particle, F(w), F(h), F(0), F(0.5), nullptr, &owner, F(1)));
    }
};

std::int64_t RawDistance(FixedPoint a, FixedPoint b) {
    return static_cast<std::int64_t>(a.Raw()) - static_cast<std::int64_t>(b.Raw());
}

} // namespace

// Boxes dropped onto a floor come to rest on it and stay there: no sinking, no jitter,
// no sideways drift. After the last resolution of a step a pair on a y normal overlaps
// by at most 2 raw units.
TEST(PhysicsScene, DroppedBoxesSettleOnTheFloorAndStay) {
    struct Case {
        const char* name;
        bool ySort;
        int boxes;
        // One pass resolves the pairs in list order once: a stack needs a pass per joint
        // to settle completely within a step.
        unsigned char iterations;
    };
    const Case cases[] = {{"one box, plain pool", false, 1, 1},
                          {"one box, y-sorted pool", true, 1, 1},
                          {"stack of three, y-sorted pool", true, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsEngine engine(F(1), 825);
        mw::CollisionPoolMap pools(engine);
        pools.AddDefinition("Level", 0xFFFFFFFFu, false);
        pools.AddDefinition("Bodies", 0xFF0000FFu, c.ySort);
        const std::uint32_t level = mw::HashString("Level");
        const std::uint32_t bodies = mw::HashString("Bodies");
        pools.SetInteraction(bodies, level, InteractionType::eResolve);
        pools.SetInteraction(bodies, bodies, InteractionType::eResolve);

        Body floor(0, 110, 200, 20, true);  // top at y 100
        pools.GetPool(level)->addHull(floor.hull.get());
        std::vector<std::unique_ptr<Body>> boxes;
        for (int i = 0; i < c.boxes; ++i) {
            boxes.emplace_back(new Body(3.5, 40.0 - 15.0 * i, 10, 10, false));
            engine.AddParticle(&boxes.back()->particle);
            pools.GetPool(bodies)->addHull(boxes.back()->hull.get());
        }

        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 300; ++i) {
                engine.m_GlobalForce = V3(0, 0.5);
                engine.step(c.iterations);
            }
            SCOPED_TRACE(testing::Message() << "after " << (round + 1) * 300 << " steps");
            FixedPoint below = F(100);
            for (auto& box : boxes) {
                const Particle& p = box->particle;
                // Each box sits on the one below, at most 2 raw units into it.
                const std::int64_t gap = RawDistance(below - F(5), p.m_CurrentPosition.y);
                EXPECT_GE(gap, -2) << "y " << p.m_CurrentPosition.y.ToDouble();
                EXPECT_LE(gap, 2 * static_cast<std::int64_t>(boxes.size()));
                EXPECT_EQ(p.m_CurrentPosition.x, F(3.5));
                EXPECT_EQ(p.m_CurrentPosition.y, p.m_PreviousPosition.y) << "at rest";
                below = p.m_CurrentPosition.y - F(5);
            }
        }
        EXPECT_EQ(floor.particle.m_CurrentPosition, V3(0, 110));
    }
}
