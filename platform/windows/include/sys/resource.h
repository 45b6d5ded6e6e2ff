#pragma once

// The one resource limit the command line reads: how many files the C runtime may hold open.

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned long long rlim_t;
struct rlimit {
    rlim_t rlim_cur;
    rlim_t rlim_max;
};
#define RLIMIT_NOFILE 7

int getrlimit(int resource, struct rlimit* limit);

#ifdef __cplusplus
}
#endif
