#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ferrovane {

/// Every text that the player reads, by its id.
class UiStringTable {
public:
    /// Reads the table of the host's language. Without that file it stays as it is.
    void load();

    /// For an id that the table lacks, a text that says so.
    std::u16string lookupUiString(std::string_view id) const;

private:
    std::map<std::string, std::u16string, std::less<>> texts_;
};

} // namespace ferrovane
