/*
 * Forwards transform changes and stops to the mixer while the mixer still exists and the channel
 * still holds a play.
 */
#include "runtime/sound/SoundChannel.h"

namespace rt {

SoundChannel::SoundChannel(std::weak_ptr<SoundMixer> mixer, SoundMixer::ChannelId id,
                           SoundTransform transform)
    : mixer_(std::move(mixer)), id_(id), transform_(transform) {}

void SoundChannel::setSoundTransform(const SoundTransform& transform) {
    transform_ = transform;
    if (auto mixer = mixer_.lock(); mixer && id_)
        mixer->setTransform(id_, transform_);
}

void SoundChannel::stop() {
    if (auto mixer = mixer_.lock(); mixer && id_)
        mixer->stop(id_);
    // A zero id makes later stops and transforms stay on this object.
    id_ = 0;
}

}  // namespace rt
