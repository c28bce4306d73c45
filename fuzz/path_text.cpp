// Feeds arbitrary bytes to mw::Path as the text of a level file's "Path" chunk: two reads
// from one stream (a text may hold a second path, which appends), then the whole text
// once more, appended again. A refused read leaves the path as it was, the arc lengths
// increase along the whole path, and every lookup ends and stays inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/Path.h"

namespace {

volatile std::int32_t g_sink;

void Append(mw::Path& path, std::istream& in) {
    const std::size_t before = path.GetPoints().size();
    if (!path.Initialise(in) && path.GetPoints().size() != before) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mw::Path path;
    std::istringstream in(text);
    Append(path, in);
    Append(path, in);
    std::istringstream again(text);
    Append(path, again);

    const auto& points = path.GetPoints();
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (points[i].m_ArcLength <= points[i - 1].m_ArcLength) std::abort();
    }
    for (int i = -2; i <= 18; ++i) {
        const mw::FixedPoint u = mw::FixedPoint(i) / mw::FixedPoint(16);
        mw::Vector2 position, tangent;
        mw::FixedPoint parameter, arc;
        path.Interpolate(u, position, tangent, parameter, arc);
        g_sink = position.x.Raw() ^ tangent.y.Raw() ^ parameter.Raw() ^ arc.Raw();
    }
    g_sink = path.GetParameterWithSuddenInOut(mw::FixedPoint(1), mw::FixedPoint(3)).Raw();
    return 0;
}
