#ifndef TESTS_TOOLS_SOAKPROCESSES_H
#define TESTS_TOOLS_SOAKPROCESSES_H

// What the soak's tests watch a running soak by: a soak started in the background, its host
// among the processes, and what its work folder holds.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/StartedProgram.h"
#include "tests/support/TempDir.h"

namespace soaktest {

// Started in the background, and waited for, as the kit starts any program
// (tests/support/StartedProgram.h).
using testsupport::Eventually;
using testsupport::Started;

inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A file's whole text; empty when it cannot be read.
inline std::string ReadText(const std::string& path) {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

inline bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether text starts as the title writer names an entry listed in a manifest of folder,
// by the file that lists it and its line there: "<folder>/<name>.manifest:<line>, ".
inline bool StartsAtAListedEntry(const std::string& text, const std::string& folder) {
    const std::string at = folder + "/";
    const std::size_t colon = text.find(".manifest:");
    if (text.compare(0, at.size(), at) != 0 || colon == std::string::npos || colon <= at.size() ||
        text.find('/', at.size()) < colon)
        return false;
    std::size_t end = colon + 10;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end > colon + 10 && text.compare(end, 2, ", ") == 0;
}


// A file of /proc, read with plain reads: a process that ends while it is read makes the
// read fail, which a stream would throw on. Empty when it cannot be read.
inline std::string ReadProcFile(const std::string& path) {
    std::string text;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// The running processes one of whose arguments holds part (a zombie has none).
inline std::vector<pid_t> ProcessesNaming(const std::string& part) {
    std::vector<pid_t> found;
    DIR* proc = opendir("/proc");
    if (!proc) return found;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        // The arguments, each ended by a zero byte: part, which holds none, is found
        // within one of them.
        if (ReadProcFile("/proc/" + std::to_string(pid) + "/cmdline").find(part) != std::string::npos)
            found.push_back(pid);
    }
    closedir(proc);
    return found;
}

// The state letter of a process ('T' stopped, 'Z' a zombie); 0 when there is none.
inline char ProcessState(pid_t pid) {
    const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() ? stat[name + 2] : 0;
}

// The files the process has open, as their paths.
inline std::vector<std::string> OpenFiles(pid_t pid) {
    std::vector<std::string> files;
    std::error_code ec;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    for (std::filesystem::directory_iterator it(fds, ec), end; !ec && it != end; it.increment(ec))
        files.push_back(std::filesystem::read_symlink(it->path(), ec).string());
    return files;
}

// Whether the process has the file at path open.
inline bool HoldsOpen(pid_t pid, const std::string& path) {
    for (const std::string& file : OpenFiles(pid))
        if (file == path) return true;
    return false;
}

// The words the process was started with; none for a zombie.
inline std::vector<std::string> Arguments(pid_t pid) {
    const std::string line = ReadProcFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> words;
    for (std::size_t start = 0, end; start < line.size(); start = end + 1) {
        end = line.find('\0', start);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
    }
    return words;
}

// The word after option among the process's arguments; empty when there is none.
inline std::string ArgumentAfter(pid_t pid, const std::string& option) {
    const std::vector<std::string> words = Arguments(pid);
    for (std::size_t i = 0; i + 1 < words.size(); ++i)
        if (words[i] == option) return words[i + 1];
    return std::string();
}

// The children of the process, as /proc lists them now.
inline std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* proc = opendir("/proc");
    if (!proc) return children;
    while (const dirent* entry = readdir(proc)) {
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0) continue;
        // The parent is the fourth field, after the name in brackets and the state.
        const std::string stat = ReadProcFile("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t name = stat.rfind(')');
        if (name != std::string::npos && std::atoi(stat.c_str() + name + 4) == parent) children.push_back(pid);
    }
    closedir(proc);
    return children;
}

// The soak's host once it plays: its child, started with the pipe's path (--frame-hashes),
// that holds the pipe open (it opens it as it starts); 0 while there is none.
inline pid_t PlayingHost(pid_t soak) {
    pid_t host = 0;
    for (const pid_t pid : ChildrenOf(soak)) {
        // Between its fork and its start the soak's child holds the soak's end of the pipe.
        const std::string hashes = ArgumentAfter(pid, "--frame-hashes");
        if (!EndsWith(hashes, "/progress.fifo")) continue;
        for (const std::string& file : OpenFiles(pid))
            if (file == std::filesystem::weakly_canonical(hashes).string()) host = pid;
    }
    return host;
}

// The first child of the process whose first argument ends with name; 0 while there is none.
inline pid_t ChildNamed(pid_t parent, const std::string& name) {
    for (const pid_t pid : ChildrenOf(parent)) {
        const std::vector<std::string> words = Arguments(pid);
        if (!words.empty() && (words[0] == name || EndsWith(words[0], "/" + name))) return pid;
    }
    return 0;
}

// The work folder of the soak whose host this is, from the host's player data
// (<work>/seed-1/Players); empty when it is not one.
inline std::string WorkFolderOf(pid_t host) {
    const std::string data = ArgumentAfter(host, "--data");
    const std::string players = "/seed-1/Players";
    return EndsWith(data, players) ? data.substr(0, data.size() - players.size()) : std::string();
}

// A folder of the soak's own (under /tmp) that a case leaves behind, removed when the case
// ends; nothing for a folder the case gave.
class OwnFolderRemoved {
public:
    explicit OwnFolderRemoved(const std::string& work)
        : m_work(work.compare(0, 13, "/tmp/mw_soak.") == 0 ? work : std::string()) {}
    ~OwnFolderRemoved() {
        std::error_code ignored;
        if (!m_work.empty()) std::filesystem::remove_all(m_work, ignored);
    }
    OwnFolderRemoved(const OwnFolderRemoved&) = delete;
    OwnFolderRemoved& operator=(const OwnFolderRemoved&) = delete;

private:
    std::string m_work;
};

// Whether the first run of the soak in work has played frame frame, by the memory line its
// host writes after it (the soak given --sample dividing frame): before a guard runs out.
inline bool PlayedFrame(const std::string& work, std::uint32_t frame, int guardSeconds) {
    const std::string line = "mwhost: memory at frame " + std::to_string(frame) + ":";
    return Eventually([&] { return ReadText(work + "/seed-1/run-0.err").find(line) != std::string::npos; },
                      guardSeconds);
}

// The files under a folder, however deep: a title as it is written.
inline std::size_t FilesIn(const std::string& folder) {
    std::size_t n = 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        n += it->is_regular_file(ec) ? 1 : 0;
    return n;
}

// Every entry under the folder with its type, inode, size and modification time: what a soak
// removing, writing or making anything there changes. Nothing is read, so a pipe is safe.
inline std::string TreeState(const std::string& folder) {
    namespace fs = std::filesystem;
    std::set<std::string> entries;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat st;
        if (lstat(it->path().c_str(), &st) != 0) continue;
        entries.insert(it->path().string() + " " + std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
                       std::to_string(st.st_size) + " " + std::to_string(st.st_mtim.tv_sec) + "." +
                       std::to_string(st.st_mtim.tv_nsec));
    }
    std::string state;
    for (const std::string& e : entries) state += e + "\n";
    return state;
}

} // namespace soaktest

#endif
