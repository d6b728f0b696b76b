/*
 * Fills a map from text id to wide text out of one file per language, and answers lookups from it.
 */
#include "game/core/ui_strings.h"

#include "base/format.h"
#include "base/text.h"
#include "game/core/key_value_file.h"
#include "game/core/module.h"

namespace ferrovane {

void UiStringTable::load()
{
    constexpr std::size_t kLongestLine = 4096;
    KeyValueFile file;
    file.read("ui_strings_" + std::string(host().languageCode()) + ".dat", kLongestLine);
    // An id read again takes the new text, while ids that this file lacks keep what they had.
    for (const auto& [id, text] : file.entries())
        texts_[narrowString(id)] = text;
}

std::u16string UiStringTable::lookupUiString(std::string_view id) const
{
    if (const auto entry = texts_.find(id); entry != texts_.end())
        return entry->second;
    return widenString(formatString("String \"%s\" not found!", std::string(id).c_str()));
}

} // namespace ferrovane
