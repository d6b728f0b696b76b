/*
 * Reads a table of wagon lists from a text file once, then answers lookups from memory. The
 * constructor runs load(), which remembers the latest bracketed name and hands each '@' line to
 * define(), so a name has to stand above its definitions. Bad lines are logged and skipped, and
 * the rest of the file still counts. If the file cannot be used the table stays empty, and
 * resolve() logs every name it is asked for.
 */
#include "game/railway/trains/wagon_substitutions.h"

#include "base/text.h"
#include "game/core/log.h"
#include "game/railway/definition_file.h"

namespace ferrovane {
namespace {

constexpr const char* kFileName = "train_subs.cfg";
constexpr std::size_t kLineBufferSize = 256;
/// The wagonset, a token that nothing reads, and the wagons.
constexpr std::size_t kFieldCount = 3;

} // namespace

const WagonSubstitutions& WagonSubstitutions::instance()
{
    // A local static is built on the first call, and the language makes that happen once even when
    // threads race.
    static const WagonSubstitutions substitutions;
    return substitutions;
}

// [freight]
// @us;any;diesel boxcar boxcar
void WagonSubstitutions::load()
{
    if (!verifyDefinitionFile(kFileName))
        return;
    DefinitionFile file(kFileName, kLineBufferSize);
    if (!file)
        return;

    std::string name;
    while (const auto line = file.nextLine()) {
        if (line->starts_with('@')) {
            define(name, *line, file);
        } else if (!line->starts_with('[')) {
            // Lines that open with neither '@' nor '[' are passed over without a message.
            continue;
        } else if (const std::size_t end = line->find(']'); end != std::string::npos) {
            // For "[freight]" the bracket is found at 8, so 7 characters are taken from position
            // 1.
            name = line->substr(1, end - 1);
        } else {
            logMessage(LogKind::DataError, "Missing ']' in the wagon substitution name '%s' !", name.c_str());
            file.reportSkipped("it has no ']'");
        }
    }
}

void WagonSubstitutions::define(const std::string& name, std::string_view line, const DefinitionFile& file)
{
    const auto fields = splitTokens(";", line);
    if (name.empty()) {
        logMessage(LogKind::DataError, "Missing a substitution name [...] before the definition !");
        file.reportSkipped("it belongs to no name");
    } else if (fields.size() != kFieldCount) {
        logMessage(LogKind::DataError, "Missing a token in the definition '%s' !", name.c_str());
        file.reportSkipped("it needs three fields");
    } else {
        // The '@' is cut off, so "@us" under [freight] is stored as {"us", "freight"}. A later
        // line with the same pair replaces the earlier one.
        definitions_[{std::string(fields.front().substr(1)), name}] = fields.back();
    }
}

std::string WagonSubstitutions::resolve(std::string_view names, std::string_view wagonset) const
{
    std::string composition;
    for (const std::string_view name : splitTokens(" ", names)) {
        const std::pair<std::string, std::string> key(wagonset, name);
        if (const auto found = definitions_.find(key); found != definitions_.end())
            composition += found->second + " ";
        else
            logMessage(LogKind::DataError, "Missing wagon definition: '%s'\n\tWagonset: '%s'",
                       key.second.c_str(), key.first.c_str());
    }
    return composition;
}

} // namespace ferrovane
