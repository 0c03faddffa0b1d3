// A fresh, empty folder for the running test, named after the tag, the
// process and the test (so tests running side by side never share one).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace quintar::testing_support {

inline std::filesystem::path ScratchFolder(const std::string &tag)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quintar-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

} // namespace quintar::testing_support
