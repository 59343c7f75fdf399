// Numbered diagnostics and the end of the run.
#pragma once

// Reports message n of the message table with its format arguments.
// Number -1 stands for the internal error 158.  Warnings return; errors are
// counted; fatal messages and the error limit end the run through raus().
void error(int n, ...);

// Internal error 158 "internal error %d in line %d of file %s !!" (fatal).
// `module` is the reporting module's source name, e.g. "supp.c" or
// "machines/65816/machine.c".
[[noreturn]] void internal_error(int code, int line, const char *module);

// Maps a source path (__FILE__) to the module name shown by internal errors.
const char *module_of_path(const char *path);

#define ierror(code) internal_error((code), __LINE__, module_of_path(__FILE__))

// Ends the run: closes blocks, lets the target finish, flushes output, closes
// files and exits with the run's status.  Never returns.
[[noreturn]] void raus();
