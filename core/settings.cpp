/*
 * Defines the shared settings flags and paths, and builds the default settings path from two of
 * them on each call.
 */
#include "core/settings.h"

#include <filesystem>

namespace quintar {

uint8_t AutoSaveSetting = 0;
uint8_t AutoLoadSetting = 0;
std::string StartDir;
std::string FilePath;
std::string CfgPath;
std::string ProductName;

std::string DefaultSettingsPath()
{
    return (std::filesystem::path(StartDir) / (ProductName + ".ini")).string();
}

} // namespace quintar
