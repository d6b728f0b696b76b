/*
 * Builds a cloud of fixed puffs, lights them by the sun and the ambient colour, and draws them as
 * sorted, blended quads. place fills the pool and restarts the emitter, after which init lights
 * the whole cloud at once. Later updates go through relight, which spreads a new pass over many
 * updates because the cost of a full one grows with the square of the number of puffs.
 * relightProgress_ links these steps: it equals the pool's capacity when no pass is under way.
 * Drawing reads the stored colours and computes no light.
 */
#include "game/environment/particles/cloud_emitter.h"

#include "base/text.h"
#include "game/core/file.h"
#include "game/core/log.h"
#include "game/environment/cvars.h"
#include "game/environment/particles/depth_sort.h"
#include "game/environment/sun.h"

namespace ferrovane {
namespace {

constexpr float kEndlessLife = 10'000'000;
constexpr int kUpdatesPerPass = 20;
/// How far the sun's direction has to move, along some axis, for a new pass.
constexpr float kSunMovement = 0.01f;
// As shares of a puff's radius: it shadows fully inside the first, and not at all outside the second.
constexpr float kCore = 0.25f;
constexpr float kRim = 0.75f;
constexpr std::size_t kLineBuffer = 512;

float parseNumber(std::string_view text)
{
    return usableOr(parseLeadingFloat(text), 0);
}

Vec3 parseOffset(std::string_view line)
{
    std::size_t position = 0;
    const auto next = [&] { return parseNumber(nextToken(",", line, position)); };
    // The order of evaluation matters, since each call moves position on. Braces guarantee left to
    // right, which the arguments of a function call would not.
    return {next(), next(), next()};
}

Colour32 shade(Colour32 sun, float sunlight, Colour32 ambient)
{
    const Colour32 direct = sun.scale(sunlight);
    // Added as int and then capped: 200 + 100 gives 255, where a byte would wrap round to 44.
    const auto sum = [](int a, int b) { return static_cast<std::uint8_t>(std::min(a + b, 255)); };
    return {sum(direct.red, ambient.red), sum(direct.green, ambient.green), sum(direct.blue, ambient.blue),
            255};
}

} // namespace

void CloudEmitter::place(std::span<const CloudPuff> puffs)
{
    particles_.initParticlePool(static_cast<unsigned>(puffs.size()));
    for (const CloudPuff& puff : puffs)
        particles_.spawnParticle(
            {.life = kEndlessLife, .position = puff.position, .mass = airDensity, .size = {puff.size, 0}});
    restart();
}

std::vector<CloudPuff> CloudEmitter::exportParticles() const
{
    std::vector<CloudPuff> puffs;
    for (const int i : particles_.active())
        puffs.push_back({particles_.position[i], particles_.size[i].value});
    return puffs;
}

void CloudEmitter::loadTextFile(std::string_view fileName)
{
    File file(fileName);
    if (!file)
        return;
    // Past the end of the file this gives empty lines, which is how missing numbers become 0.
    const auto nextLine = [&file] { return file.readLine(kLineBuffer).value_or(""); };

    const int count = parseLeadingInt(nextLine());
    // Checked before the vector is made, since a negative count would turn into a huge size. The
    // cloud keeps the puffs it had.
    if (count < 0 || count > static_cast<int>(kMaxPuffs)) {
        logMessage(LogKind::Message, "E/TKV cloud file '%s' counts %d particles, but a cloud has 0 to %u",
                   std::string(fileName).c_str(), count, kMaxPuffs);
        return;
    }

    std::vector<CloudPuff> puffs(count);
    // Added to the offsets just once, at loading, because puffs are stored in world space.
    const Vec3 origin = placement().translation();
    for (CloudPuff& puff : puffs)
        puff.position = origin + parseOffset(nextLine());
    for (CloudPuff& puff : puffs)
        puff.size = parseNumber(nextLine());
    place(puffs);
}

CloudEmitter::Lighting CloudEmitter::querySunAndAmbient()
{
    if (sunNode_.isNull())
        sunNode_ = weakHandle(hostEngine().findNode(kSunNodeName, kNullHandle));
    const Sun sun = sunAt(nodeFromHandle(sunNode_));

    Lighting lighting{.ambient = colourOr(hostEngine().findCvar(kAmbientColourCvar), kWhite)};
    if (sun.light)
        lighting.sun = sun.light->readColour();
    // A light without a transform still gives its colour, but the direction stays zero.
    if (sun.light && sun.transform)
        lighting.direction = normalizeVec3(sun.transform->matrix().zAxis());
    return lighting;
}

void CloudEmitter::init()
{
    const Lighting lighting = querySunAndAmbient();
    lastSunDirection_ = lighting.direction;
    relightProgress_ = 0;
    relightCloud(lighting, particles_.capacity());
}

void CloudEmitter::relight()
{
    if (isDisabled())
        return;
    const Lighting lighting = querySunAndAmbient();
    // For a capacity of 1000 this is 50 puffs, or 100 in an update that finds the sun moved.
    const int share = particles_.capacity() / kUpdatesPerPass;

    // Measured from the direction that last passed the threshold, not from the previous update, so
    // the small steps of a slow sun add up until they count.
    const Vec3 moved = lighting.direction - lastSunDirection_;
    if (std::max({std::abs(moved.x), std::abs(moved.y), std::abs(moved.z)}) >= kSunMovement) {
        lastSunDirection_ = lighting.direction;
        // A pass that is under way goes on, or a quick sun would never let it reach the last puffs.
        if (relightProgress_ == particles_.capacity())
            relightProgress_ = 0;
        relightCloud(lighting, share);
    }
    relightCloud(lighting, share);
}

void CloudEmitter::relightCloud(const Lighting& lighting, int count)
{
    // Once the pass is complete, the range is empty and the call does nothing.
    const int end = std::min(relightProgress_ + count, particles_.capacity());
    for (int i = relightProgress_; i < end; ++i)
        particles_.colour[i] = shade(lighting.sun, sunlightAt(i, lighting.direction), lighting.ambient);
    relightProgress_ = end;
}

float CloudEmitter::sunlightAt(int puff, Vec3 direction) const
{
    float sunlight = 1;
    // With a zero direction, no puff would lie beyond another and the distance from the ray would
    // be the whole distance, so near puffs would shade each other from all sides.
    if (direction == Vec3{})
        return sunlight;

    // Puffs that thinnedPuffs leaves out of the drawing still cast their shadow.
    for (int other = 0; other < particles_.capacity(); ++other) {
        const Vec3 offset = particles_.position[other] - particles_.position[puff];
        const float beyond = dot(offset, direction);
        const float offRay = length(offset - direction * beyond);
        const float radius = particles_.size[other].value / 2;
        // A puff whose size is 0 always stops at the first test, which keeps the division below
        // from having a radius of 0. The puff itself lies on its own ray at distance 0, so it has
        // to be excluded by index.
        if (offRay >= kRim * radius || beyond > 0 || other == puff)
            continue;
        const float towardsRim = std::max(0.0f, (offRay / radius - kCore) / (kRim - kCore));
        // For a radius of 10 and a distance of 5 from the ray, towardsRim is (0.5 - 0.25) / 0.5 =
        // 0.5, and a floor of 0.2 lets 0.6 through. Shadows multiply, so two such puffs leave
        // 0.36.
        sunlight *= shadowFloor + towardsRim * (1 - shadowFloor);
    }
    return sunlight;
}

std::span<const int> CloudEmitter::thinnedPuffs()
{
    if (!multiplierVar_)
        multiplierVar_ = hostEngine().findCvar(kCloudCountCvar);
    const float share = floatOr(multiplierVar_, 1);
    // Written as a negation so that a NaN also ends here, with the full list. So do shares of 0 or
    // less and of 1 or more.
    if (!(share > 0 && share < 1))
        return particles_.active();

    // The gaps are spread evenly through the list, so the cloud keeps its shape.
    const float gapSpacing = 1 / (1 - share);
    float nextGap = gapSpacing;
    float number = 0;
    thinned_.clear();
    for (const int i : particles_.active()) {
        // A share of 0.75 makes the spacing 4: puffs 1 to 4 stay, the 5th is dropped, 6 to 8 stay,
        // and the 9th is dropped.
        if (nextGap < ++number)
            nextGap += gapSpacing;
        else
            thinned_.push_back(i);
    }
    return thinned_;
}

void CloudEmitter::drawParticles(const Matrix4& /*world*/, const Matrix4& camera)
{
    if (particles_.liveCount() == 0 || !meshParent())
        return;
    if (!mesh_)
        mesh_ = createParticleMesh(polygon_, texture_, BlendMode::Alpha);
    if (!mesh_)
        return;
    // Alpha blending needs the far puffs drawn first. Thinning comes before sorting, in pool
    // order, so the same puffs are missing whichever way the camera looks.
    const auto order = sortBackToFront(thinnedPuffs(), particles_.position, camera);
    mesh_->buildFacingQuads(order, particles_, particles_.position, camera);
    mesh_->hangAloneUnder(*meshParent());
}

bool CloudEmitter::measureBounds(BoundingBox& box)
{
    // The mesh is made by the first successful draw, so there are no bounds before that.
    if (!mesh_)
        return false;
    mesh_->particleBounds(box, particles_);
    mesh_->hide();
    return true;
}

} // namespace ferrovane
