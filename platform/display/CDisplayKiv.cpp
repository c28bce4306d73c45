/*
 * Answers the screen size from the device profile and passes redraw requests on as a bare count.
 */
#include "platform/display/CDisplayKiv.h"

#include "platform/DeviceProfile.h"
#include "platform/display/Display.h"

namespace Vornak {
namespace Tavi {

CDisplayKiv::CDisplayKiv() : m_stats{0, 0} {}

const tDisplayScreenStats* CDisplayKiv::GetScreenStats(std::uint32_t) const {
    const platform::DeviceProfile& profile = platform::Profile();
    // Refilled on each call, so a pointer handed out earlier shows the new values too.
    m_stats.height = profile.screenHeight;
    m_stats.width = profile.screenWidth;
    return &m_stats;
}

void CDisplayKiv::Invalidate(unsigned long, tRect*) {
    platform::display::NoteInvalidate();
}

} // namespace Tavi
} // namespace Vornak
