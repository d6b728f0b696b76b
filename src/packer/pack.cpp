#include "packer/pack.h"

#include "packer/layout/levels.h"
#include "packer/sounds/sound_files.h"
#include "packer/textures.h"
#include "packer/ui_texts.h"
#include "packer/vehicles/train_sets.h"

namespace ferrovane::packer {

void pack(const std::filesystem::path& sources, const DataRoot& root)
{
    packStrings(sources, root);
    packTrainSets(sources, root);
    packSounds(sources, root);
    packPresets(sources, root);
    packKeyScript(sources, root);
    packTextures(sources, root);
    packLevels(sources, root);
}

} // namespace ferrovane::packer
