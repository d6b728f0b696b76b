#pragma once

#include "host/console.h"
#include "host/events.h"
#include "host/queries.h"

#include <string_view>

namespace ferrovane {

class FileSystem;
class PointerControl;
class ResourceNames;
class TextRenderer;

/// Where things are drawn, from back to front.
enum class DisplayLayer : int { World = 1, Ui = 2, Overlay = 3 };

struct LayerOptions {
    bool clearsColour = false;
    bool isLit = false;
    bool clearsDepth = false;
};

/// Two calls whose values are the host's business.
class RenderControl {
public:
    virtual void setState(int state) = 0;
    virtual void setFrameParams(const Matrix4& matrix, float range, int first, int second) = 0;

protected:
    ~RenderControl() = default;
};

class HostEngine {
public:
    static constexpr int kLoadFinished = -1;
    static constexpr int kFullLoadProgress = 110;

    virtual ObjectRegistry& objects() = 0;
    virtual RenderControl& renderControl() = 0;
    virtual PointerControl& pointer() = 0;
    virtual TextRenderer& text() = 0;
    virtual ResourceNames& resourceNames() = 0;

    /// Called before the module builds a level from the loaded scene.
    virtual void prepareLevel() = 0;
    /// Adds a package to the world. False, with a log line, when it is missing or broken.
    virtual bool loadPackage(std::string_view name, int mode = 1) = 0;
    /// Grows towards kFullLoadProgress, then kLoadFinished. Ask once a frame.
    virtual int loadProgress() = 0;
    /// Destroys the world: every object outside ObjectLayer::Ui.
    virtual void beginLoading() = 0;
    /// Destroys every object of ObjectLayer::Ui.
    virtual void releaseUi() = 0;
    virtual FileSystem& fileSystem(int index = 1) = 0;

    /// The first node of that full name at or below the root, or in the whole scene for a null root.
    /// The null handle when there is none, or when the root is gone.
    virtual ObjectHandle findNode(std::string_view name, ObjectHandle root) = 0;
    /// Every unmasked mesh below the root that the ray meets, drawn or not, whatever its state.
    virtual PickResult pickRay(const PickRay& ray, ObjectHandle root) = 0;
    /// The triangles below the root that the visitor accepts. The caller releases the result.
    virtual SceneQueryResult* queryScene(SceneQueryVisitor& visitor, ObjectHandle root) = 0;
    /// Destroys the subtree with the objects that it alone carried; materials and geometry buffers last
    /// until the frame ends. A stale handle is harmless. Never throws, so that a destructor may call it.
    virtual void deleteNode(ObjectHandle node, ObjectHandle unused = {0, 0}) = 0;

    virtual void setupLayer(DisplayLayer layer, ObjectHandle root, ObjectHandle camera,
                            LayerOptions options) = 0;
    virtual void showLayer(DisplayLayer layer, bool on) = 0;
    /// Nothing is drawn before this call; the values are the host's business.
    virtual void activateLayers(int first, int second) = 0;
    /// The null handle leaves the layer without a camera.
    virtual void setLayerCamera(DisplayLayer layer, ObjectHandle cameraNode) = 0;
    /// The nearest mesh at a point of the picture; x and y run from 0 to 1, from the top left. When that one
    /// is not drawn, the meshes that may be picked behind it follow, nearest first.
    virtual PickResult pick(DisplayLayer layer, Vec3 point) = 0;

    // Listeners and handlers may come and go while one of them runs.
    virtual void addListener(EventListener& listener, EventFilter filter) = 0;
    /// Answers the id for bindCommand.
    virtual int addCommandHandler(CommandHandler& handler) = 0;
    virtual void removeListener(EventListener& listener) = 0;
    /// Also unbinds its commands.
    virtual void removeCommandHandler(CommandHandler& handler) = 0;
    virtual void bindCommand(std::string_view name, int handlerId) = 0;
    /// Runs one console line at once. A command without a handler does nothing.
    virtual void execute(std::string_view line) = 0;
    virtual void runScript(std::string_view fileName) = 0;
    /// A variable that exists already keeps its value.
    virtual CvarRecord& registerCvar(std::string_view name, const CvarRecord& initial) = 0;
    virtual CvarRecord* findCvar(std::string_view name) = 0;
    /// Queues a copy. What is posted during a delivery is delivered in the same frame, in order.
    virtual void postEvent(const HostEvent& event) = 0;

protected:
    ~HostEngine() = default;
};

} // namespace ferrovane
