#include "game/core/user_files.h"

#include "game/core/file.h"
#include "game/core/log.h"

namespace ferrovane {

bool mayReplacePlayersFile(bool wasRead, const std::string& name, const char* what, const char* lost)
{
    if (wasRead || !fileExists(name))
        return true;
    logMessage(LogKind::Message,
               "W/TKV %s '%s' cannot be opened; it stays, and this run's %s will not be saved", what,
               name.c_str(), lost);
    return false;
}

} // namespace ferrovane
