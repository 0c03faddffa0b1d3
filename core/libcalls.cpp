/*
 * Loads shared libraries on demand and finds their functions by name. A LateBound object calls
 * Resolve at its first use; Resolve relies on TryResolve, which gets the handle from OpenLibrary
 * and asks dlsym for the address. Handles are kept and not closed here, so the addresses LateBound
 * stores remain usable.
 */
#include "core/libcalls.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

#include "platform/msgbox.h"

namespace quintar::lib {

std::string ProgramFolder()
{
    char buf[4096];
    // readlink writes no terminating NUL, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return "./";
    std::string path(buf, static_cast<size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

namespace {

void *OpenLibrary(const char *library, std::string *why)
{
    static std::map<std::string, void *> opened;
    auto it = opened.find(library);
    if (it != opened.end())
        return it->second;
    // The program's own folder first, then the system search path.
    void *handle = nullptr;
    // A name containing a slash is already a path and must not be prefixed with the program's
    // folder.
    if (std::string(library).find('/') == std::string::npos)
        handle = dlopen((ProgramFolder() + library).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (why) {
            // dlerror describes the latest failure, here the second dlopen, not the attempt in the
            // program's folder.
            const char *err = dlerror();
            *why = std::string("File not found: ") + library + (err ? std::string(" (") + err + ")" : "");
        }
        return nullptr;
    }
    // Only successes are remembered, so a library that failed to open is tried again at the next
    // request.
    opened.emplace(library, handle);
    return handle;
}

} // namespace

void *TryResolve(const char *library, const char *function, std::string *why)
{
    void *handle = OpenLibrary(library, why);
    if (!handle)
        return nullptr;
    void *fn = dlsym(handle, function);
    if (!fn && why)
        *why = std::string("Can't find DLL entry point ") + function + " in " + library;
    return fn;
}

void *Resolve(const char *library, const char *function)
{
    std::string why;
    void *fn = TryResolve(library, function, &why);
    if (fn)
        return fn;
    std::fprintf(stderr, "quintar: %s\n", why.c_str());
    qsys::MessageBox(why.c_str(), "quintar", qsys::MB_OK | qsys::MB_ICONERROR);
    std::exit(3);
}

} // namespace quintar::lib
