// The part of `drivetown check` that keeps the English table whole: every text the scenes,
// the templates and the game's own composed texts show must have an entry in each table
// other than Russian (content/text/<code>.json), so no screen shows a Russian text in
// English play. A text with no letters needs none.
#pragma once

#include <string>
#include <vector>

namespace app {

// "FILE: /json/pointer: the text "…" has no entry in TABLE" for each one missing, checking
// `files` (default: every scene and template of the content folder).
std::vector<std::string> checkTextCoverage(const std::vector<std::string>& files);

}  // namespace app
