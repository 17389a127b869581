/*
 * Reads named sound recipes from JSON and renders a recipe to samples. Tones and melodies both end
 * up in one list of tones, each with a start, length, pitch, wave and envelope, so the synthesizer
 * knows nothing of notes or tempo. Reading does the range checks and works out the total length;
 * synthesis relies on that length to size its buffer, then adds the tones into it and clips the
 * sum.
 */
#include "content/sound_recipe.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "content/content_limits.h"

namespace zubo::content {

namespace {

// Limits one note, not the melody: at tempo 1 a beat is 60 seconds, so 64 beats would be 3840. The
// total is held to kSeconds separately, at the end of each recipe.
constexpr double kMostBeats = 64;
constexpr double kSeconds = limits::kSoundSeconds;

// 0.005, 60, 20000: short and plain for messages.
std::string plain(double d) {
    // A stream's default format drops trailing zeros, where std::to_string would give
    // "20000.000000".
    std::ostringstream s;
    s << d;
    return s.str();
}

// The position in `names` is cast straight to Wave, so the list must keep the order of Wave's
// enumerators, and the loop's 5 must follow the list's size.
Wave readWave(const Json& j, const Origin& at) {
    static const char* names[] = {"sine", "square", "triangle", "saw", "noise"};
    if (j.is_string())
        for (int i = 0; i < 5; ++i)
            if (j == names[i]) return Wave(i);
    fail(at, "expected one of \"sine\", \"square\", \"triangle\", \"saw\", \"noise\"");
}

// A number of the recipe from `lo` to `hi`: a sound is short, audible and
// never louder than full scale, so no recipe can ask for hours of samples.
float num(const Json& obj, const char* key, float def, const Origin& at, double lo, double hi) {
    // A missing key gives `def` without the range test, so callers must pass a default that is
    // valid itself.
    auto it = obj.find(key);
    if (it == obj.end()) return def;
    if (!it->is_number()) fail(at.at(key), "expected a number, found " + kindOf(*it));
    const double d = it->get<double>();
    // Written as a negated "in range" so that NaN, for which every comparison is false, is refused
    // too.
    if (!(d >= lo && d <= hi)) fail(at.at(key), "expected a number from " + plain(lo) + " to " + plain(hi));
    return float(d);
}

// Beats of a note: "C4:2", "E5:0.5"; a whole note text, nothing after the number.
float beatsOf(const std::string& s, const Origin& at) {
    // strtod stops at the first character it cannot use; `*end` is then not the terminator, so
    // "2x" is refused instead of read as 2.
    char* end = nullptr;
    const double d = std::strtod(s.c_str(), &end);
    if (s.empty() || *end || !(d > 0 && d <= kMostBeats))
        fail(at, "expected a note \"C4:1\" whose beats are a number above 0 and at most " + plain(kMostBeats));
    return float(d);
}

// "C4", "F#5", "Bb3" -> Hz; "-" is a rest (0).
float noteFrequency(const std::string& n, const Origin& at) {
    if (n == "-") return 0;
    // Indexed by letter from 'A' but counted in semitones from C, because octave numbers change at
    // C.
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (n.size() < 2 || n[0] < 'A' || n[0] > 'G') fail(at, "expected a note such as \"C4\", \"F#5\" or \"-\"");
    int s = semis[n[0] - 'A'];
    size_t i = 1;
    // The size test above makes n[1] readable. After an accidental `i` is 2, and "C#" fails the
    // size comparison below before n[2] is looked at.
    if (n[i] == '#') ++s, ++i;
    else if (n[i] == 'b') --s, ++i;
    if (i + 1 != n.size() || n[i] < '0' || n[i] > '8') fail(at, "expected a note such as \"C4\", \"F#5\" or \"-\"");
    int octave = n[i] - '0';
    // "A4" gives 12 * 5 + 9 = 69, the 440 Hz reference. "Bb3" gives 12 * 4 + 10 = 58, eleven
    // semitones lower, about 233 Hz. An accidental may cross the octave: "Cb4" has s = -1 and
    // gives 59, the same as "B3".
    int midi = 12 * (octave + 1) + s;
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

}  // namespace

// Reads every recipe or fails at the first fault. A recipe may have both tones and a melody; their
// tones then sound together.
std::map<std::string, SoundRecipe> readSounds(const Json& doc, const std::string& file) {
    Origin root{file, ""};
    expectKeys(doc, root, {"sounds"}, "a sound file {\"sounds\": {...}}");
    std::map<std::string, SoundRecipe> out;
    auto s = doc.find("sounds");
    if (s == doc.end() || !s->is_object()) fail(root.at("sounds"), "expected an object of named recipes");
    for (auto it = s->begin(); it != s->end(); ++it) {
        Origin at = root.at("sounds").at(it.key());
        const Json& r = it.value();
        expectKeys(r, at, {"tones", "melody", "loop", "length"}, "a sound recipe {tones | melody, loop, length}");
        SoundRecipe rec;
        rec.name = it.key();
        if (auto t = r.find("tones"); t != r.end()) {
            if (!t->is_array()) fail(at.at("tones"), "expected a list of tones");
            for (size_t i = 0; i < t->size(); ++i) {
                const Json& tj = (*t)[i];
                Origin ta = at.at("tones").at(i);
                expectKeys(tj, ta, {"start", "length", "frequency", "frequencyEnd", "wave", "volume", "attack", "release"},
                           "a tone");
                Tone tone;
                const double highest = limits::kHighestFrequency;
                tone.start = num(tj, "start", 0, ta, 0, kSeconds);
                tone.length = num(tj, "length", 0.1f, ta, 0, kSeconds);
                tone.frequency = num(tj, "frequency", 440, ta, 0, highest);
                // 0, the default, means no sweep: the pitch stays at `frequency`.
                tone.frequencyEnd = num(tj, "frequencyEnd", 0, ta, 0, highest);
                tone.volume = num(tj, "volume", 0.5f, ta, 0, 1);
                tone.attack = num(tj, "attack", 0.005f, ta, 0, kSeconds);
                tone.release = num(tj, "release", 0.05f, ta, 0, kSeconds);
                if (auto w = tj.find("wave"); w != tj.end()) tone.wave = readWave(*w, ta.at("wave"));
                // The range in num includes its ends, so a length of 0 gets past it and has to be
                // refused here.
                if (tone.length <= 0) fail(ta.at("length"), "expected a length above 0 seconds");
                rec.tones.push_back(tone);
            }
        }
        if (auto m = r.find("melody"); m != r.end()) {
            Origin ma = at.at("melody");
            expectKeys(*m, ma, {"tempo", "notes", "wave", "volume", "bass"}, "a melody {tempo, notes, wave, volume, bass}");
            // Seconds per beat: tempo 120 gives 0.5. The lower bound of 1 keeps the division away
            // from zero.
            float beat = 60.0f / num(*m, "tempo", 120, ma, 1, 1000);
            Wave wave = Wave::Triangle;
            if (auto w = m->find("wave"); w != m->end()) wave = readWave(*w, ma.at("wave"));
            float vol = num(*m, "volume", 0.25f, ma, 0, 1);
            // Turns one list of notes into tones laid end to end. Each call starts again at time
            // 0, so the bass plays under the notes, not after them.
            auto line = [&](const char* key, Wave wv, float v, int octaveShift) {
                auto n = m->find(key);
                if (n == m->end()) return;
                if (!n->is_array()) fail(ma.at(key), "expected a list of notes \"C4:1\" (note:beats)");
                float t = 0;
                for (size_t i = 0; i < n->size(); ++i) {
                    Origin na = ma.at(key).at(i);
                    if (!(*n)[i].is_string()) fail(na, "expected a note \"C4:1\"");
                    std::string s = (*n)[i].get<std::string>();
                    // A note without ":" lasts one beat.
                    float beats = 1;
                    if (auto c = s.find(':'); c != std::string::npos) {
                        beats = beatsOf(s.substr(c + 1), na);
                        s = s.substr(0, c);
                    }
                    float f = noteFrequency(s, na);
                    // A rest has frequency 0 and makes no tone, but `t` still moves on below,
                    // leaving the silence.
                    if (f > 0) {
                        Tone tone;
                        tone.start = t;
                        // The tone stops a little before its beats are over, so repeated notes
                        // stay apart: "C4:2" at tempo 120 sounds for 0.92 seconds and the next
                        // note starts at 1.
                        tone.length = beats * beat * 0.92f;
                        tone.frequency = f * std::pow(2.0f, float(octaveShift));
                        tone.wave = wv;
                        tone.volume = v;
                        tone.attack = 0.01f;
                        // Held to half the tone, so a short note does not spend all its time
                        // fading.
                        tone.release = std::min(0.12f, tone.length / 2);
                        rec.tones.push_back(tone);
                    }
                    t += beats * beat;
                }
                // Takes the end of the beats, not of the last tone, so closing rests count. The
                // longer of the two lines decides.
                rec.length = std::max(rec.length, t);
            };
            line("notes", wave, vol, 0);
            line("bass", Wave::Sine, vol * 0.8f, 0);
        }
        if (auto l = r.find("loop"); l != r.end()) {
            if (!l->is_boolean()) fail(at.at("loop"), "expected true or false");
            rec.loop = l->get<bool>();
        }
        // "length" can only add silence at the end; a value shorter than the melody or the tones
        // is raised to fit them.
        rec.length = std::max(rec.length, num(r, "length", 0, at, 0, kSeconds));
        for (auto& t : rec.tones) rec.length = std::max(rec.length, t.start + t.length);
        // Also catches a melody made only of rests.
        if (rec.tones.empty()) fail(at, "expected \"tones\" or \"melody\" with at least one note");
        // Needed besides the checks on single values: a start and a length may each be within the
        // limit while their sum is not.
        if (rec.length > kSeconds)
            fail(at, "expected a sound of at most " + plain(kSeconds) + " seconds, found " + plain(rec.length));
        // std::move is only a cast, so rec.name is still whole when it is read as the key.
        out[rec.name] = std::move(rec);
    }
    return out;
}

// Gives one channel of samples from -1 to 1 at `rate` samples per second, which must be above 0.
std::vector<float> synthesize(const SoundRecipe& recipe, int rate) {
    // The extra sample makes up for rounding down and keeps the result from being empty: 0.5
    // seconds at 44100 gives 22051.
    size_t n = size_t(recipe.length * float(rate)) + 1;
    std::vector<float> out(n, 0.0f);
    // A fixed start makes the same recipe give the same samples each time. The state carries on
    // from tone to tone, so two noise tones differ. It must not be 0, which the shifts below would
    // never leave.
    uint32_t noise = 0x12345678u;
    const double twoPi = 6.283185307179586;
    for (const Tone& t : recipe.tones) {
        size_t begin = size_t(t.start * float(rate));
        size_t count = size_t(t.length * float(rate));
        double phase = 0;
        // The second test keeps a tone whose rounded end passes the buffer from writing outside
        // it.
        for (size_t i = 0; i < count && begin + i < n; ++i) {
            float time = float(i) / float(rate);
            float u = time / t.length;
            // A straight-line sweep: from 440 to 880, halfway through the tone, gives 660.
            float f = t.frequencyEnd > 0 ? t.frequency + (t.frequencyEnd - t.frequency) * u : t.frequency;
            // Phase is summed step by step, so a changing frequency bends the wave without jumps.
            // Removing the whole part keeps it from 0 up to 1, as the shapes below expect.
            phase += double(f) / rate;
            phase -= std::floor(phase);
            float s = 0;
            switch (t.wave) {
                case Wave::Sine: s = float(std::sin(twoPi * phase)); break;
                case Wave::Square: s = phase < 0.5 ? 0.6f : -0.6f; break;
                // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
                case Wave::Triangle: s = float(4 * std::fabs(phase - 0.5) - 1); break;
                case Wave::Saw: s = float(2 * phase - 1) * 0.6f; break;
                case Wave::Noise:
                    noise ^= noise << 13;
                    noise ^= noise >> 17;
                    noise ^= noise << 5;
                    // The low 16 bits map to -1 for 0 and just under 1 for 65535.
                    s = float(noise & 0xffff) / 32768.0f - 1.0f;
                    break;
            }
            float env = 1;
            // With an attack of 0 the test is never true, so nothing is divided by zero. With
            // 0.01, the level at 0.005 seconds is 0.5.
            if (time < t.attack) env = time / t.attack;
            float left = t.length - time;
            // Where attack and release overlap, the lower level counts.
            if (left < t.release) env = std::min(env, left / t.release);
            out[begin + i] += s * env * t.volume;
        }
    }
    // Clipping waits until all tones are added, as the sum may pass full scale: two at 0.7 make
    // 1.4, cut to 1.
    for (auto& s : out) s = std::max(-1.0f, std::min(1.0f, s));
    return out;
}

}  // namespace zubo::content
