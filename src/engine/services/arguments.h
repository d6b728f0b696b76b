#pragma once

#include "host/console.h"

#include <string>
#include <vector>

namespace ferrovane::engine {

/// The words of a console line. Blanks part them, double quotes hold one together, and a word that
/// begins with "#" or "//" starts a comment.
class Arguments final : public CommandArgs {
public:
    explicit Arguments(std::string_view line);

    int count() const { return static_cast<int>(words_.size()); }
    std::optional<std::string_view> text(int index) const override;
    std::optional<int> intArg(int index) const override;
    std::optional<float> floatArg(int index) const override;

private:
    std::vector<std::string> words_;
};

} // namespace ferrovane::engine
