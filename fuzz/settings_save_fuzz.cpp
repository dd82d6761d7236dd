// Arbitrary bytes as the settings file, up to SmallFileBytes (see Expand),
// against the save's checks (settings_save_checks.h); settings_bound_fuzz takes
// the files near the size bound.
#include <cstdint>
#include <string_view>

#include "core/settings/credential.h"
#include "reference.h"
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
    sorinda::fuzz::CheckSave(
        file, sorinda::fuzz::Expand(std::string_view(reinterpret_cast<const char*>(data), size),
                                    sorinda::fuzz::SmallFileBytes));
    return 0;
}
