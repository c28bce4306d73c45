#ifndef MWFW_QUESTIONMANAGER_PF_H
#define MWFW_QUESTIONMANAGER_PF_H

#include <string>

namespace mwfw {

// The question manager's request to the device.
class QuestionManager_pf {
public:
    // Asks the device's application manager to start the application at path with the
    // argument text; the result is not used.
    static void PushApp(const std::string& path, const char* arguments);
};

} // namespace mwfw

#endif
