// Sounds made from recipes (content/sounds.json): tones with a wave, a pitch
// glide and an envelope, or a melody of notes. No recorded audio ships.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/content_json.h"

namespace zubo::content {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Tone {
    float start = 0;      // seconds into the sound
    float length = 0.1f;  // seconds
    float frequency = 440;
    float frequencyEnd = 0;  // 0: no glide
    Wave wave = Wave::Sine;
    float volume = 0.5f;
    float attack = 0.005f;  // seconds
    float release = 0.05f;  // seconds, at the end of the tone
};

struct SoundRecipe {
    std::string name;
    std::vector<Tone> tones;
    bool loop = false;   // music
    float length = 0;    // seconds; at least the end of the last tone
};

// {"sounds": {"coin": {"tones": [...]} | {"melody": {...}}, ...}}
std::map<std::string, SoundRecipe> readSounds(const Json& doc, const std::string& file);

// Mono samples in [-1, 1] at `rate` per second.
std::vector<float> synthesize(const SoundRecipe& recipe, int rate);

}  // namespace zubo::content
