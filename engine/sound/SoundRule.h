#ifndef MW_SOUNDRULE_H
#define MW_SOUNDRULE_H

#include <cstdint>

#include "engine/sound/SoundRuleResult.h"

namespace mw {

class Sound;
class SoundCategoryData;
class SoundManager;

// A rule attached to a category, applied by the sound manager at one point of the play
// path (its kind) to sounds of its type. Rules keep no state.
class SoundRule {
public:
    enum eRuleKind { ePreSlotCheck = 0, eReplacementCheck = 1, ePrePlay = 2, ePostPlay = 3 };
    // As type filter: any type; as category: every category; as other category: each
    // category in turn.
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    SoundRule(std::uint32_t typeFilter, std::uint32_t category, std::uint32_t otherCategory, std::uint32_t kind);
    virtual ~SoundRule();

    // Acts on the new sound and the categories; the manager reads only the result.
    virtual bool Apply(Sound* sound, SoundCategoryData* own, SoundCategoryData* other, SoundRuleResult& result) = 0;

    // Whether the rule runs at this point for a sound of this type.
    bool Matches(std::uint32_t kind, std::uint32_t soundType) const;

    std::uint32_t GetTypeFilter() const { return m_TypeFilter; }
    std::uint32_t GetCategory() const { return m_Category; }
    std::uint32_t GetOtherCategory() const { return m_OtherCategory; }
    std::uint32_t GetKind() const { return m_Kind; }

protected:
    // The manager whose categories these are (the installed one for a loose category).
    static SoundManager* ManagerOf(SoundCategoryData* category);

    std::uint32_t m_TypeFilter;
    std::uint32_t m_Category;
    std::uint32_t m_OtherCategory;
    std::uint32_t m_Kind;
};

} // namespace mw

#endif
