#ifndef TESTS_SUPPORT_STEPPEDCHILD_H
#define TESTS_SUPPORT_STEPPEDCHILD_H

#include <functional>
#include <string>

namespace testsupport {

// A forked child taken through its system calls one at a time, so that a test can look at
// what the child has left on disk at every step, or kill it there as a power cut or the
// device's task manager would, without any hook in the code under test.
//
//   SteppedRun run = RunSteppedChild([&] { save.ReadAllData(); StepsStartHere(); save.WriteAllData(); },
//                                    [&](unsigned step) { return /* kill here */ Changed(); });
//
// The child runs body freely until it calls StepsStartHere(); from there every entry to
// and every return from a system call is one step (1, 2, ...), at which the child stands
// still while onStep looks; when onStep returns true the child is killed there with
// SIGKILL. After body the child ends with _exit(0); body may end it sooner with its own
// code. A step is a step of the child's calling thread only.
struct SteppedRun {
    bool killed = false; // killed at a step onStep chose
    int exitCode = -1;   // when it ended by itself; -1 when it died of a signal
    unsigned steps = 0;  // steps reached
    std::string fault;   // why the child could not be stepped; empty when it was
};
SteppedRun RunSteppedChild(const std::function<void()>& body, const std::function<bool(unsigned step)>& onStep);

// In the child of RunSteppedChild: the steps start here.
void StepsStartHere();

// Every name in the folder that holds namePart, with its bytes, to tell one step's folder
// from another's.
std::string FolderState(const std::string& folder, const std::string& namePart = "");

// The changes of a folder's state (FolderState) from one look to the next, counted from
// the state it has when made: a stepped child's steps that changed what is on disk.
class FolderChanges {
public:
    explicit FolderChanges(std::string folder, std::string namePart = "");
    // Looks again; true when the folder changed since the last look.
    bool Look();
    unsigned Count() const { return m_Count; }

private:
    std::string m_Folder;
    std::string m_NamePart;
    std::string m_Last;
    unsigned m_Count = 0;
};

} // namespace testsupport

#endif
