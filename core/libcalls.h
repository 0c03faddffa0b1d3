// Late binding of the two board and view libraries.
//
// The program does not link libquintarhw.so or libquintargx.so: the first
// call of one of their functions loads the library by name (from the
// program's own folder, then the system search path) and looks the function
// up. A missing library or function ends the program with a message that
// names it.
#pragma once

#include <string>

namespace quintar::lib {

// The library file names the program loads.
inline constexpr const char *kHwLibrary = "libquintarhw.so";
inline constexpr const char *kGxLibrary = "libquintargx.so";

// Address of `function` in `library`; ends the process (exit code 3) with a
// message naming what is missing when either cannot be found.
void *Resolve(const char *library, const char *function);

// The same, but answers nullptr and an explanation instead of ending.
void *TryResolve(const char *library, const char *function, std::string *why);

// Folder of the running program (with a trailing '/').
std::string ProgramFolder();

template <class Sig> class LateBound;

// A function of a library, bound at its first call.
template <class R, class... A> class LateBound<R(A...)> {
public:
    constexpr LateBound(const char *library, const char *function)
        : library_(library), function_(function) {}

    R operator()(A... args)
    {
        if (!fn_)
            fn_ = reinterpret_cast<R (*)(A...)>(Resolve(library_, function_));
        return fn_(args...);
    }

private:
    const char *library_;
    const char *function_;
    R (*fn_)(A...) = nullptr;
};

} // namespace quintar::lib
