/*
 * Drives the global settings registry from registration through reading, writing, stepping and
 * printing, and compares most results as raw fixed-point numbers. The registry is one static
 * instance, which the fixture creates before a test and destroys after it, and tests reach it
 * through S(). Larger tests run a table of cases whose lambdas register or write a setting, then
 * check the setting or what the getters return. Change notifications are observed through a
 * Listener, whose notifier is handed over at registration and carries the listener's own address.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Settings.h"

using mw::FixedPoint;
using mw::Setting;
using mw::Settings;
using mw::SettingChangedNotifier;
using mw::SettingType;

namespace {

// A fresh registry for every test keeps names registered by one test from being found by the next.
// S() follows the static pointer at each call, so it stays right when a test destroys and
// recreates the registry; a reference kept across that would dangle.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::Create(); }
    void TearDown() override { Settings::Destroy(); }
    Settings& S() { return *Settings::s_pSettings; }
};

// Counts notifications and remembers the names it was called with.
struct Listener {
    std::vector<std::string> names;
    std::function<void(const char*)> onChange;
    // Holds the address of the Listener that contains it, set in the constructor. A copied
    // Listener would therefore still report to the original, so keep it in one place while
    // settings refer to it.
    SettingChangedNotifier notifier;

    Listener() : notifier{this, &Listener::Changed, 0} {}
    static void Changed(void* object, const char* name) {
        Listener* self = static_cast<Listener*>(object);
        // The name is recorded before onChange runs, so a nested notification from inside the
        // callback would show up as one more entry.
        self->names.push_back(name);
        if (self->onChange) self->onChange(name);
    }
};

// The number one in fixed point: an integer n is stored as n * kOne, so 100 is 0x640000. The upper
// 16 bits hold the signed whole part, the lower 16 the fraction.
const std::int32_t kOne = 0x10000;

} // namespace

TEST_F(SettingsTest, CreateTwiceKeepsTheInstance) {
    Settings* first = Settings::s_pSettings;
    Settings::Create();
    EXPECT_EQ(first, Settings::s_pSettings);
    // One Destroy clears the pointer although Create has run twice, so creations are not counted.
    // The next Destroy finds no instance and must do nothing, and the Create after it must work
    // again.
    Settings::Destroy();
    EXPECT_EQ(nullptr, Settings::s_pSettings);
    Settings::Destroy();
    Settings::Create();
}

// Registration puts swapped bounds in order, so 100 and 0 become 0..100, and chooses a step when
// it is given 0. Each case checks the returned setting against the exact raw numbers.
TEST_F(SettingsTest, RegistrationStoresValueBoundsAndStep) {
    struct Case {
        const char* what;
        std::function<Setting*(Settings&)> make;
        std::uint32_t type;
        std::int32_t value, min, max, step;
    };
    // An integer step of 0 becomes a tenth of the range but at least 1: 0..100 gives 10, while
    // 1..3 has a range of 2, whose tenth rounds down to 0 and is raised to 1. A negative integer
    // step loses its sign. A real step of 0 is a tenth without that minimum: 2 * 65536 / 10 is raw
    // 13107. A real step that is not 0 is kept, sign included. Characters count as unsigned, so
    // '\xE9' is stored as 233 rather than -23.
    const Case cases[] = {
        {"u32 bounds swapped", [](Settings& s) { return s.RegisterU32("a", 10, 100, 0, 5, "c"); },
         SettingType::U32, 10 * kOne, 0, 100 * kOne, 5 * kOne},
        {"u32 step 0, range 1..3", [](Settings& s) { return s.RegisterU32("a", 1, 1, 3, 0, "c"); },
         SettingType::U32, kOne, kOne, 3 * kOne, kOne},
        {"u32 step 0, range 0..100", [](Settings& s) { return s.RegisterU32("a", 0, 0, 100, 0, "c"); },
         SettingType::U32, 0, 0, 100 * kOne, 10 * kOne},
        {"u32 step -5", [](Settings& s) { return s.RegisterU32("a", 0, 0, 100, static_cast<std::uint32_t>(-5), "c"); },
         SettingType::U32, 0, 0, 100 * kOne, 5 * kOne},
        {"s32 skip to game flow", [](Settings& s) { return s.RegisterS32("a", -1, -1, 53, 1, "c"); },
         SettingType::S32, -kOne, -kOne, 53 * kOne, kOne},
        {"s16 swapped, negative step", [](Settings& s) { return s.RegisterS16("a", 0, 5, -5, -2, "c"); },
         SettingType::S16, 0, -5 * kOne, 5 * kOne, 2 * kOne},
        {"u16", [](Settings& s) { return s.RegisterU16("a", 300, 0, 1000, 0, "c"); },
         SettingType::U16, 300 * kOne, 0, 1000 * kOne, 100 * kOne},
        {"real step 0, range 1..3", [](Settings& s) { return s.RegisterReal("a", 1.0, 1.0, 3.0, 0, "c"); },
         SettingType::Real, kOne, kOne, 3 * kOne, 13107},
        {"real step kept", [](Settings& s) { return s.RegisterReal("a", 1.0, 3.0, 1.0, mw::FP_RAW(6553), "c"); },
         SettingType::Real, kOne, kOne, 3 * kOne, 6553},
        {"real negative step kept", [](Settings& s) { return s.RegisterReal("a", 0, 0, 1.0, -0.5, "c"); },
         SettingType::Real, 0, 0, kOne, -kOne / 2},
        {"char ignores its step", [](Settings& s) { return s.RegisterChar("a", 'm', 'z', 'a', 7, "c"); },
         SettingType::Char, 'm' * kOne, 'a' * kOne, 'z' * kOne, kOne},
        {"char above 127", [](Settings& s) { return s.RegisterChar("a", '\xE9', 0, '\xFF', 0, "c"); },
         SettingType::Char, 0xE9 * kOne, 0, 0xFF * kOne, kOne},
        {"bool", [](Settings& s) { return s.RegisterBool("a", true, "c"); },
         SettingType::Bool, kOne, 0, kOne, kOne},
    };
    for (const Case& c : cases) {
        // All cases use the name "a". With the setting of an earlier case still registered, Find
        // would return that one and the comparison with the new pointer would fail.
        Settings::Destroy();
        Settings::Create();
        Setting* s = c.make(S());
        // Has to end the test on null, because the lines below dereference the pointer.
        ASSERT_NE(nullptr, s) << c.what;
        EXPECT_EQ(s, S().Find("a")) << c.what;
        EXPECT_EQ(c.type, s->m_Type) << c.what;
        EXPECT_EQ(c.value, s->m_Value.Raw()) << c.what;
        EXPECT_EQ(c.min, s->m_Min.Raw()) << c.what;
        EXPECT_EQ(c.max, s->m_Max.Raw()) << c.what;
        EXPECT_EQ(c.step, s->m_Step.Raw()) << c.what;
    }
}

// One setting is written through setters of different types and read back through all seven
// getters. They share one stored fixed-point value, so the type used for reading need not match
// the one used for writing.
TEST_F(SettingsTest, GettersReadTheStoredValueInTheirOwnType) {
    // The narrow bounds are deliberate: the setters that take a name do not clamp, so -300 must
    // come back as -300.
    S().RegisterS32("v", 0, -100, 100, 1, "c");
    struct Case {
        const char* what;
        std::function<void(Settings&)> set;
        bool b;
        char ch;
        std::int16_t s16;
        std::uint16_t u16;
        std::int32_t s32;
        std::uint32_t u32;
        std::int32_t real;
    };
    // Integer getters take the whole part rounded down: 2.5 reads as 2, and -0.5, raw -32768,
    // reads as -1. Only 16 bits of whole part exist, so 70000 is kept as 70000 - 65536 = 4464.
    // Likewise 40000 reads as 40000 through the u16 getter but as -25536 through the signed ones.
    // The char getter keeps the low byte of the whole part: 4464 is 0x1170 and gives 0x70. The
    // bool getter is true for any value but zero, fractions included.
    const Case cases[] = {
        {"u32 70", [](Settings& s) { s.SetU32Value("v", 70); }, true, 70, 70, 70, 70, 70u, 70 * kOne},
        {"s32 -1", [](Settings& s) { s.SetS32Value("v", -1); }, true, '\xFF', -1, 0xFFFF, -1, 0xFFFFFFFFu, -kOne},
        {"u32 70000 wraps", [](Settings& s) { s.SetU32Value("v", 70000); }, true, static_cast<char>(4464 & 0xFF),
         4464, 4464, 4464, 4464u, 4464 * kOne},
        {"u16 40000", [](Settings& s) { s.SetU16Value("v", 40000); }, true, static_cast<char>(40000 & 0xFF),
         static_cast<std::int16_t>(40000 - 65536), 40000, 40000 - 65536, static_cast<std::uint32_t>(40000 - 65536),
         static_cast<std::int32_t>(40000u << 16)},
        {"char A", [](Settings& s) { s.SetCharValue("v", 'A'); }, true, 'A', 65, 65, 65, 65u, 65 * kOne},
        {"real 2.5", [](Settings& s) { s.SetRealValue("v", 2.5); }, true, 2, 2, 2, 2, 2u, 5 * kOne / 2},
        {"real -0.5", [](Settings& s) { s.SetRealValue("v", -0.5); }, true, '\xFF', -1, 0xFFFF, -1, 0xFFFFFFFFu,
         -kOne / 2},
        {"bool true", [](Settings& s) { s.SetBoolValue("v", true); }, true, 1, 1, 1, 1, 1u, kOne},
        {"bool false", [](Settings& s) { s.SetBoolValue("v", false); }, false, 0, 0, 0, 0, 0u, 0},
        {"s16 -300, beyond the bounds", [](Settings& s) { s.SetS16Value("v", -300); }, true,
         static_cast<char>(-300 & 0xFF), -300, static_cast<std::uint16_t>(-300), -300, static_cast<std::uint32_t>(-300),
         -300 * kOne},
    };
    for (const Case& c : cases) {
        // The write replaces what the previous case stored, so the cases do not depend on their
        // order.
        c.set(S());
        EXPECT_EQ(c.b, S().GetBoolValue("v")) << c.what;
        EXPECT_EQ(c.ch, S().GetCharValue("v")) << c.what;
        EXPECT_EQ(c.s16, S().GetS16Value("v")) << c.what;
        EXPECT_EQ(c.u16, S().GetU16Value("v")) << c.what;
        EXPECT_EQ(c.s32, S().GetS32Value("v")) << c.what;
        EXPECT_EQ(c.u32, S().GetU32Value("v")) << c.what;
        EXPECT_EQ(c.real, S().GetRealValue("v").Raw()) << c.what;
    }
}

TEST_F(SettingsTest, UnregisteredNamesReadZeroAndIgnoreWrites) {
    // One real setting makes the lookup search a category and miss, which an empty registry would
    // not test.
    S().RegisterBool("Throttle Framerate", true, "1.Global");
    EXPECT_EQ(nullptr, S().Find("Draw Physics"));
    EXPECT_FALSE(S().GetBoolValue("Draw Physics"));
    EXPECT_EQ(0, S().GetCharValue("Draw Physics"));
    EXPECT_EQ(0, S().GetS16Value("Draw Physics"));
    EXPECT_EQ(0u, S().GetU16Value("Draw Physics"));
    EXPECT_EQ(0, S().GetS32Value("Draw Physics"));
    EXPECT_EQ(0u, S().GetU32Value("Draw Physics"));
    EXPECT_EQ(0, S().GetRealValue("Draw Physics").Raw());
    // Writing to an unknown name must not register it: the reads below still give zero, and the
    // category count stays 1.
    S().SetBoolValue("Draw Physics", true);
    S().SetU32Value("Draw Physics", 5);
    S().SetRealValue("Draw Physics", 1.0);
    EXPECT_FALSE(S().GetBoolValue("Draw Physics"));
    EXPECT_EQ(nullptr, S().Find("Draw Physics"));
    EXPECT_EQ(1u, S().GetCategoryCount());
    // A null name is a legal argument to Find and simply matches nothing.
    EXPECT_EQ(nullptr, S().Find(nullptr));
}

// Follows one setting through four situations: an equal value, a real change, a change made by the
// callback itself, and a notifier without an object. The length of listener.names is the running
// count of calls.
TEST_F(SettingsTest, SetNotifiesOnceOnAChangeAndNotAgainFromInsideTheCallback) {
    Listener listener;
    S().RegisterU32("Sound Duck Amount", 10, 0, 100, 5, "1.Global", &listener.notifier);
    S().SetU32Value("Sound Duck Amount", 10);
    EXPECT_TRUE(listener.names.empty()) << "same value: no call";
    S().SetU32Value("Sound Duck Amount", 20);
    EXPECT_EQ(std::vector<std::string>{"Sound Duck Amount"}, listener.names);

    // A change made by the callback is stored but notifies nobody.
    listener.onChange = [&](const char*) { S().SetU32Value("Sound Duck Amount", 30); };
    // Storing 25 calls the listener, whose callback stores 30 while the notifier is busy. The
    // names grow from one to two rather than three, and 30 remains because the nested write comes
    // after the outer one. Without the busy flag a callback that writes settings could call itself
    // again.
    S().SetU32Value("Sound Duck Amount", 25);
    EXPECT_EQ(2u, listener.names.size());
    EXPECT_EQ(30u, S().GetU32Value("Sound Duck Amount"));
    // The flag must be down again after the call, or later changes would go unreported.
    EXPECT_EQ(0, listener.notifier.m_bBusy);

    // The setter ignores the type code and the bounds.
    listener.onChange = nullptr;
    // 250.5 lies above the maximum of 100 and has a fraction although the setting is a U32. It is
    // exact in 16 fraction bits, so comparing it as a double is sound.
    S().SetRealValue("Sound Duck Amount", 250.5);
    EXPECT_EQ(250.5, S().GetRealValue("Sound Duck Amount").ToDouble());
    EXPECT_EQ(3u, listener.names.size());

    // No object: no call.
    listener.notifier.m_pObject = nullptr;
    // Clearing the object after registration takes effect, which shows that the setting refers to
    // the caller's notifier instead of a copy. The notifier must therefore live as long as changes
    // can be made.
    S().SetU32Value("Sound Duck Amount", 1);
    EXPECT_EQ(3u, listener.names.size());
}

// Setting::SetValue, unlike the setters that take a name, clamps to the bounds. The comparison
// with the old value comes after the clamp, so a step that runs into a bound is not a change.
TEST_F(SettingsTest, EditorStepsAreClampedAndNotifyOnlyOnAChange) {
    Listener listener;
    Setting* amount = S().RegisterU32("Sound Duck Amount", 100, 0, 100, 5, "1.Global", &listener.notifier);
    Setting* throttle = S().RegisterBool("Throttle Framerate", false, "1.Global", &listener.notifier);
    // 100 + 5 is clamped back to 100, the value already stored, so the listener stays silent.
    amount->SetValue(amount->m_Value + amount->m_Step);
    EXPECT_EQ(100 * kOne, amount->m_Value.Raw());
    EXPECT_TRUE(listener.names.empty());
    // -5 is clamped to 0, which differs from 100 and so notifies.
    amount->SetValue(FixedPoint(-5));
    EXPECT_EQ(0, amount->m_Value.Raw());
    EXPECT_EQ(std::vector<std::string>{"Sound Duck Amount"}, listener.names);

    // A bool is stepped like a number: its step and its maximum are both one, so 0 + 1 gives true.
    throttle->SetValue(throttle->m_Value + throttle->m_Step);
    EXPECT_EQ(kOne, throttle->m_Value.Raw());
    EXPECT_TRUE(S().GetBoolValue("Throttle Framerate"));
    EXPECT_EQ((std::vector<std::string>{"Sound Duck Amount", "Throttle Framerate"}), listener.names);
}

// PrintValue formats by the type code of the setting and returns the text length without the
// terminator.
TEST_F(SettingsTest, PrintValueByType) {
    struct Case {
        std::function<Setting*(Settings&)> make;
        const char* text;
    };
    const Case cases[] = {
        {[](Settings& s) { return s.RegisterBool("b", true, "c"); }, "TRUE"},
        {[](Settings& s) { return s.RegisterBool("b", false, "c"); }, "FALSE"},
        {[](Settings& s) { Setting* p = s.RegisterU32("u", 0, 0, 100, 5, "c"); s.SetU32Value("u", 70); return p; },
         "70"},
        {[](Settings& s) { return s.RegisterS32("s", -1, -1, 53, 1, "c"); }, "-1"},
        {[](Settings& s) { return s.RegisterReal("r", 1.5, 1.0, 3.0, 0.1, "c"); }, "1.500000"},
        {[](Settings& s) { return s.RegisterChar("ch", 'Q', 'A', 'Z', 1, "c"); }, "Q"},
    };
    for (const Case& c : cases) {
        // Both bool cases register the name "b" in the same registry. The returned pointer is used
        // because Find would give the first of the two.
        Setting* s = c.make(S());
        char buffer[32];
        EXPECT_EQ(static_cast<int>(std::strlen(c.text)), s->PrintValue(buffer, sizeof buffer)) << c.text;
        EXPECT_STREQ(c.text, buffer);
    }
    // A short buffer gets a cut text; the result is the full length, as snprintf's.
    Setting* real = S().RegisterReal("r2", 12.25, 0, 100.0, 1.0, "c");
    char small[4];
    // "12.250000" has nine characters; the four-byte buffer takes three of them and the
    // terminator.
    EXPECT_EQ(9, real->PrintValue(small, sizeof small));
    EXPECT_STREQ("12.", small);
    // An unknown type writes nothing visible.
    real->m_Type = 99;
    // The buffer starts with text in it, so reading an empty string afterwards proves that a
    // terminator was written.
    char buffer[8] = "junk";
    EXPECT_EQ(0, real->PrintValue(buffer, sizeof buffer));
    EXPECT_STREQ("", buffer);
}

// Equal names are allowed, within a category and across categories, and Find returns the first
// match. "1.Global" sorts before "2.Debug", so its first "Twice" wins although the debug one was
// registered earlier.
TEST_F(SettingsTest, FindWalksCategoriesInByteOrderThenRegistrationOrder) {
    Setting* debugOne = S().RegisterBool("Twice", false, "2.Debug");
    Setting* globalOne = S().RegisterBool("Twice", true, "1.Global");
    Setting* globalTwo = S().RegisterBool("Twice", true, "1.Global");
    EXPECT_EQ(globalOne, S().Find("Twice"));
    EXPECT_NE(globalTwo, S().Find("Twice"));
    EXPECT_NE(debugOne, S().Find("Twice"));

    S().RegisterBool("x", false, "Z");
    S().RegisterBool("x", false, "a");
    S().RegisterBool("x", false, "10.More");
    S().RegisterBool("x", false, "1.Globa");
    std::vector<std::string> order;
    for (const auto& category : S().GetCategories()) order.push_back(category.first);
    // Byte order, not numeric or alphabetical: '.' comes before '0', which puts "1.Global" ahead
    // of "10.More", and 'Z' comes before 'a'. A prefix precedes the longer name.
    EXPECT_EQ((std::vector<std::string>{"1.Globa", "1.Global", "10.More", "2.Debug", "Z", "a"}), order);
    EXPECT_EQ(2u, S().GetSettingCount("1.Global"));
    // Asking for an unknown category gives a count of zero.
    EXPECT_EQ(0u, S().GetSettingCount("none"));
}

TEST_F(SettingsTest, NamesAgreeingInTheirFirst256CharactersAreTheSame) {
    // Static storage keeps the characters alive until after TearDown, so the test holds whether or
    // not the registry keeps the name pointers.
    static const std::string first = std::string(256, 'n') + "first";
    static const std::string second = std::string(256, 'n') + "second";
    static const std::string shorter = std::string(255, 'n') + "x";
    Setting* a = S().RegisterBool(first.c_str(), true, "c");
    Setting* b = S().RegisterBool(shorter.c_str(), true, "c");
    // The second name was not registered, yet finds the first: they differ only from index 256 on.
    // The shorter name differs at index 255, the last character compared, and stays separate.
    EXPECT_EQ(a, S().Find(second.c_str()));
    EXPECT_EQ(b, S().Find(shorter.c_str()));
}

TEST_F(SettingsTest, GetSettingByIndexNeverCreatesACategory) {
    Setting* first = S().RegisterU32("Activity Game Level", 1, 1, 3, 1, "1.Global");
    Setting* second = S().RegisterBool("Print FPS", false, "1.Global");
    EXPECT_EQ(first, S().GetSetting("1.Global", 0));
    EXPECT_EQ(second, S().GetSetting("1.Global", 1));
    // An index equal to the number of settings is already out of range and gives null.
    EXPECT_EQ(nullptr, S().GetSetting("1.Global", 2));
    EXPECT_EQ(nullptr, S().GetSetting("2.Debug", 0));
    // A map lookup with operator[] would add an empty "2.Debug" here. The count and the key are
    // checked after the failed lookup to show that reading leaves the map unchanged.
    EXPECT_EQ(1u, S().GetCategoryCount());
    EXPECT_EQ(0u, S().GetCategories().count("2.Debug"));
}
