#pragma once
// Command-line handling that needs no display: --help, --version, --export.

// True when the arguments ask for something the command line answers by itself.
bool IsCliInvocation(int argc, char** argv);
// Runs it; returns the process exit code (0 ok, 1 file unreadable, 2 usage error).
int RunCli(int argc, char** argv);
// The usage text, also printed when the viewer cannot start.
const char* UsageText();
