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

// What the child is doing at a step, to kill it at one particular call (the sync of one
// file, say) rather than at a count of steps.
struct ChildStep {
    unsigned number = 0;                 // 1, 2, ... as above
    bool entering = false;               // entering the call; false: back from it
    long call = -1;                      // the call's number (SYS_write, ...); -1 when unknown
    unsigned long long args[6] = {};     // its arguments (those of the entry on the way back)
    int child = 0;                       // the child's process id
};
SteppedRun RunSteppedChild(const std::function<void()>& body, const std::function<bool(const ChildStep&)>& onStep);

// The file behind a descriptor of the stepped child, as the system names it (its path);
// empty when the descriptor is not open.
std::string ChildFileOf(const ChildStep& step, int fd);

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
