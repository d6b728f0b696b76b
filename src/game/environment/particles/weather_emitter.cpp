#include "game/environment/particles/weather_emitter.h"

#include "game/core/log.h"

namespace ferrovane {
namespace {

constexpr float kHalfSize = WeatherEmitter::kHalfSize;
constexpr float kEdge = 2 * kHalfSize;

constexpr float kTrialStepSeconds = 0.05f;
constexpr int kMostTrialSteps = 5000;

// Cosines of the angle between a drop's way and the line of sight. Between the two it is drawn as both.
constexpr float kDropCosine = 0.64278761f;   // within 50 degrees it is a dot
constexpr float kStreakCosine = 0.93969262f; // beyond 20 degrees it is a streak

/// What has left the cube by one face comes back in by the other.
float wrapIntoCube(float x)
{
    if (x > kHalfSize)
        return x - kEdge;
    return x < -kHalfSize ? x + kEdge : x;
}

/// Copies of the cube tile the ground, so that drops stay put while the camera moves through them.
/// This is the copy of a coordinate that is nearest to the eye.
float nearestCopy(float x, float eye)
{
    const float inOwnTile = (std::floor(eye / kEdge) + 0.5f) * kEdge + x;
    // A drop is wrapped one edge a draw, so one blown far off is still outside the cube after it: counted
    // in half edges, such a drop would be moved two edges and land on the far side of the camera (stored at
    // 6100 with the eye at 0, it would show at -3900). At most one edge keeps it within half an edge of the
    // eye, where every drop must show, until the next draws bring it home.
    return inOwnTile - clampFloat(std::trunc((inOwnTile - eye) / kHalfSize), -1, 1) * kEdge;
}

} // namespace

WeatherEmitter::WeatherEmitter()
{
    computeWeatherFallTime();
}

void WeatherEmitter::setStreakMode(bool on)
{
    isStreakMode_ = on;
    if (!on)
        return;
    dropTemplate_ = makeRectangleTemplate();
    streakTemplate_ = makeRectangleTemplate({-16, -0.5f}, {1, 0.5f});
}

void WeatherEmitter::setWeatherMass(Spread mass)
{
    if (mass == mass_)
        return;
    mass_ = mass;
    computeWeatherFallTime();
}

void WeatherEmitter::setCapacity(unsigned capacity)
{
    capacity_ = std::min(capacity, ParticlePool::kMaxCapacity);
    targetCount_ = capacity_;
}

void WeatherEmitter::setTargetCount(unsigned count)
{
    if (count == targetCount_)
        return;
    targetCount_ = count;
    computeWeatherFallTime();
}

void WeatherEmitter::computeWeatherFallTime()
{
    const std::optional<float> seconds = measureFallTime();
    isFallTimeCurrent_ = seconds.has_value();
    if (!seconds)
        return;
    fallTime_ = *seconds;
    period_ = emissionPeriod(fallTime_, static_cast<float>(targetCount_));
    accumulator_ = period_;
}

std::optional<float> WeatherEmitter::measureFallTime() const
{
    Vec3 velocity = -kUp;
    float height = 0;
    int steps = 0;
    do {
        if (!runAffectorsOnVelocity(velocity, mass_.mean + mass_.variation, kTrialStepSeconds))
            return std::nullopt;
        height += velocity.y * kTrialStepSeconds;
    } while (++steps < kMostTrialSteps && std::abs(height) < kEdge);

    if (steps == kMostTrialSteps)
        logMessage(LogKind::Message, "Weather to much passes");
    return static_cast<float>(steps) * kTrialStepSeconds;
}

void WeatherEmitter::init()
{
    particles_.initParticlePool(capacity_);
    displayPositions_.resize(capacity_);
    drops_.reserve(capacity_);
    streaks_.reserve(capacity_);
    computeWeatherFallTime();
}

void WeatherEmitter::emit(float dt, const Matrix4& /*world*/)
{
    // An affector that comes later in the scene tree was not ready for init.
    if (!isFallTimeCurrent_)
        computeWeatherFallTime();

    accumulator_ += dt;
    if (isDisabled() || period_ <= 0 || accumulator_ < period_)
        return;
    const int due = std::min(truncateToInt(accumulator_ / period_ + 0.5f), particles_.freeCount());
    accumulator_ = 0;

    const Vec3 direction = placement().zAxis();
    for (int i = 0; i < due; ++i)
        particles_.spawnParticle(makeParticle(direction));
}

Particle WeatherEmitter::makeParticle(Vec3 direction) const
{
    constexpr Spread kAcrossTheCube{0, kHalfSize};
    Particle particle{.life = fallTime_};
    particle.size.value = params.size.draw();
    particle.rotation = {params.rotation.draw(), params.rotationSpeed.draw()};
    particle.velocity = direction * params.velocity.draw();
    particle.colour = params.colour.draw();
    particle.position = {kAcrossTheCube.draw(), kHalfSize, kAcrossTheCube.draw()};
    particle.mass = mass_.draw();
    return particle;
}

void WeatherEmitter::drawParticles(const Matrix4& /*world*/, const Matrix4& camera)
{
    if (particles_.liveCount() == 0 || !createMeshes())
        return;
    wrapAround(camera);
    if (!isStreakMode_) {
        dropMesh_->buildFacingQuads(particles_.active(), particles_, displayPositions_, camera);
        return;
    }
    splitByViewAngle(camera.translation());
    dropMesh_->buildFacingQuads(drops_, particles_, displayPositions_, camera);
    buildStreakQuads(camera.translation());
}

bool WeatherEmitter::createMeshes()
{
    if (!dropMesh_) {
        dropMesh_ = createParticleMesh(dropTemplate_, params.dropTexture, BlendMode::Additive);
        if (dropMesh_)
            dropMesh_->hangAloneUnder(*meshParent());
    }
    if (isStreakMode_ && !streakMesh_)
        streakMesh_ = createParticleMesh(streakTemplate_, params.streakTexture, BlendMode::Additive);
    if (!isRefused())
        return true;
    // Without all of its meshes it shows none, not half a shower.
    for (std::optional<ParticleMesh>* mesh : {&dropMesh_, &streakMesh_})
        if (*mesh)
            (*mesh)->hide();
    return false;
}

void WeatherEmitter::wrapAround(const Matrix4& camera)
{
    const Vec3 eye = camera.translation();
    const Vec3 forward = normalizeVec3(camera.zAxis());
    for (const int i : particles_.active()) {
        Vec3& inCube = particles_.position[i];
        inCube = {wrapIntoCube(inCube.x), wrapIntoCube(inCube.y), wrapIntoCube(inCube.z)};

        Vec3 shown{nearestCopy(inCube.x, eye.x), eye.y + inCube.y, nearestCopy(inCube.z, eye.z)};
        // A drop behind the camera is of more use in front of it.
        if (dot(shown - eye, forward) < 0)
            shown += forward * kHalfSize;
        displayPositions_[i] = shown;
    }
}

void WeatherEmitter::splitByViewAngle(Vec3 eye)
{
    drops_.clear();
    streaks_.clear();
    for (const int i : particles_.active()) {
        const Vec3 sight = normalizeVec3(displayPositions_[i] - eye);
        const float cosine = std::abs(dot(normalizeVec3(particles_.velocity[i]), sight));
        if (cosine >= kDropCosine)
            drops_.push_back(i);
        if (cosine <= kStreakCosine)
            streaks_.push_back(i);
    }
}

void WeatherEmitter::buildStreakQuads(Vec3 eye)
{
    streakMesh_->show(streaks_, particles_, [&](int i) {
        const Vec3 along = normalizeVec3(particles_.velocity[i]);
        const Vec3 across = normalizeVec3(cross(along, eye - displayPositions_[i]));
        return particleFrame(makeBasisMatrix(along, across, cross(along, across)), displayPositions_[i],
                             particles_.size[i].value, particles_.rotation[i].value);
    });
}

WeatherEmitter& createWeatherEmitter(unsigned capacity, ObjectLayer layer, SceneNode* parent)
{
    auto& emitter = ParticleEmitter::create<WeatherEmitter>(parent, layer);
    emitter.setCapacity(capacity);
    return emitter;
}

} // namespace ferrovane
