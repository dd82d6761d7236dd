#pragma once

#include <string>

#include "core/settings/settings.h"

namespace sorinda::test {

// Every setting as "[Section] Key=text" lines in the table's order, the text as
// a save writes it, bytes outside printable ASCII escaped and a long text cut
// after its first 40 bytes with its length given.
std::string Describe(const TSettings& settings);

// A record whose every field differs from `from`'s, read off the settings
// table so that a new setting is covered: colours no two fields share, widths
// within the dialog's 1..5, flags turned over, a credential of other bytes.
TSettings EveryFieldDiffers(const TSettings& from);

}  // namespace sorinda::test
