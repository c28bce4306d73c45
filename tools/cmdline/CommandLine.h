#ifndef TOOLS_CMDLINE_COMMANDLINE_H
#define TOOLS_CMDLINE_COMMANDLINE_H

#include <cstdint>
#include <string>
#include <vector>

// What the project's programs (mwhost, mw_soak) share in reading their command lines: the
// words of a refusal, and how a refused command line ends the program.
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

// Writes "<program>: <error>" (unless error is empty, as for a plain --help) and then the
// usage to stderr, and returns status for the program to exit with.
int RefuseCommandLine(const char* program, const std::string& error, const char* usage, int status);

// The folders a title is played from, checked before a program writes anything: the
// --title folder must be there and hold the title's package description ("meta.inf", the
// first file a title's start reads), the --shared-audio folder must be there. An empty
// path is an option not given, and is not checked. False, with error naming the option,
// the folder and what is missing: "--title /x/T: no such folder", "... is not a folder",
// "--title /x/T: the folder holds no meta.inf (the title's package description)".
bool CheckTitleFolders(const std::string& title, const std::string& sharedAudio, std::string& error);

} // namespace cmdline

#endif
