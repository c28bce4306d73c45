// Feeds arbitrary bytes to mw::Path as the text of a level file's "Path" chunk, twice (a
// second read appends), then walks the path: every lookup must end and stay inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/core/Path.h"

namespace {

volatile std::int32_t g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    mw::Path path;
    for (int pass = 0; pass < 2; ++pass) {
        std::istringstream in(text);
        const std::size_t before = path.GetPoints().size();
        const bool ok = path.Initialise(in);
        // A refused text leaves the path as it was.
        if (!ok && path.GetPoints().size() != before) std::abort();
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
