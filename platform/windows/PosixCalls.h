#pragma once

// The few POSIX calls the core and the command line use that the Windows C runtime lacks or
// spells differently, given in terms of the runtime and Win32. The Windows build includes this
// header in every source file, so the shared code needs no branches of its own.

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// Handles are not inherited by child processes unless asked for. Every open of the shared
// code asks for this, so it is also where files are opened as bytes: the runtime's default
// is text mode, which turns CR LF into LF and stops at a Ctrl+Z.
#ifndef O_CLOEXEC
#define O_CLOEXEC (_O_NOINHERIT | _O_BINARY)
#endif

// Files are never a process's controlling terminal.
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif

// Windows has no symbolic links that stat tells apart: lstat is stat, and readlink finds no
// link.
#ifndef S_ISLNK
#define S_ISLNK(mode) 0
#endif
#define lstat stat
ssize_t tartivo_readlink(const char* path, char* buffer, size_t size);
#define readlink tartivo_readlink

// The memory figures that sysconf gives: the size of a page, the number of physical pages
// and of those available.
#define _SC_PAGESIZE 30
#define _SC_PHYS_PAGES 85
#define _SC_AVPHYS_PAGES 86
long tartivo_sysconf(int name);
#define sysconf tartivo_sysconf

// Positioned reads that leave the file position alone, with 64-bit offsets.
ssize_t tartivo_pread(int fd, void* buffer, size_t size, int64_t offset);
#define pread tartivo_pread

// Data reaches the disk before the replacing rename.
#define fsync _commit

// A file's access is its ACL, inherited from the folder, not mode bits: the only bit Windows
// keeps is read-only, and a fresh temporary file is writable, so these have nothing to do.
int tartivo_fchmod(int fd, int mode);
int tartivo_fchown(int fd, int owner, int group);
#define fchmod tartivo_fchmod
#define fchown tartivo_fchown

// An absolute path with "." and ".." taken out, into `resolved` of PATH_MAX bytes.
#define realpath(path, resolved) _fullpath((resolved), (path), PATH_MAX)

char* tartivo_mkdtemp(char* pattern);
#define mkdtemp tartivo_mkdtemp

// Environment changes through the runtime, whose getenv sees them.
int tartivo_setenv(const char* name, const char* value, int overwrite);
int tartivo_unsetenv(const char* name);
#define setenv tartivo_setenv
#define unsetenv tartivo_unsetenv

// The runtime's umask takes and gives an int.
mode_t tartivo_umask(mode_t mask);
#define umask tartivo_umask

#ifdef __cplusplus
}

// The runtime's read and write count in unsigned int: sizes are clamped, and the callers'
// loops take the rest on the next call.
inline ssize_t read(int fd, void* buffer, size_t size) {
    return _read(fd, buffer, size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned int>(size));
}
inline ssize_t write(int fd, const void* buffer, size_t size) {
    return _write(fd, buffer, size > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned int>(size));
}
#endif
