/*
 * Stands in for POSIX calls with Win32 and C runtime ones, keeping the POSIX way of reporting: a
 * result on success, and on failure -1 or null with the reason in errno. The functions share no
 * state of their own. Calls without a Windows counterpart give a fixed answer.
 */
#include "platform/windows/PosixCalls.h"

#include <sys/resource.h>

#include <cstring>
#include <cstdio>
#include <direct.h>
#include <windows.h>

extern "C" {

ssize_t tartivo_pread(int fd, void* buffer, size_t size, int64_t offset) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE) {
        errno = EBADF;
        return -1;
    }
    // The offset travels as two 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(static_cast<uint64_t>(offset));
    at.OffsetHigh = static_cast<DWORD>(static_cast<uint64_t>(offset) >> 32);
    // ReadFile takes at most 4 GiB less one byte at a time; callers loop on short reads.
    const DWORD wanted = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<DWORD>(size);
    DWORD got = 0;
    if (!ReadFile(handle, buffer, wanted, &got, &at)) {
        // A read starting at the end of the file fails with this code, where pread returns 0.
        if (GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        errno = EIO;
        return -1;
    }
    return static_cast<ssize_t>(got);
}

ssize_t tartivo_readlink(const char* /*path*/, char* /*buffer*/, size_t /*size*/) {
    // EINVAL is what POSIX readlink reports for a path that is not a link.
    errno = EINVAL;
    return -1;
}

long tartivo_sysconf(int name) {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    if (name == _SC_PAGESIZE)
        return static_cast<long>(system.dwPageSize);
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx fails unless the structure's size is filled in first.
    memory.dwLength = sizeof memory;
    // Callers expect pages, not bytes: 16 GiB in pages of 4096 gives 4194304.
    if (name == _SC_PHYS_PAGES && GlobalMemoryStatusEx(&memory))
        return static_cast<long>(memory.ullTotalPhys / system.dwPageSize);
    if (name == _SC_AVPHYS_PAGES && GlobalMemoryStatusEx(&memory))
        return static_cast<long>(memory.ullAvailPhys / system.dwPageSize);
    errno = EINVAL;
    return -1;
}

int getrlimit(int resource, struct rlimit* limit) {
    if (resource != RLIMIT_NOFILE) {
        errno = EINVAL;
        return -1;
    }
    limit->rlim_cur = static_cast<rlim_t>(_getmaxstdio());
    limit->rlim_max = 8192; // the most _setmaxstdio allows
    return 0;
}

int tartivo_fchmod(int /*fd*/, int /*mode*/) {
    return 0;
}

int tartivo_fchown(int /*fd*/, int /*owner*/, int /*group*/) {
    return 0;
}

int tartivo_setenv(const char* name, const char* value, int overwrite) {
    // Without overwrite, an existing variable keeps its value and the call still succeeds.
    if (!overwrite && std::getenv(name) != nullptr)
        return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}

int tartivo_unsetenv(const char* name) {
    // An empty value removes the variable.
    return _putenv_s(name, "") == 0 ? 0 : -1;
}

mode_t tartivo_umask(mode_t mask) {
    return static_cast<mode_t>(_umask(mask));
}

// The folder name is written over the X's, so pattern must be writable; the result points to that
// same buffer.
char* tartivo_mkdtemp(char* pattern) {
    const std::size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    // Unique enough to rarely collide; _mkdir fails on an existing folder, so a collision
    // only costs another try.
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    uint64_t seed = GetTickCount64() * 6364136223846793005ULL ^ GetCurrentProcessId();
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // The lowest bits of such a generator repeat after few steps, so 16 are dropped; the 48
        // left are ample for six base-36 digits.
        uint64_t bits = seed >> 16;
        for (std::size_t i = length - 6; i < length; ++i) {
            pattern[i] = letters[bits % (sizeof letters - 1)];
            bits /= sizeof letters - 1;
        }
        if (_mkdir(pattern) == 0)
            return pattern;
        // Only a name already taken is worth another try; a missing parent folder, say, would fail
        // again.
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

} // extern "C"
