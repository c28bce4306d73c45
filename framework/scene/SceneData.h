#ifndef MWFW_SCENEDATA_H
#define MWFW_SCENEDATA_H

#include <cstdint>

namespace mwfw {

// One row of a scene table: the scene's id and name, the next scene for each of exit
// reasons 0 to 6 (0: no entry), and, in the manager's current row only, the id of the
// scene that was left to come here. Tables are static data of these rows.
struct SceneData {
    std::uint32_t id;
    char name[32];
    std::uint32_t next[7];
    std::uint32_t returnId;
};

static_assert(sizeof(SceneData) == 68, "a scene row is 68 bytes");

// The framework's own rows: 1 "Main", 3 "Settings", 2 "Panic".
struct FrameworkSceneData {
    static const std::uint32_t kCount = 3;
    static const SceneData Table[kCount];
};

} // namespace mwfw

#endif
