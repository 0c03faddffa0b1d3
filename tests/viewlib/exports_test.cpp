// The program loads libquintargx.so by name and calls its exports through
// pointers typed after the header's declarations.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "viewlib/quintargx.h"

namespace {

TEST(GxExports, LoadedByNameFromTheProgramFolder) {
    // All targets are built into one folder, as the program finds its libraries.
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string lib = (folder / "libquintargx.so").string();
    void *handle = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();

    auto resolve = [&](const char *name) {
        void *p = dlsym(handle, name);
        EXPECT_NE(p, nullptr) << name;
        return p;
    };
    // The same functions the header declares (the test links the library too).
    EXPECT_EQ(reinterpret_cast<decltype(&DrawLa)>(resolve("DrawLa")), &DrawLa);
    EXPECT_EQ(reinterpret_cast<decltype(&statedraw)>(resolve("statedraw")), &statedraw);
    EXPECT_EQ(reinterpret_cast<decltype(&GetVbarData)>(resolve("GetVbarData")), &GetVbarData);
    EXPECT_EQ(reinterpret_cast<decltype(&SearchVdata)>(resolve("SearchVdata")), &SearchVdata);
    EXPECT_EQ(reinterpret_cast<decltype(&vc_savedata)>(resolve("vc_savedata")), &vc_savedata);
    EXPECT_EQ(reinterpret_cast<decltype(&vc_loaddata)>(resolve("vc_loaddata")), &vc_loaddata);
    // Internals stay hidden.
    EXPECT_EQ(dlsym(handle, "_ZN3qgx13MatchMnemonicEPKhiij"), nullptr);
    dlclose(handle);
}

}  // namespace
