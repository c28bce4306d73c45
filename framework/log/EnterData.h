#ifndef MWFW_ENTERDATA_H
#define MWFW_ENTERDATA_H

#include <cstdint>

namespace mwfw {

// What Logger::LogEnter records. "Title": the product id, the start flag, the part number
// and the package version. "Activity": the activity's log code, its mode text ("AM" in
// activity mode, empty in story mode) and its level text, in the order the activity-start
// record takes them. The texts belong to the caller
// and must stay valid during the call; a null text is logged as an empty one.
struct EnterData {
    std::uint32_t m_ProductId = 0;  // "Title"
    std::uint8_t m_StartFlag = 0;   // "Title"
    const char* m_pName = nullptr;  // "Activity": the log code
    const char* m_pText1 = nullptr; // "Title": part number; "Activity": mode text
    const char* m_pText2 = nullptr; // "Title": package version; "Activity": level text

    static EnterData ForTitle(std::uint32_t productId, std::uint8_t startFlag, const char* partNumber,
                              const char* packageVersion) {
        EnterData data;
        data.m_ProductId = productId;
        data.m_StartFlag = startFlag;
        data.m_pText1 = partNumber;
        data.m_pText2 = packageVersion;
        return data;
    }

    static EnterData ForActivity(const char* logCode, const char* mode, const char* level) {
        EnterData data;
        data.m_pName = logCode;
        data.m_pText1 = mode;
        data.m_pText2 = level;
        return data;
    }
};

} // namespace mwfw

#endif
