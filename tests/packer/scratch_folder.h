#pragma once

#include "packer/data_root.h"
#include "packer/source_files.h"
#include "support/folder.h"

namespace ferrovane::packer {

/// A temporary folder with room for sources and for a data root.
class ScratchFolder {
public:
    std::filesystem::path sources() const { return folder_ / "sources"; }
    std::filesystem::path output() const { return folder_ / "root"; }
    DataRoot root() const { return DataRoot(output()); }

    void addSource(std::string_view name, std::string_view text) const
    {
        DataRoot(sources()).write(name, text);
    }
    std::string packed(std::string_view name) const { return readFile(output() / name); }

private:
    test::TempFolder folder_;
};

/// The message with which the action is refused; empty when it is not.
template <class Action>
std::string refusalOf(Action action)
{
    try {
        action();
    } catch (const PackError& error) {
        return error.what();
    }
    return {};
}

} // namespace ferrovane::packer
