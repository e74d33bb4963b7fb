#pragma once
// Command-line handling that needs no display: --help, --version, --export, --check.
#include "app/Export.h"

#include <ostream>
#include <string>
#include <vector>

// True when any argument starts with "--": the command line answers by itself
// (an unknown option is a usage error); otherwise the viewer opens the file.
bool IsCliInvocation(int argc, char** argv);
// Runs it on stdout and stderr; returns the process exit code.
int RunCli(int argc, char** argv);
// The same on given streams; Args excludes the program name; Hooks reach into the export.
// Exit codes: 0 done, 1 the file cannot be read (or the output written, or it changed
// while it was exported), 2 usage error, 3 --check found something.
int RunCli(const std::vector<std::string>& Args, std::ostream& Out, std::ostream& Err,
           const TExportHooks& Hooks = {});
// The usage text, also printed when the viewer cannot start.
const char* UsageText();
