// libFuzzer target of the settings reader. Any bytes are read without a
// memory fault; a refusal names a line of the input; and a file the reader
// accepts is written back to bytes that read and write again unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "core/settingsfile.h"

using namespace quintar;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

int LineCount(std::string_view bytes)
{
    int lines = 0;
    for (char c : bytes)
        lines += c == '\n';
    return lines + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
    if (size > kSettingsMaxBytes)
        return 0;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);

    auto header = std::make_unique<SettingsRecord>();
    SettingsError error;
    const SettingsParseResult first = ParseSettingsHeader(bytes, *header, error);
    Check(first == SettingsParseResult::Ok || (error.line >= 1 && error.line <= 3 && !error.reason.empty()));

    auto record = std::make_unique<SettingsRecord>();
    const SettingsParseResult result = ParseSettings(bytes, *record, error);
    if (first != SettingsParseResult::Ok) {
        Check(result == first);
        return 0;
    }
    if (result != SettingsParseResult::Ok) {
        Check(result == SettingsParseResult::Damaged);
        Check(error.line >= 2 && error.line <= LineCount(bytes) + 1 && !error.reason.empty());
        return 0;
    }
    Check(record->AutoSaveSetting == header->AutoSaveSetting && record->AutoLoadSetting == header->AutoLoadSetting);

    const std::string written = FormatSettings(*record);
    auto again = std::make_unique<SettingsRecord>();
    Check(ParseSettings(written, *again, error) == SettingsParseResult::Ok);
    Check(FormatSettings(*again) == written);
    return 0;
}
