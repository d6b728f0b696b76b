#include "game/app/demo_player.h"

#include "base/matrix.h"
#include "game/core/nodes.h"
#include "game/core/sound_listener.h"

namespace ferrovane {
namespace {

/// The transform that places a camera; null without a camera.
Transform* mountOf(const SceneNode* camera)
{
    return camera ? transformOfNode(camera->parent()) : nullptr;
}

} // namespace

void DemoPlayer::loadDemoScript()
{
    sequences_ = parseDemoScript("demo.dat");
    restart();
}

void DemoPlayer::play(std::size_t sequence)
{
    current_ = sequence;
    next_ = 0;
    sequenceStart_ = host().timer().now();
}

void DemoPlayer::demoStep(int elapsedMs)
{
    if (sequences_.empty())
        return;
    // Of several sequences, this all but never draws the last.
    if (!current_)
        return play(random15::rand() * (sequences_.size() - 1) / random15::kMax);

    const DemoSequence& sequence = sequences_[*current_];
    if (next_ == sequence.size())
        return current_.reset();

    if (truncateToInt((host().timer().now() - sequenceStart_) * 1000) >= sequence[next_].timeMs)
        carryOut(sequence[next_++]);
    applyDemoMotion(elapsedMs);
}

void DemoPlayer::carryOut(const DemoInstruction& instruction)
{
    using enum DemoInstruction::Type;
    switch (instruction.type) {
    case Camera:
        setDemoCamera(instruction.direction, instruction.vector);
        break;
    case Move:
        move_ = {instruction.vector, instruction.durationMs};
        break;
    case Rotate:
        rotation_ = {instruction.vector * kRadiansPerDegree, instruction.durationMs};
        break;
    case Observer:
        setDemoObserver(instruction.nodeName);
        break;
    case Rewind:
        current_.reset();
        break;
    case Nop:
    case Switch:
    case Semaphore:
        break;
    }
}

// The axes go into the columns, so the camera takes the inverse of the look that is named. Scripts are
// written for that.
void DemoPlayer::setDemoCamera(Vec3 direction, Vec3 position)
{
    move_ = rotation_ = {};
    Transform* mount = mountOf(findNode("camera:cam_A"));
    if (!mount)
        return;

    const Vec3 forward = normalizeVec3(direction);
    const Vec3 side = cross(kUp, forward);
    const Matrix4 axes = transposeMatrix4(makeBasisMatrix(side, cross(forward, side), forward));
    // The last column of the mount's own matrix stays as it was.
    Matrix4 matrix = mount->matrix();
    for (std::size_t row = 0; row < 3; ++row)
        matrix.rows[row] = {axes.rows[row].x, axes.rows[row].y, axes.rows[row].z, matrix.rows[row].w};
    matrix.setTranslation(position);
    mount->setMatrix(matrix);
}

// Any node can be the one that the world is seen from, but only a plain scene node is flown.
void DemoPlayer::setDemoObserver(std::string_view nodeName)
{
    const ObjectHandle node = hostEngine().findNode(nodeName, kNullHandle);
    if (node.isNull())
        return;
    hostEngine().setLayerCamera(DisplayLayer::World, node);
    hostEngine().showLayer(DisplayLayer::World, true);
    demoCamera_ = nodeFromHandle(node);
}

void DemoPlayer::applyDemoMotion(int ms)
{
    Transform* mount = mountOf(demoCamera_);
    if (!mount)
        return;

    const Vec3 angles = rotation_.take(ms);
    Matrix4 matrix = makeRotationX(angles.x) * makeRotationY(angles.y) * mount->matrix();
    matrix.setTranslation(transformPoint(matrix, move_.take(ms)));
    // Moves of huge numbers add up beyond what a float holds: the camera then stops where it is.
    if (!isFinite(matrix)) {
        move_ = rotation_ = {};
        return;
    }
    mount->setMatrix(matrix);
    updateSoundListener(demoCamera_->worldMatrix());
}

Vec3 DemoPlayer::Motion::take(int ms)
{
    const bool fillsFrame = remainingMs >= ms;
    remainingMs = fillsFrame ? remainingMs - ms : 0;
    return fillsFrame ? perMs * static_cast<float>(ms) : Vec3{};
}

} // namespace ferrovane
