/*
 * Walks train_subs.cfg line by line, remembers the section last opened, and fills that section's
 * entry with the wagon files that its @us line lists.
 */
#include "packer/layout/rolling_stock.h"

#include "base/text.h"
#include "packer/source_files.h"

namespace ferrovane::packer {

RollingStock readRollingStock(const std::filesystem::path& sources)
{
    RollingStock stock;
    std::string name;
    const std::string text = readText(sources / "train_subs.cfg");
    for (const std::string_view line : splitLines(text)) {
        if (line.starts_with('['))
            name = line.substr(1, line.find(']') - 1);
        const auto fields = splitTokens(";", line);
        if (fields.size() != 3 || fields[0] != "@us")
            continue;
        // The list starts afresh, so a later @us line in the same section replaces the earlier
        // one.
        stock[name].clear();
        for (const std::string_view wagon : splitTokens(" \t", fields[2]))
            stock[name].push_back(readWagonFile(sources / "wagons/us" / (std::string(wagon) + ".cfg")));
    }
    return stock;
}

} // namespace ferrovane::packer
