#ifndef TESTS_SUPPORT_STARTEDPROGRAM_H
#define TESTS_SUPPORT_STARTEDPROGRAM_H

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A program started in the background with its output in files, for a test that looks at
// it while it runs (a soak holding its folder, a host before a signal). ownGroup puts it in
// a process group of its own, as a shell puts a job, so that a signal to the group reaches
// it and all it starts, and not the test.
// The signals ignored are ignored when it starts, as nohup and a script's background job
// leave them. Killed, with its group, and waited for when the object goes.
class Started {
public:
    Started(const std::vector<std::string>& args, const std::string& out, const std::string& err,
            bool ownGroup = false, const std::vector<int>& ignored = {})
        : m_ownGroup(ownGroup) {
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        m_pid = fork();
        if (m_pid == 0) {
            if (ownGroup) setpgid(0, 0);
            for (const int signal : ignored) std::signal(signal, SIG_IGN);
            dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
            dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
            execv(argv[0], argv.data());
            _exit(127);
        }
        // Here too, so that the group is there before the test signals it.
        if (ownGroup && m_pid > 0) {
            setpgid(m_pid, m_pid);
            m_group = m_pid;
        }
    }
    ~Started() { Kill(); }
    Started(const Started&) = delete;
    Started& operator=(const Started&) = delete;

    pid_t Pid() const { return m_pid; }
    // Its process group when it has one of its own, for a signal to the whole job.
    pid_t Group() const { return m_group; }

    // Whether it has ended (its status kept for WaitStatus): a test waiting for what it does
    // stops waiting then.
    bool Ended() {
        if (m_pid > 0 && waitpid(m_pid, &m_status, WNOHANG) == m_pid) m_pid = -1;
        return m_pid <= 0;
    }

    // Its wait status once it ends; -1 when it was still running after the hang guard (then
    // killed).
    int WaitStatus(int guardSeconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
        while (m_pid > 0 && std::chrono::steady_clock::now() < deadline) {
            if (Ended()) return m_status;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (m_pid <= 0) return m_status;
        Kill();
        return -1;
    }

    // Its exit status once it ends; -1 when it died of a signal, or was still running after
    // the hang guard (then killed).
    int Wait(int guardSeconds) {
        const int status = WaitStatus(guardSeconds);
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void Kill() {
        if (m_pid <= 0) return;
        // The group while its first process is not yet waited for, so that its id is still
        // the group's: with it goes a host the soak started.
        if (m_ownGroup) kill(-m_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    bool m_ownGroup;
    pid_t m_pid = -1;
    pid_t m_group = -1;
    int m_status = -1; // once it has ended
};

// Whether the condition came true before the hang guard ran out.
inline bool Eventually(const std::function<bool()>& condition, int guardSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(guardSeconds);
    for (;;) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace testsupport

#endif
