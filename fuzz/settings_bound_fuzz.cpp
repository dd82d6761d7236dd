// Arbitrary bytes as the settings file, up to a little above the size bound
// (see Expand), against the load's checks and then the save's: a million
// lines, files just under and just over the bound. Each such file takes
// seconds, so the settings targets that explore the rules stay below it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/settings/credential.h"
#include "reference.h"
#include "settings_load_checks.h"
#include "settings_save_checks.h"
#include "temp_file.h"

namespace {

const sorinda::fuzz::TempSettingsFile file;

}  // namespace

// The checks hold at any cost of the hash; at the program's, a tenth of a
// second and more each, sealing new plain credentials would take most of the run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    sorinda::SetHashCost({1, 8192});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes =
        sorinda::fuzz::Expand(std::string_view(reinterpret_cast<const char*>(data), size),
                              sorinda::fuzz::MaxExpandedBytes);
    sorinda::fuzz::CheckLoad(file, bytes);
    sorinda::fuzz::CheckSave(file, bytes);
    return 0;
}
