/*
 * Keeps the registry of debug settings, grouped by category, and converts typed values to and from
 * the 16.16 form a Setting holds. The Register methods build a Setting and hand it to AddSetting,
 * after which the registry owns it and the returned pointer is only a view. Reads and writes by
 * name go through Find, so registration has to come first: until then a getter answers zero or
 * false and a setter does nothing. Callers that list settings use a category and an index instead.
 */
#include "engine/core/Settings.h"

#include <cstring>

namespace mw {

namespace {

// Names that agree in their first 256 characters count as the same name.
const std::size_t kNameCompareLength = 256;

// |v| with the 32-bit wrap: the most negative value stays as it is.
FixedPoint WrappingAbs(FixedPoint v) {
    return v < FixedPoint() ? -v : v;
}

// The bounds arrive ordered, so the absolute value matters only when the difference wraps. A range
// of 0 to 50 gives 5.0.
FixedPoint TenthOfRange(FixedPoint min, FixedPoint max) {
    return WrappingAbs(max - min) / FixedPoint(10.0);
}

} // namespace

Settings* Settings::s_pSettings = nullptr;

void Settings::Create() {
    if (s_pSettings == nullptr) s_pSettings = new Settings();
}

// Deleting the registry deletes its settings too, so pointers kept from a Register call or
// GetSetting end here. The notifiers are not freed, as they belong to the registrants.
void Settings::Destroy() {
    delete s_pSettings;
    s_pSettings = nullptr;
}

Settings::Settings() {}

Settings::~Settings() {}

// Searches category by category and returns the first match. The names are compared through the
// registrants' own pointers, which is why those strings must stay alive.
Setting* Settings::Find(const char* name) const {
    if (name == nullptr) return nullptr;
    for (const auto& category : m_Categories) {
        for (const std::unique_ptr<Setting>& setting : category.second) {
            if (std::strncmp(setting->m_pName, name, kNameCompareLength) == 0) return setting.get();
        }
    }
    return nullptr;
}

// Takes ownership and creates the category on first use. Duplicate names are not rejected: a
// second one in the same category can be reached by index, but Find stops at the earlier one.
void Settings::AddSetting(Setting* setting, const std::string& category) {
    m_Categories[category].emplace_back(setting);
}

// Moves the low 16 bits into the integer part and drops the upper 16: 5 becomes 0x00050000, while
// 70000 (0x11170) keeps only 0x1170, which is 4464. Shifting an unsigned number keeps this well
// defined for negative input too.
FixedPoint Settings::FromInteger(std::uint32_t bits) {
    return FixedPoint::FromRaw(WrapTo32U(bits << 16));
}

// Common path of the four integer types. The bounds may come in either order; the starting value
// is stored as given, without clamping.
Setting* Settings::RegisterInteger(const char* name, std::uint32_t type, FixedPoint value, FixedPoint a,
                                   FixedPoint b, FixedPoint step, const std::string& category,
                                   SettingChangedNotifier* notifier) {
    const FixedPoint min = a < b ? a : b;
    const FixedPoint max = a < b ? b : a;
    // A step of -3 becomes 3, and a step of 0 asks for a tenth of the range.
    step = step != FixedPoint() ? WrappingAbs(step) : TenthOfRange(min, max);
    // Keeps an integer step at 1 or more: a range of 0 to 5 yields 0.5, which is raised to 1. It
    // also catches -32768, which WrappingAbs leaves negative.
    if (step < FixedPoint(1)) step = FixedPoint(1);
    Setting* setting = new Setting(name, type, value, min, max, step, notifier);
    AddSetting(setting, category);
    return setting;
}

Setting* Settings::RegisterBool(const char* name, bool value, std::string category,
                                SettingChangedNotifier* notifier) {
    Setting* setting = new Setting(name, SettingType::Bool, FixedPoint(value ? 1 : 0), FixedPoint(0),
                                   FixedPoint(1), FixedPoint(1), notifier);
    AddSetting(setting, category);
    return setting;
}

Setting* Settings::RegisterChar(const char* name, char value, char min, char max, std::int16_t /*step*/,
                                std::string category, SettingChangedNotifier* notifier) {
    // Going through unsigned char holds characters as 0 to 255 whether or not char is signed, so
    // the bounds are ordered by byte value.
    const FixedPoint a = FromInteger(static_cast<unsigned char>(min));
    const FixedPoint b = FromInteger(static_cast<unsigned char>(max));
    Setting* setting = new Setting(name, SettingType::Char, FromInteger(static_cast<unsigned char>(value)),
                                   a < b ? a : b, a < b ? b : a, FixedPoint(1), notifier);
    AddSetting(setting, category);
    return setting;
}

Setting* Settings::RegisterS16(const char* name, std::int16_t value, std::int16_t min, std::int16_t max,
                               std::int16_t step, std::string category, SettingChangedNotifier* notifier) {
    // The casts extend the sign, so -2 becomes 0xFFFFFFFE and, once shifted, 0xFFFE0000, which is
    // -2.0.
    return RegisterInteger(name, SettingType::S16, FromInteger(static_cast<std::uint32_t>(value)),
                           FromInteger(static_cast<std::uint32_t>(min)), FromInteger(static_cast<std::uint32_t>(max)),
                           FromInteger(static_cast<std::uint32_t>(step)), category, notifier);
}

Setting* Settings::RegisterU16(const char* name, std::uint16_t value, std::uint16_t min, std::uint16_t max,
                               std::uint16_t step, std::string category, SettingChangedNotifier* notifier) {
    return RegisterInteger(name, SettingType::U16, FromInteger(value), FromInteger(min), FromInteger(max),
                           FromInteger(step), category, notifier);
}

Setting* Settings::RegisterS32(const char* name, std::int32_t value, std::int32_t min, std::int32_t max,
                               std::int32_t step, std::string category, SettingChangedNotifier* notifier) {
    return RegisterInteger(name, SettingType::S32, FromInteger(static_cast<std::uint32_t>(value)),
                           FromInteger(static_cast<std::uint32_t>(min)), FromInteger(static_cast<std::uint32_t>(max)),
                           FromInteger(static_cast<std::uint32_t>(step)), category, notifier);
}

Setting* Settings::RegisterU32(const char* name, std::uint32_t value, std::uint32_t min, std::uint32_t max,
                               std::uint32_t step, std::string category, SettingChangedNotifier* notifier) {
    return RegisterInteger(name, SettingType::U32, FromInteger(value), FromInteger(min), FromInteger(max),
                           FromInteger(step), category, notifier);
}

Setting* Settings::RegisterReal(const char* name, FixedPoint value, FixedPoint min, FixedPoint max, FixedPoint step,
                                std::string category, SettingChangedNotifier* notifier) {
    const FixedPoint lo = min < max ? min : max;
    const FixedPoint hi = min < max ? max : min;
    // A real step is kept as given, sign included; no lower limit.
    if (step == FixedPoint()) step = TenthOfRange(lo, hi);
    Setting* setting = new Setting(name, SettingType::Real, value, lo, hi, step, notifier);
    AddSetting(setting, category);
    return setting;
}

bool Settings::GetBoolValue(const char* name) const {
    const Setting* s = Find(name);
    return s != nullptr && s->m_Value != FixedPoint();
}

char Settings::GetCharValue(const char* name) const {
    const Setting* s = Find(name);
    // The shift binds tighter than the mask: 0x00410000 becomes 0x41 and then 'A'.
    return s ? static_cast<char>(static_cast<std::uint32_t>(s->m_Value.Raw()) >> 16 & 0xFF) : 0;
}

std::int16_t Settings::GetS16Value(const char* name) const {
    const Setting* s = Find(name);
    // Taking the upper half rounds down: -1.5 is 0xFFFE8000 and reads as -2.
    return s ? static_cast<std::int16_t>(static_cast<std::uint32_t>(s->m_Value.Raw()) >> 16) : 0;
}

std::uint16_t Settings::GetU16Value(const char* name) const {
    const Setting* s = Find(name);
    // 40000 is held as 0x9C400000, negative as a 16.16 number; the unsigned shift brings back
    // 0x9C40, which is 40000.
    return s ? static_cast<std::uint16_t>(static_cast<std::uint32_t>(s->m_Value.Raw()) >> 16) : 0;
}

std::int32_t Settings::GetS32Value(const char* name) const {
    const Setting* s = Find(name);
    return s ? s->m_Value.ToInt() : 0;
}

std::uint32_t Settings::GetU32Value(const char* name) const {
    const Setting* s = Find(name);
    return s ? static_cast<std::uint32_t>(s->m_Value.ToInt()) : 0;
}

FixedPoint Settings::GetRealValue(const char* name) const {
    const Setting* s = Find(name);
    return s ? s->m_Value : FixedPoint();
}

// The typed setters all end here. An unknown name is ignored rather than registered.
void Settings::Store(const char* name, FixedPoint value) {
    if (Setting* s = Find(name)) s->Assign(value);
}

void Settings::SetBoolValue(const char* name, bool value) {
    Store(name, FixedPoint(value ? 1 : 0));
}

void Settings::SetCharValue(const char* name, char value) {
    // Uses the same byte conversion as RegisterChar, so GetCharValue returns the character that
    // was set.
    Store(name, FromInteger(static_cast<unsigned char>(value)));
}

void Settings::SetS16Value(const char* name, std::int16_t value) {
    Store(name, FromInteger(static_cast<std::uint32_t>(value)));
}

void Settings::SetU16Value(const char* name, std::uint16_t value) {
    Store(name, FromInteger(value));
}

void Settings::SetS32Value(const char* name, std::int32_t value) {
    Store(name, FromInteger(static_cast<std::uint32_t>(value)));
}

void Settings::SetU32Value(const char* name, std::uint32_t value) {
    Store(name, FromInteger(value));
}

void Settings::SetRealValue(const char* name, FixedPoint value) {
    Store(name, value);
}

Setting* Settings::GetSetting(std::string category, std::uint32_t index) const {
    // Uses find rather than the index operator, so asking for an unknown category does not create
    // it. Indices follow registration order within the category.
    CategoryMap::const_iterator it = m_Categories.find(category);
    if (it == m_Categories.end() || index >= it->second.size()) return nullptr;
    return it->second[index].get();
}

std::uint32_t Settings::GetSettingCount(const std::string& category) const {
    CategoryMap::const_iterator it = m_Categories.find(category);
    // An unknown category counts as empty, so a loop up to this count never asks GetSetting for a
    // missing entry.
    return it == m_Categories.end() ? 0u : static_cast<std::uint32_t>(it->second.size());
}

} // namespace mw
