#ifndef TOOLS_CMDLINE_COMMANDLINE_H
#define TOOLS_CMDLINE_COMMANDLINE_H

#include <signal.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// What the project's programs (mwhost, mw_soak) share in reading their command lines: the
// words of a refusal, how a refused command line ends the program, the checks of the paths
// given before anything is written, and the package id of the title they play; and, with
// mw_titlegen and the bench programs, how they hold the folders and files they write in,
// how what they write on standard output ends and how a stop signal ends them.
namespace cmdline {

// A decimal number 0..4294967295, digits only.
bool ParseU32(const std::string& text, std::uint32_t& value);

// Numbers and ranges separated by commas ("3", "1,5,9", "1-4,9") into out, in their order;
// a range spans at most maxSpan past its first. False for an empty list, an empty item or
// a range that runs backwards.
bool ParseNumberList(const std::string& text, std::uint32_t maxSpan, std::vector<std::uint32_t>& out);

// Each sets error to its refusal and returns false, so a parser ends with one of them:
// "missing value for <option>", "unknown option <option>", "bad value for <option>: <value>".
// An option the program does not know is unknown wherever it stands, last too: a parser
// asks whether a value follows only once it knows the option.
bool MissingValue(const std::string& option, std::string& error);
bool UnknownOption(const std::string& option, std::string& error);
bool BadValue(const std::string& option, const std::string& value, std::string& error);
// An option given an empty path, which names nothing (what: "folder" or "file"):
// "<option> "": an empty path names no <what>".
bool EmptyPath(const std::string& option, const char* what, std::string& error);

// Writes "<program>: <error>" (unless error is empty, as for a plain --help) and then the
// usage to stderr, and returns status for the program to exit with.
int RefuseCommandLine(const char* program, const std::string& error, const char* usage, int status);

// The folders a title is played from, checked before a program writes anything: the
// --title folder must be there and hold the title's package description ("meta.inf", the
// first file a title's start reads), the --shared-audio folder must be there. An empty
// path is an option not given, and is not checked. False, with error naming the option,
// the folder and what is missing: "--title /x/T: no such folder", "... is not a folder",
// "--title /x/T: the folder holds no meta.inf (the title's package description)", and a
// package id (TitlePackageId) that is no plain folder name: "--title /x/T: its meta.inf
// gives the package id "a/b", which names no player folder".
bool CheckTitleFolders(const std::string& title, const std::string& sharedAudio, std::string& error);

// A folder the program writes into and makes when it is not there (mwhost --data, mw_soak
// --work): a folder, or nothing yet under a folder, judged as the system walks the path
// (through "..", not around it). An empty path is an option not given. False for anything
// else, with error naming the option and the path: "--data /x/F: not a folder",
// "--data /x/F/P: /x/F is not a folder" (also "/x/F/../P"), "... : /x/D cannot be entered
// (Permission denied)".
bool CheckFolderToMake(const char* option, const std::string& path, std::string& error);

// A file a program is given to run or load (mw_soak --host, --module): there, not a folder,
// and when executable is set, one this process may run. False with error naming the option
// and the file: "--host /x/h: no such file", "... : not a file", "... : not executable".
bool CheckFile(const char* option, const std::string& path, bool executable, std::string& error);

// Whether path is folder or lies inside it, by where each really is (through links, "..",
// another spelling, "F/" for F), either there or not yet.
bool IsWithin(const std::string& path, const std::string& folder);

// Holds a folder the program writes into for as long as it runs (mw_soak --work, mwhost
// --data, mw_titlegen's output folder), so that no second run shares its files: by the
// kernel's lock on the folder itself, which any end of the program (kill -9 too) lets go
// and which leaves no file in the folder. lock is the folder held open, closed on exec:
// nothing the program starts holds it. InUse when another program holds it, error "another
// <who> is using this folder"; Failed when it cannot be opened or locked, error "cannot
// open the folder: <cause>" or "cannot lock the folder: <cause>".
enum class Hold { Held, InUse, Failed };
Hold HoldFolder(const std::string& folder, const char* who, int& lock, std::string& error);

// Opens a file the program fills as it runs (mwhost --frame-hashes, a bench program's
// --benchmark_out), made when it is not there, then held and emptied: a regular file is
// held by the kernel's lock on it while fd stays open, so that a second run given it is
// refused (InUse) before it empties it, rather than the two writing into each other's
// lines and both ending with success. A pipe or a device keeps nothing to share and is
// written unheld, as is a file whose file system gives no lock. fd is open for writing and
// closed on exec; Failed with err (an errno value) when the file cannot be opened or emptied.
Hold OpenFileToFill(const std::string& path, int& fd, int& err);

// Makes a folder to be held (HoldFolder) and those missing above it, as far as it can; the
// ones it made, deepest first, for RemoveMade.
std::vector<std::string> MakeFolder(const std::string& path);

// Removes the folders MakeFolder made, each only while it is empty: a run that could not
// start, or wrote nothing, leaves no folder of its own behind.
void RemoveMade(const std::vector<std::string>& made);

// Standard output flushed: true when everything written there since the program started
// went out. False when some of it was lost (a full disk, /dev/full, a failing card, a pipe
// no one reads), with cause the failed write's ("No space left on device"), or empty when
// that is past knowing (a write that failed earlier and went through when tried again).
bool FlushStdout(std::string& cause);

// A program's last word on its standard output: flushed, and when some of it was lost, the
// line "<program>: cannot write to standard output (<cause>)" on stderr and false, so that
// the program does not end with success.
bool EndStdout(const char* program);

// A program's stop signals (Ctrl-C, SIGTERM, a terminal's hangup...) caught by handler, each
// held while it runs; one ignored when the program started stays ignored, for it and what
// it starts (nohup's hangup, the Ctrl-C of a script whose background job it is).
void CatchStops(std::initializer_list<int> signals, void (*handler)(int));
// The same, the handler told who sent each signal (its siginfo_t).
void CatchStops(std::initializer_list<int> signals, void (*handler)(int, siginfo_t*, void*));

// A write past the file size limit (`ulimit -f`) fails with EFBIG and is met as any failed
// write, said with its cause, rather than end the program by SIGXFSZ with nothing said and
// the play since the last save lost. Ignored, it stays so for what the program starts.
void FailWritesPastTheSizeLimit();

// A stop signal's name as the programs say it ("SIGINT", "SIGTERM", "SIGHUP", "SIGPIPE"; "a
// signal" for any other).
const char* StopName(int signal);

// Ends the program by a stop signal it caught, as one that did not catch it ends (status
// 128 + signal in the shell), its output written out first, so that a script running it
// stops too.
[[noreturn]] void EndBySignal(int signal);

// The title's package id, which names its player data folder: the PackageId of the title
// folder's description ("meta.inf"), or, when that holds no valid one, the folder's own name
// (of its absolute path, so "." and "T/" name the folder too). Empty for an empty path.
// The host gives it to the title; the soak finds the save there.
std::string TitlePackageId(const std::string& titleFolder);

} // namespace cmdline

#endif
