#ifndef MWFW_STYLEMANAGER_H
#define MWFW_STYLEMANAGER_H

#include <cstdint>
#include <map>

namespace mw {
struct AgentStyle;
}

namespace mwfw {

// The title-wide registry of agent styles by style id. It borrows the styles (the
// title's constant table), which must outlive every lookup.
class StyleManager {
public:
    static StyleManager* sm_pInstance;
    static void Create();
    static void Destroy();

    // A later style under an id replaces the earlier one.
    void Load(const mw::AgentStyle* styles, std::uint32_t count);
    // Null for id 0 and for an id never loaded.
    const mw::AgentStyle* GetStyle(std::uint32_t styleId) const;
    std::size_t GetCount() const { return m_Styles.size(); }

private:
    StyleManager();
    ~StyleManager();
    StyleManager(const StyleManager&) = delete;
    StyleManager& operator=(const StyleManager&) = delete;

    std::map<std::uint32_t, const mw::AgentStyle*> m_Styles;
};

} // namespace mwfw

#endif
