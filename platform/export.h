// Symbol export of libquintarsys.so. The two device libraries are built with
// hidden visibility; everything they take from the platform carries QSYS_API
// so that it stays visible whatever the including target's defaults are.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define QSYS_API __attribute__((visibility("default")))
#else
#define QSYS_API
#endif
