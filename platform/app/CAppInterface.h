#ifndef PLATFORM_CAPPINTERFACE_H
#define PLATFORM_CAPPINTERFACE_H

#include <boost/shared_ptr.hpp>

// What the application host drives: Enter once, Update once per frame, Suspend and
// Resume any number of times between frames, Exit once when the title ends. The host
// owns the object through the shared pointer that CreateApp returns and calls every
// operation on its own thread.
class CAppInterface {
public:
    virtual ~CAppInterface() {}
    virtual void Enter() = 0;
    virtual void Update() = 0;
    virtual void Exit() = 0;
    virtual void Suspend() {}
    virtual void Resume() {}
};

// The module's one export, looked up by name by the host; the argument is not used.
typedef boost::shared_ptr<CAppInterface> (*CreateAppFunction)(void*);

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" boost::shared_ptr<CAppInterface> CreateApp(void*);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

#endif
