/*
 * Joins the host to the game: interconnect connects the host and returns the one module object,
 * through which the host then runs the game and asks for objects and descriptors by class number.
 * Init builds the application, tick runs its frames and deinit destroys it. Work on the
 * application and its objects runs inside guarded, and console commands pass through
 * guardedCommands_. The flag moduleRunning, raised in init and lowered in deinit, also decides
 * whether tick asks for another frame.
 */
#include "game/app/game_app.h"
#include "game/core/guard.h"
#include "game/core/log.h"
#include "game/core/module.h"
#include "game/environment/particles/node_factory.h"
#include "game/environment/particles/particle_emitter.h"
#include "game/railway/game_objects.h"
#include "game/railway/module_commands.h"
#include "game/screens/screen_flow.h"
#include "game/ui/factory.h"
#include "host/module.h"

#include <utility>

namespace ferrovane {
namespace {

class Module final : public GameInterface {
public:
    bool init() override
    {
        guarded([this] {
            moduleRunning = true; // first, so that a corrupt file met on the way still ends the module
            hasGivenUp = false;
            logMessage(LogKind::Init, "init");
            // Registered before the application is built, and removed again in deinit before it is
            // destroyed.
            registerModuleCommands(guardedCommands_);
            registerParticleCvars();
            app_ = new GameApp(makeFirstScreen);
            app_->init();
        });
        // True even when the guarded part ended early; app_ may then be null, which is why start,
        // tick and deinit test it.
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
        // A guarded call of its own, so that trouble in removing the commands does not keep the
        // application from being shut down.
        guarded([this] { hostEngine().removeCommandHandler(guardedCommands_); });
        guarded([this] {
            if (app_)
                app_->deinit();
            // The exchange clears app_ before the destructor runs, so nothing reached from there
            // finds a half-destroyed application through it.
            delete std::exchange(app_, nullptr);
        });
        moduleRunning = false;
    }

    int tick() override
    {
        // The flag is read after the frame, so a frame that clears it already returns 0.
        return guarded([this] { return app_ && app_->frame() && moduleRunning ? 1 : 0; });
    }

    // The railway

    ModuleObject* createGameObject(int classNumber) override
    {
        // The namespace is needed: the bare name would find this method and call it without end.
        // The same holds for the other calls qualified this way.
        return guarded([=] { return ferrovane::createGameObject(classNumber); });
    }

    void destroyGameObject(int classNumber, ModuleObject* object) override
    {
        guarded([=] { ferrovane::destroyGameObject(classNumber, object); });
    }

    NodeDescriptor* createGameDescriptor(int classNumber, int kind) override
    {
        return guarded([=] {
            // Kind 0 is the one kind with a descriptor here; for others a null goes into wrap.
            return GuardedDescriptor::wrap(kind == 0 ? createSegmentDescriptor(classNumber) : nullptr);
        });
    }

    void destroyGameDescriptor(NodeDescriptor* descriptor) override { destroyDescriptor(descriptor); }

    // The UI, whose elements are never kept in packages

    ModuleObject* createUiObject(int classNumber) override
    {
        return guarded([=] { return ferrovane::createUiObject(classNumber); });
    }

    void destroyUiObject(int classNumber, ModuleObject* object) override
    {
        guarded([=] { ferrovane::destroyUiObject(classNumber, object); });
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
        guarded([=] { ferrovane::destroyNodeInstance(toClassId(classNumber), object); });
    }

    NodeDescriptor* createNodeDescriptor(int classNumber, int kind) override
    {
        return guarded([=] {
            return GuardedDescriptor::wrap(kind == 0 ? ferrovane::createNodeDescriptor(toClassId(classNumber))
                                                     : nullptr);
        });
    }

    void destroyNodeDescriptor(NodeDescriptor* descriptor) override { destroyDescriptor(descriptor); }

private:
    // Shared by the railway and node descriptors. Null is accepted, and the descriptor disposes of
    // itself through destroy.
    static void destroyDescriptor(NodeDescriptor* descriptor)
    {
        guarded([=] {
            if (descriptor)
                descriptor->destroy();
        });
    }

    // Must stay above guardedCommands_, which is built from it: members are initialised in the
    // order of declaration.
    ModuleCommandHandler commands_;
    GuardedHandler guardedCommands_{commands_};
    /// Owned, from init to deinit. No smart pointer: unloaded without deinit, it must not call a host that is
    /// gone.
    GameApp* app_ = nullptr;
};

// A static object, so the pointer that interconnect returns stays good for as long as the module
// is loaded.
Module gameInterface;

} // namespace

GameInterface* interconnect(Host* host)
{
    // Comes before the return because init already calls the host.
    connectHost(*host);
    return &gameInterface;
}

} // namespace ferrovane
