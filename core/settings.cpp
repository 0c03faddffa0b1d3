#include "core/settings.h"

#include <filesystem>
#include <fstream>

#include "app/velmar.h"
#include "core/forms.h"
#include "core/numtext.h"
#include "toolkit/msgbox.h"

namespace quintar {

uint8_t AutoSaveSetting = 0;
uint8_t AutoLoadSetting = 0;
std::string StartDir;
std::string FilePath;
std::string CfgPath;
std::string ProductName;

namespace {

// A number as the file writes it: the sign place, the digits, one blank.
std::string NumberField(long long n) { return Str(n) + " "; }

std::string ReadLine(std::ifstream &in)
{
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

void SaveSettings(const std::string &path)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "Model=" << "Quintar" << "\r\n";
    out << "AutoSavesetting=" << NumberField(AutoSaveSetting) << "\r\n";
    out << "AutoLoadsetting=" << NumberField(AutoLoadSetting) << "\r\n";
    out << "\r\n";
    // The remaining blocks follow in their fixed order.
}

void LoadSettings(const std::string &path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    std::ifstream in(path, std::ios::binary);
    const std::string model = ReadLine(in);
    if (model.size() < 6 || model.substr(6) != "Quintar") {
        tk::MsgBox("Model or Version not match!!", tk::vbOKOnly);
        return;
    }
    const std::string autoSave = ReadLine(in);
    AutoSaveSetting = static_cast<uint8_t>(Val(autoSave.size() > 16 ? autoSave.substr(16) : ""));
    if (AutoSaveSetting == 1)
        DefaultForm<Velmar>().mnuAutoSaveSetting->setChecked(true);
    const std::string autoLoad = ReadLine(in);
    AutoLoadSetting = static_cast<uint8_t>(Val(autoLoad.size() > 16 ? autoLoad.substr(16) : ""));
    if (path == "Quintar.ini" && AutoSaveSetting == 0)
        return;
    // The remaining blocks are read in their fixed order.
}

} // namespace quintar
