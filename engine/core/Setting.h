#ifndef MW_SETTING_H
#define MW_SETTING_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

struct SettingType {
    enum eSettingType {
        Bool = 0,
        Real = 1,
        U32 = 2,
        S32 = 3,
        U16 = 4,
        S16 = 5,
        Char = 6
    };
};

// Owned by the registrant. A change of the setting calls m_pCallback(m_pObject, name)
// unless m_pObject is null or the callback is already running (m_bBusy), so a change
// made from inside the callback notifies nobody.
struct SettingChangedNotifier {
    void* m_pObject;
    void (*m_pCallback)(void* object, const char* name);
    std::uint8_t m_bBusy;
};

// One named debug setting. Whatever its type, the value is kept as 16.16: integers and
// characters in the integer part, a bool as 1.0 or 0.
class Setting {
public:
    // The name is not copied: it must outlive the registry (a string literal).
    Setting(const char* name, std::uint32_t type, FixedPoint value, FixedPoint min, FixedPoint max,
            FixedPoint step, SettingChangedNotifier* notifier);
    virtual ~Setting();

    // The editor's change: clamps to [m_Min, m_Max], stores, notifies on a change.
    void SetValue(FixedPoint value);
    // Stores without clamping and notifies on a change (the registry's Set family).
    void Assign(FixedPoint value);

    // The value as text ("TRUE"/"FALSE", "%f", "%d" or "%c" by type); snprintf's result.
    int PrintValue(char* buffer, std::uint32_t size) const;

    const char* m_pName;
    std::uint32_t m_Type;
    FixedPoint m_Value;
    FixedPoint m_Min;
    FixedPoint m_Max;
    FixedPoint m_Step;
    SettingChangedNotifier* m_pNotifier;

private:
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;
};

} // namespace mw

#endif
