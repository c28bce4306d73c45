#ifndef MW_SETTINGS_H
#define MW_SETTINGS_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Setting.h"
#include "engine/math/FixedPoint.h"

namespace mw {

// The registry of named, typed debug settings, grouped by category. A name nobody
// registered reads as 0 or false and setting it does nothing. Game thread only.
class Settings {
public:
    typedef std::vector<std::unique_ptr<Setting>> SettingList;
    // Categories in byte order of their names ("1.Global" before "2.Debug").
    typedef std::map<std::string, SettingList> CategoryMap;

    static Settings* s_pSettings;
    static void Create();
    static void Destroy();

    Settings();
    virtual ~Settings();

    // The first setting of that name (compared over 256 characters), categories in map
    // order and each in registration order; null when none.
    Setting* Find(const char* name) const;
    // Takes ownership; creates the category when it is new. Duplicates are kept.
    void AddSetting(Setting* setting, const std::string& category);

    Setting* RegisterBool(const char* name, bool value, std::string category,
                          SettingChangedNotifier* notifier = nullptr);
    // The step of a char setting is always 1.0; the argument is not used.
    Setting* RegisterChar(const char* name, char value, char min, char max, std::int16_t step,
                          std::string category, SettingChangedNotifier* notifier = nullptr);
    Setting* RegisterS16(const char* name, std::int16_t value, std::int16_t min, std::int16_t max,
                         std::int16_t step, std::string category, SettingChangedNotifier* notifier = nullptr);
    Setting* RegisterU16(const char* name, std::uint16_t value, std::uint16_t min, std::uint16_t max,
                         std::uint16_t step, std::string category, SettingChangedNotifier* notifier = nullptr);
    Setting* RegisterS32(const char* name, std::int32_t value, std::int32_t min, std::int32_t max,
                         std::int32_t step, std::string category, SettingChangedNotifier* notifier = nullptr);
    Setting* RegisterU32(const char* name, std::uint32_t value, std::uint32_t min, std::uint32_t max,
                         std::uint32_t step, std::string category, SettingChangedNotifier* notifier = nullptr);
    Setting* RegisterReal(const char* name, FixedPoint value, FixedPoint min, FixedPoint max, FixedPoint step,
                          std::string category, SettingChangedNotifier* notifier = nullptr);

    bool GetBoolValue(const char* name) const;
    char GetCharValue(const char* name) const;
    std::int16_t GetS16Value(const char* name) const;
    std::uint16_t GetU16Value(const char* name) const;
    std::int32_t GetS32Value(const char* name) const;
    std::uint32_t GetU32Value(const char* name) const;
    FixedPoint GetRealValue(const char* name) const;

    // Store into whatever setting has the name, whatever its type; no clamping.
    void SetBoolValue(const char* name, bool value);
    void SetCharValue(const char* name, char value);
    void SetS16Value(const char* name, std::int16_t value);
    void SetU16Value(const char* name, std::uint16_t value);
    void SetS32Value(const char* name, std::int32_t value);
    void SetU32Value(const char* name, std::uint32_t value);
    void SetRealValue(const char* name, FixedPoint value);

    // The index-th setting of the category; null when either does not exist. Never
    // creates a category.
    Setting* GetSetting(std::string category, std::uint32_t index) const;

    // For the settings editor.
    const CategoryMap& GetCategories() const { return m_Categories; }
    std::uint32_t GetCategoryCount() const { return static_cast<std::uint32_t>(m_Categories.size()); }
    std::uint32_t GetSettingCount(const std::string& category) const;

private:
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Integers keep only the integer part of the number type: the raw value is the
    // integer shifted left by 16, wrapping.
    static FixedPoint FromInteger(std::uint32_t bits);
    Setting* RegisterInteger(const char* name, std::uint32_t type, FixedPoint value, FixedPoint a, FixedPoint b,
                             FixedPoint step, const std::string& category, SettingChangedNotifier* notifier);
    void Store(const char* name, FixedPoint value);

    CategoryMap m_Categories;
};

} // namespace mw

#endif
