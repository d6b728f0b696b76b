#pragma once

#include "engine/services/sounds.h"
#include "host/scene.h"

namespace ferrovane::engine {

/// A source that is never given a file plays its group's sound, "groups/GROUP".
class SoundSourceObject final : public SoundSource {
public:
    explicit SoundSourceObject(Sounds& sounds);
    ~SoundSourceObject() override { sounds_.release(handle_); }

    void play(bool loop) override;
    void stop() override { sounds_.stop(handle_); }
    void beginEffects() override { nextEffect_ = voice_.effect; }
    void applyEffects(bool /*atOnce*/) override { voice_.effect = nextEffect_; }
    void setGroup(std::string_view name) override { groupSound_ = "groups/" + std::string(name); }
    void setFile(std::string_view name) override { clip_ = sounds_.findClip(name); }
    void setVolume(int volume) override;
    void setEffect(std::string_view name) override;
    void clearEffects() override { nextEffect_ = SoundEffect::None; }
    void setOption(bool carriesFar) override;
    bool isPlaying() const override { return sounds_.isPlaying(voice_); }
    void prepare() override {}

private:
    Sounds& sounds_;
    SoundHandle handle_;
    Voice& voice_;
    std::string groupSound_;
    /// Nothing until a file is named; null when that is missing.
    std::optional<const Clip*> clip_;
    SoundEffect nextEffect_ = SoundEffect::None;
};

} // namespace ferrovane::engine
