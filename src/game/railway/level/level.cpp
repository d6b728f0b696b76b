/*
 * Turns a loaded scene into a playable level, updates it and lets it go. loadLevel first
 * rearranges the scene's nodes under special roots, then builds the rail network, reads the track
 * definition into the rules and sets an icon over each exit. The network, rules and icons are
 * single instances shared by all three functions, so unloadLevel has to reset them before another
 * level is loaded.
 */
#include "game/railway/level/level.h"

#include "base/path.h"
#include "game/core/file.h"
#include "game/core/level_roots.h"
#include "game/core/log.h"
#include "game/core/nodes.h"
#include "game/railway/icon_manager.h"
#include "game/railway/level/level_rules.h"
#include "game/railway/level/track_definition.h"
#include "game/railway/scene_parts.h"
#include "game/railway/track/junction.h"
#include "game/railway/track/rail_network.h"
#include "game/railway/track/rail_segment.h"
#include "game/railway/tutorial_events.h"

namespace ferrovane {
namespace {

constexpr std::string_view kIntroPackage = "intro.pkg";
constexpr float kExitIconHeight = 1500;
constexpr std::size_t kSkyDigits = 2;

/// Levels 1 to 99 have skies of their own. The intro borrows the second, and all else the first.
std::string_view skyNumberOf(std::string_view packageName)
{
    // The prefix holds the first of three digits: "level012.pkg" gives "12".
    constexpr std::string_view kNumbered = "level0";
    if (packageName.starts_with(kNumbered) && packageName.size() >= kNumbered.size() + kSkyDigits)
        return packageName.substr(kNumbered.size(), kSkyDigits);
    return packageName == kIntroPackage ? "02" : "01";
}

/// Turns every "skybox01_cubic" into the level's own.
void applyLevelSkybox(std::string_view packageName)
{
    constexpr std::string_view kBefore = "skybox";
    ResourceNames& names = hostEngine().resourceNames();
    for (Material* material : allObjects<Material>()) {
        TextureRecord texture = material->constParam(MaterialSlot::SkyTexture).textureRecord();
        if (!texture.isSky)
            continue;
        std::string name = names.nameOf(texture.id);
        const std::size_t start = name.find(kBefore);
        // Exactly two characters must stand between "skybox" and "_cubic": in "skybox01_cubic"
        // they start at 0 and 8. In level 12 the name becomes "skybox12_cubic"; other names are
        // left alone.
        if (start == std::string::npos || name.find("_cubic") != start + kBefore.size() + kSkyDigits)
            continue;
        texture.id = names.idOf(name.replace(start + kBefore.size(), kSkyDigits, skyNumberOf(packageName)));
        material->param(MaterialSlot::SkyTexture).setTextureRecord(texture);
    }
}

/// The models of wagons and icons are patterns, and no part of the world.
void prepareLokoRoot()
{
    SceneNode* node = findNode("tr:loko_root");
    // Stored even when the node is missing, so that no handle from the level before stays behind.
    LevelRoots::instance().lokoRoot = handleOf(node);
    if (node)
        node->setParent(nullptr);
}

/// The camera collides with what the level came with, and not with what is added in play.
SceneNode& prepareCollisionRoot()
{
    auto& root = createObject<SceneNode>(ObjectLayer::Level);
    LevelRoots::instance().collisionRoot = handleOf(&root);
    root.setName("COLLISION ROOT");
    for (SceneNode* child : childrenOf(worldRoot()))
        child->setParent(&root);
    // The root joins the world only after the loop, so that it is not among the children it takes
    // in.
    root.setParent(&worldRoot());
    return root;
}

void prepareNoClickRoot(SceneNode& collisionRoot, std::string_view packageName)
{
    const auto [root, mask] = createMaskNode(&collisionRoot, ObjectLayer::Level);
    root.setName("NO CLICK ROOT");
    LevelRoots::instance().noClickMask = &mask;
    // The mask's root is made with or without a limit mesh. A missing one is logged, except in the
    // intro, and loading goes on.
    if (SceneNode* limit = findNode("tr:camera_limit"))
        limit->setParent(&root);
    else if (packageName != kIntroPackage)
        logMessage(LogKind::DataError, "Please, use 'camera_limit' name for the limit mesh!");
}

void createExitIcons(const IoDefinitions& portals)
{
    for (const IoRecord& exit : portals.exits()) {
        const Vec3 mouth = exit.segment->firstForeignJunction()->point().xyz();
        // The key is the record's own address, so the records must stay where they are for as long
        // as their icons are to be found.
        IconManager::instance().createIcon(IconType::Exit, iconKeyOf(&exit), exit.colour, worldRoot(),
                                           makeTranslation(mouth + kUp * kExitIconHeight), kLevelIconStyle);
    }
}

} // namespace

bool loadLevel(std::string_view wagonset, std::string_view packageName, SpawnMode mode, LevelHud* hud)
{
    LevelRules& rules = LevelRules::instance();
    rules.wagonset = wagonset;
    applyLevelSkybox(packageName);
    // The loko root has to leave the world first: prepareCollisionRoot takes in all that is still
    // directly under the world's root.
    prepareLokoRoot();
    prepareNoClickRoot(prepareCollisionRoot(), packageName);

    const std::string fileName = std::string(beforeFirstDot(packageName)) + ".dat";
    // A missing file ends the load with the scene already rearranged, but before the network is
    // built or the rules are set running.
    if (!File(fileName)) {
        logMessage(LogKind::FileError, "Couldn't read the track definition file '%s'!", fileName.c_str());
        return false;
    }

    // Set before any icon is made, as createIcon gives each new mesh the current visibility.
    // Without a HUD, or in a new free run, the icons are hidden.
    IconManager::instance().setVisible(hud && mode != SpawnMode::NewFreeRun);
    RailNetwork& network = RailNetwork::instance();
    network.setTrackAlpha(hud ? 1 : 0);
    network.setHud(hud);
    network.build();

    rules.hud = hud;
    readTrackDefinition(fileName, rules);
    // Needs the exits that the track definition has just put into the rules.
    createExitIcons(rules.ioDefinitions);
    rules.startTime = rules.totalTime();
    rules.running = true;
    rules.spawnMode = mode;
    if (hud)
        notifyTutorial({.event = TutorialEvent::GameMode, .value = static_cast<int>(mode)});
    return true;
}

void updateLevel()
{
    // Icons come last, so that they are placed by what the network and the rules have done in this
    // update.
    RailNetwork::instance().update();
    LevelRules::instance().update();
    IconManager::instance().updateIcons();
}

void unloadLevel()
{
    RailNetwork::instance().reset();
    LevelRules::instance().reset();
    // This also drops the remembered models, so the next level looks up its own.
    IconManager::instance().reset();
}

} // namespace ferrovane
