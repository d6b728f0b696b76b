#include "game/app/game_app.h"
#include "game/core/log.h"
#include "game/core/module.h"
#include "game/environment/particles/node_factory.h"
#include "game/environment/particles/particle_emitter.h"
#include "game/railway/game_objects.h"
#include "game/railway/module_commands.h"
#include "game/screens/screen_flow.h"
#include "game/ui/factory.h"
#include "host/module.h"

#include <exception>
#include <utility>

namespace ferrovane {
namespace {

/// No exception may reach the host. One that gets this far ends the module, and the call answers zero.
template <typename Call>
auto guarded(Call call) noexcept -> decltype(call())
{
    try {
        return call();
    } catch (const std::exception& error) {
        logMessage(LogKind::Message, "%s: %s", kModuleGaveUp, error.what());
        moduleRunning = false;
        return decltype(call())();
    }
}

class Module final : public GameInterface {
public:
    bool init() override
    {
        guarded([this] {
            moduleRunning = true; // first, so that a corrupt file met on the way still ends the module
            logMessage(LogKind::Init, "init");
            registerModuleCommands(commands_);
            registerParticleCvars();
            app_ = new GameApp(makeFirstScreen);
            app_->init();
        });
        return true;
    }

    bool start() override
    {
        guarded([this] {
            if (app_)
                app_->applyGraphicsSettings();
        });
        return true;
    }

    void deinit() override
    {
        logMessage(LogKind::Deinit, "deinit");
        hostEngine().removeCommandHandler(commands_);
        guarded([this] {
            if (app_)
                app_->deinit();
            delete std::exchange(app_, nullptr);
        });
        moduleRunning = false;
    }

    int tick() override
    {
        return guarded([this] { return app_ && app_->frame() && moduleRunning ? 1 : 0; });
    }

    // The railway

    ModuleObject* createGameObject(int classNumber) override
    {
        return guarded([=] { return ferrovane::createGameObject(classNumber); });
    }

    void destroyGameObject(int classNumber, ModuleObject* object) override
    {
        ferrovane::destroyGameObject(classNumber, object);
    }

    NodeDescriptor* createGameDescriptor(int classNumber, int kind) override
    {
        return kind == 0 ? createSegmentDescriptor(classNumber) : nullptr;
    }

    void destroyGameDescriptor(NodeDescriptor* descriptor) override { destroyDescriptor(descriptor); }

    // The UI, whose elements are never kept in packages

    ModuleObject* createUiObject(int classNumber) override
    {
        return guarded([=] { return ferrovane::createUiObject(classNumber); });
    }

    void destroyUiObject(int classNumber, ModuleObject* object) override
    {
        ferrovane::destroyUiObject(classNumber, object);
    }

    NodeDescriptor* createUiDescriptor(int /*classNumber*/, int /*kind*/) override { return nullptr; }
    void destroyUiDescriptor(NodeDescriptor* /*descriptor*/) override {}

    // Emitters and affectors

    ModuleObject* createNodeInstance(int classNumber) override
    {
        return guarded([=] { return ferrovane::createNodeInstance(toClassId(classNumber)); });
    }

    void destroyNodeInstance(int classNumber, ModuleObject* object) override
    {
        ferrovane::destroyNodeInstance(toClassId(classNumber), object);
    }

    NodeDescriptor* createNodeDescriptor(int classNumber, int kind) override
    {
        return guarded(
            [=] { return kind == 0 ? ferrovane::createNodeDescriptor(toClassId(classNumber)) : nullptr; });
    }

    void destroyNodeDescriptor(NodeDescriptor* descriptor) override { destroyDescriptor(descriptor); }

private:
    static void destroyDescriptor(NodeDescriptor* descriptor)
    {
        if (descriptor)
            descriptor->destroy();
    }

    ModuleCommandHandler commands_;
    /// Owned, from init to deinit. No smart pointer: unloaded without deinit, it must not call a host that is
    /// gone.
    GameApp* app_ = nullptr;
};

Module gameInterface;

} // namespace

GameInterface* interconnect(Host* host)
{
    connectHost(*host);
    return &gameInterface;
}

} // namespace ferrovane
