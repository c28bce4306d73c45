#ifndef MWFW_PATHTRIGGER_H
#define MWFW_PATHTRIGGER_H

#include <cstdint>

#include "framework/level/Volume.h"

namespace mw {
class Path;
}

namespace mwfw {

// A volume that carries the id of a path, for whatever enters it to follow.
class PathTrigger : public Volume {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kKeyPathId = 0x143D743Fu; // "pathId"

    explicit PathTrigger(mw::ContextPool& pool);
    ~PathTrigger() override;

    // "pathId", then the volume's keys.
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void OnCollision(const mw::CollisionInfo& info) override;
    virtual std::uint32_t GetPathType() const;
    virtual mw::Path* GetPath();

    std::uint32_t GetPathId() const { return m_PathId; }
    void SetPath(mw::Path* path) { m_pPath = path; }

private:
    mw::Path* m_pPath;
    std::uint32_t m_PathId;
    std::uint32_t m_PathType;
};

} // namespace mwfw

#endif
