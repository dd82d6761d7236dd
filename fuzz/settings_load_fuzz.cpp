// Arbitrary bytes as the settings file, up to SmallFileBytes (see Expand),
// against the load's checks (settings_load_checks.h); settings_bound_fuzz takes
// the files near the size bound.
#include <cstdint>
#include <string_view>

#include "reference.h"
#include "settings_load_checks.h"
#include "temp_file.h"

namespace {

const sorinda::fuzz::TempSettingsFile file;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    sorinda::fuzz::CheckLoad(
        file, sorinda::fuzz::Expand(std::string_view(reinterpret_cast<const char*>(data), size),
                                    sorinda::fuzz::SmallFileBytes));
    return 0;
}
