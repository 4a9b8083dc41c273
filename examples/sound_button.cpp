// A button that plays a sound: a canvas with one round button whose press runs the call
// its scene description binds, Play on an audio source; the beep is made in code.
// Headless, the example presses the button itself and fails unless the beep sounds.
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "examples/ExampleLoop.h"

namespace {

// Half a second of a 660 Hz tone that fades out.
engine::AudioClipRef beep() {
    constexpr int kRate = 44100;
    std::vector<float> samples(kRate / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / kRate;
        samples[i] = 0.4f * std::sin(2 * 3.14159265f * 660 * t) * (1 - 2 * t);
    }
    return std::make_shared<engine::AudioClip>("beep", kRate, std::move(samples));
}

}  // namespace

int main(int argc, char** argv) {
    return example::run(
        argc, argv, "sound button",
        [](engine::World& world) {
            world.loadSceneFromJson("Button", engine::Json::parse(R"({"objects": [
                {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": [0.2, 0.22, 0.3, 1]}]},
                {"name": "Beep", "id": "beep", "components": [{"type": "AudioSource"}]},
                {"name": "Canvas", "components": [{"type": "Canvas"},
                                                  {"type": "CanvasScaler", "referenceResolution": [480, 640]}],
                 "children": [{"name": "Button", "components": [
                     {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                      "sizeDelta": [240, 120]},
                     {"type": "Image", "color": [0.98, 0.76, 0.1, 1], "cornerRadius": 40},
                     {"type": "Button", "onClick": [{"target": "@beep", "method": "Play"}]}]}]}]})"));
            world.find("Beep")->getComponent<engine::AudioSource>()->setClip(beep());
        },
        [](engine::World& world, const engine::Image&) {
            world.find("Button")->getComponent<engine::ui::Button>()->click();
            return world.find("Beep")->getComponent<engine::AudioSource>()->isPlaying();
        });
}
