/*
 * Converts the path to a temporary Glib::ustring and hands the argument pointer on as it is.
 */
#include "framework/question/QuestionManager_pf.h"

#include "platform/app/CAppManager.h"

namespace mwfw {

void QuestionManager_pf::PushApp(const std::string& path, const char* arguments) {
    CAppManager::Instance()->PushApp(Glib::ustring(path), arguments);
}

} // namespace mwfw
