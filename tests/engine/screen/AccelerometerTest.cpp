/*
 * Feeds hand-made tilt samples to an accelerometer and checks the orientation it settles on and
 * the events its listeners receive. A recording listener logs what arrives, and the tests compare
 * that log with the expected orientations. Events are delivered inside the update or fire call, so
 * the log can be read as soon as the call returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/screen/Accelerometer.h"

namespace {

using mw::Accelerometer;
using mw::AccelerometerState;
using mw::FixedPoint;

// Entry i of the three vectors belongs to the same event.
class Recorder : public mw::EventListener<Accelerometer> {
public:
    void OnEventOccurred(Accelerometer* source, const mw::EventData* data) override {
        m_sources.push_back(source);
        m_types.push_back(data->type);
        m_values.push_back(data->value);
        // Leaving from inside the callback changes the listener list while the source is still
        // announcing.
        if (m_leave) source->RemoveListener(this);
    }
    std::vector<Accelerometer*> m_sources;
    std::vector<std::uint32_t> m_types;
    std::vector<std::uint32_t> m_values;
    bool m_leave = false;
};

AccelerometerState Tilt(double x, double y) {
    AccelerometerState s;
    s.x = FixedPoint(x);
    s.y = FixedPoint(y);
    return s;
}

TEST(Accelerometer, DeviceReportsNoneAndStartsUpright) {
    Accelerometer a;
    EXPECT_FALSE(a.HasAccelerometer());
    a.SetUpdateInterval(FixedPoint(1));
    EXPECT_EQ(a.GetUpdateInterval(), FixedPoint());
    EXPECT_EQ(a.GetOrientation(), 0u);
    EXPECT_EQ(a.GetLastSample().z, FixedPoint(-1));
    EXPECT_EQ(a.GetLastSample().x, FixedPoint());
}

// Beyond 0.5, y picks orientation 3 when positive and 0 when negative, while x picks 2 or 1;
// exactly 0.5 changes nothing. y is handled before x, so (0.75, 0.75) announces 3 and then 2, and
// (-0.75, -0.75) from 1 goes to 0 and back to 1. The current orientation is not announced again.
TEST(Accelerometer, TiltPastHalfAnnouncesOrientations) {
    const struct {
        std::uint32_t start;
        double x, y;
        std::vector<std::uint32_t> announced;
        std::uint32_t end;
    } cases[] = {
        {3, 0, -0.75, {0}, 0},
        {0, 0, -0.75, {}, 0},
        {0, 0.75, 0.75, {3, 2}, 2},
        {0, 0.5, 0, {}, 0},
        {0, -0.5, 0.5, {}, 0},
        {0, -0.5001, 0, {1}, 1},
        {1, -0.75, -0.75, {0, 1}, 1},
        {2, 0.3, -0.3, {}, 2},
    };
    for (const auto& c : cases) {
        Accelerometer a;
        Recorder r;
        if (c.start != 0) {
            // Reach the starting orientation before listening.
            const double x = c.start == 1 ? -1 : c.start == 2 ? 1 : 0;
            const double y = c.start == 3 ? 1 : 0;
            a.UpdateAccelerometerState(Tilt(x, y));
            ASSERT_EQ(a.GetOrientation(), c.start);
        }
        a.AddListener(&r);
        a.UpdateAccelerometerState(Tilt(c.x, c.y));
        EXPECT_EQ(r.m_values, c.announced) << c.x << "," << c.y;
        for (std::uint32_t type : r.m_types) EXPECT_EQ(type, 1u);
        EXPECT_EQ(a.GetOrientation(), c.end);
        EXPECT_EQ(a.GetLastSample().y, FixedPoint(c.y));
    }
}

TEST(Accelerometer, ListenerLeavingDuringAnEventDoesNotStopTheOthers) {
    Accelerometer a;
    Recorder first, second;
    first.m_leave = true;
    a.AddListener(&first);
    a.AddListener(&second);
    a.UpdateAccelerometerState(Tilt(0, 0.75));
    EXPECT_EQ(first.m_values, (std::vector<std::uint32_t>{3}));
    EXPECT_EQ(second.m_values, (std::vector<std::uint32_t>{3}));
    EXPECT_FALSE(a.HasListener(&first));
    a.UpdateAccelerometerState(Tilt(0, -0.75));
    EXPECT_EQ(first.m_values.size(), 1u);
    EXPECT_EQ(second.m_values, (std::vector<std::uint32_t>{3, 0}));
}

TEST(Accelerometer, FireHandsTheSampleOnAfterTheOrientationEvents) {
    Accelerometer a;
    Recorder r;
    a.AddListener(&r);
    AccelerometerState s = Tilt(0.75, 0);
    s.m_Type = 9;
    a.FireAccelerometerEvent(s);
    ASSERT_EQ(r.m_types.size(), 2u);
    EXPECT_EQ(r.m_types[0], 1u);
    EXPECT_EQ(r.m_values[0], 2u);
    EXPECT_EQ(r.m_types[1], 9u);
    // The sample's own event carries its raw x, 0.75 * 65536 = 49152.
    EXPECT_EQ(r.m_values[1], static_cast<std::uint32_t>(FixedPoint(0.75).Raw()));
    EXPECT_EQ(r.m_sources[1], &a);
}

} // namespace
