/*
 * Settles under which name a player's file goes and whether a run may overwrite it. A loader asks
 * mayReplacePlayersFile about a file that did not open, and setAsideDamagedFile about one that
 * opened but was damaged. Where either answers false the old file has to stay, and the log has
 * said so.
 */
#include "game/core/user_files.h"

#include "game/core/file.h"
#include "game/core/log.h"
#include "host/module.h"

namespace ferrovane {

namespace {

/// A player's file that is there and will not be replaced.
void sayKept(const std::string& name, const char* what, const char* fault, const char* lost)
{
    logMessage(LogKind::Message, "W/TKV %s '%s' %s; it stays, and this run's %s will not be saved", what,
               name.c_str(), fault, lost);
}

} // namespace

const Account& playersAccount()
{
    // Looked up on first use and kept for the run, a fault included.
    static const Account account = lookUpAccount();
    return account;
}

std::string accountFileName(std::string_view suffix)
{
    const Account& account = playersAccount();
    return account.fault.empty() ? userFileName(suffix, account.name) : "";
}

bool mayReplacePlayersFile(bool wasRead, const std::string& name, const char* what, const char* lost)
{
    // A missing file may be written, as there is nothing to lose.
    if (wasRead || !fileExists(name))
        return true;
    sayKept(name, what, "cannot be opened", lost);
    return false;
}

bool setAsideDamagedFile(const std::string& name, const char* what, const char* fault, const char* lost)
{
    const std::optional<std::string> copy = setAsidePlayersFile(name);
    if (!copy) {
        // What this run changes is thrown away, and so the run fails.
        logMessage(LogKind::Message,
                   "%s '%s': the %s %s, and no copy of it could be made; it stays, and this run's %s will "
                   "not be saved",
                   kModuleLostAFile, name.c_str(), what, fault, lost);
        return false;
    }
    logMessage(LogKind::Message, "W/TKV %s '%s' %s; it was copied to '%s'", what, name.c_str(), fault,
               copy->c_str());
    return true;
}

} // namespace ferrovane
