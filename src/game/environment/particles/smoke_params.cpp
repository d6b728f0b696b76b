/*
 * Reads and writes a smoke emitter's parameters as a key-value file. Loading and saving walk the
 * same table from smokeFields, so a number added there is handled both ways. The lock flag, life
 * time and particle count are not in that table and are handled one by one.
 */
#include "game/environment/particles/smoke_params.h"

#include "game/core/key_value_file.h"
#include "game/environment/particles/smoke_emitter.h"

namespace ferrovane {
namespace {

constexpr const char* kFolder = "ptcl/";
constexpr const char* kLockKey = "lock_color_var";
constexpr const char* kLiveTimeKey = "live_time";
constexpr const char* kMaxParticlesKey = "max_particles";

} // namespace

// The fields refer into params, which must therefore outlive the array. Writing through a field
// changes params directly.
std::array<SmokeField, kSmokeFieldCount> smokeFields(SmokeParams& params)
{
    constexpr bool kAngle = true;
    // The count must match kSmokeFieldCount: a missing entry would leave a reference unbound,
    // which does not compile.
    return {{
        {"dev_angle", params.devAngle, kAngle},
        {"size", params.size.mean},
        {"size_var", params.size.variation},
        {"resize_speed", params.resizeSpeed.mean},
        {"resize_speed_var", params.resizeSpeed.variation},
        {"rotation", params.rotation.mean, kAngle},
        {"rotation_var", params.rotation.variation, kAngle},
        {"rotation_speed", params.rotationSpeed.mean, kAngle},
        {"rotation_speed_var", params.rotationSpeed.variation, kAngle},
        {"velocity", params.velocity.mean},
        {"velocity_var", params.velocity.variation},
        {"mass", params.mass.mean},
        {"mass_var", params.mass.variation},
        {"color_red", params.colour.red.mean},
        {"color_green", params.colour.green.mean},
        {"color_blue", params.colour.blue.mean},
        {"color_red_var", params.colour.red.variation},
        {"color_green_var", params.colour.green.variation},
        {"color_blue_var", params.colour.blue.variation},
    }};
}

bool loadParticleParams(SmokeEmitter& emitter)
{
    KeyValueFile file(kFolder);
    if (!readKeyValueFile(file, emitter.name))
        return false;

    // A key that is absent is skipped. An angle of 90 in the file becomes about 1.571 radians.
    for (const SmokeField& field : smokeFields(emitter.params))
        if (const auto number = file.getFloat(field.key))
            field.restore(*number);
    if (const auto isLocked = file.getBool(kLockKey))
        emitter.params.colour.isLocked = *isLocked;
    // Goes through the setter, which keeps the emission period in step with the life time.
    if (const auto seconds = file.getFloat(kLiveTimeKey))
        emitter.setLiveTime(usableOr(*seconds, emitter.liveTime()));
    if (const auto count = file.getInt(kMaxParticlesKey))
        emitter.setMaxParticles(checkedCapacity(*count, kMaxParticlesKey));
    // The setters have done this only if their keys were present; here a particle becomes due
    // after any successful load.
    emitter.recomputePeriod();
    return true;
}

bool saveParticleParams(const SmokeEmitter& emitter)
{
    KeyValueFile file(kFolder);
    // smokeFields needs parameters it may write to, and the emitter is const, so the table is
    // built over a copy.
    SmokeParams params = emitter.params;
    for (const SmokeField& field : smokeFields(params))
        file.setFloat(field.key, field.stored());
    file.setBool(kLockKey, params.colour.isLocked);
    file.setFloat(kLiveTimeKey, emitter.liveTime());
    file.setUInt(kMaxParticlesKey, emitter.maxParticles());
    return writeKeyValueFile(file, emitter.name, false);
}

} // namespace ferrovane
