#pragma once

#include <map>
#include <string>
#include <string_view>

namespace ferrovane {

class DefinitionFile;

/// Levels name kinds of train, and "train_subs.cfg" says which wagons make each kind in each train set.
/// So one level runs with any set.
class WagonSubstitutions {
public:
    /// The first call reads the file, and none reads it again.
    static const WagonSubstitutions& instance();

    /// The wagons for each of the blank-separated names, with a blank after each name's.
    /// A name that the set lacks is logged and left out.
    std::string resolve(std::string_view names, std::string_view wagonset) const;

private:
    WagonSubstitutions() { load(); }

    void load();
    void define(const std::string& name, std::string_view line, const DefinitionFile& file);

    /// By wagonset and name.
    std::map<std::pair<std::string, std::string>, std::string> definitions_;
};

} // namespace ferrovane
