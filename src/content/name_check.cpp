#include "content/name_check.h"

#include <cctype>
#include <filesystem>

#include "platform/content_path.h"

namespace zubo::content {

namespace fs = std::filesystem;

NameCheck::NameCheck(std::string root, const std::map<std::string, SoundRecipe>& sounds)
    : root_(std::move(root)), sounds_(sounds) {}

const std::string& NameCheck::artFault(const std::string& name, bool folder) {
    const std::string key = (folder ? "folder|" : "file|") + name;
    if (auto it = faults_.find(key); it != faults_.end()) return it->second;
    std::string why;
    // Inside art/ as the host's loader takes it, and inside the content folder,
    // so an art folder that is itself a link out is caught too.
    std::string path = insideFolder((fs::path(root_) / "art").string(), name, why);
    if (!path.empty()) path = insideFolder(root_, "art/" + name, why);
    std::error_code ec;
    if (!path.empty() && !(folder ? fs::is_directory(path, ec) : fs::is_regular_file(path, ec)))
        why = folder ? "no folder art/" + name : "no drawing art/" + name;
    return faults_.emplace(key, why).first->second;
}

void NameCheck::sound(const std::string& clip, const Origin& where, std::vector<Problem>& out) const {
    if (clip.empty() || sounds_.count(clip)) return;
    std::string known;
    for (auto& [name, recipe] : sounds_) known += (known.empty() ? "" : ", ") + name;
    out.push_back({where, "no sound \"" + clip + "\" in sounds.json (its sounds: " + (known.empty() ? "none" : known) + ")"});
}

// Calls inside an event field ({"op": "PlayOneShot", "args": ["coin"]}) name a sound too.
void NameCheck::soundsCalled(const Value& v, const Origin& where, std::vector<Problem>& out) const {
    auto* calls = v.as<Value::List>();
    if (!calls) return;
    for (size_t i = 0; i < calls->size(); ++i) {
        const Value* op = (*calls)[i].member("op");
        const Value* args = (*calls)[i].member("args");
        auto* name = op ? op->as<std::string>() : nullptr;
        auto* list = args ? args->as<Value::List>() : nullptr;
        if (!name || *name != "PlayOneShot" || !list || list->empty()) continue;
        if (auto* clip = (*list)[0].as<std::string>()) sound(*clip, where.at(i).at("args").at(size_t(0)), out);
    }
}

void NameCheck::drawing(const std::string& name, const std::vector<std::string>& looks, const Origin& where,
                        std::vector<Problem>& out) {
    if (name.empty()) return;
    if (const std::string& why = artFault(name + ".svg", false); !why.empty()) {
        out.push_back({where, why.rfind("no drawing", 0) == 0 ? "no drawing art/" + name + ".svg" : why});
        return;
    }
    // A look's copy is drawn first: it may be missing, never lead outside.
    for (auto& look : looks) {
        const std::string& why = artFault(look + "/" + name + ".svg", false);
        if (!why.empty() && why.rfind("no drawing", 0) != 0) out.push_back({where, why});
    }
}

void NameCheck::object(const ObjectDef& o, const std::vector<std::string>& looks, std::vector<Problem>& out) {
    for (const auto& c : o.components)
        for (const auto& f : c.fields) {
            const std::string* text = f.value.as<std::string>();
            if (c.type == "AudioPlayer" && f.name == "clip" && text) {
                sound(*text, f.where, out);
            } else if ((c.type == "Sprite" && f.name == "image") || (c.type == "Camera" && f.name == "backdrop")) {
                if (text) drawing(*text, looks, f.where, out);
            } else if (c.type == "Camera" && f.name == "look" && text && !text->empty()) {
                if (const std::string& why = artFault(*text, true); !why.empty()) out.push_back({f.where, why});
            } else if (c.type == "VideoPlayer" && f.name == "clip" && text && !text->empty()) {
                // The intro draws the look its clip names, in small letters; a
                // clip without a look of its own draws the common drawings.
                std::string look = *text;
                for (char& ch : look) ch = char(std::tolower(static_cast<unsigned char>(ch)));
                const std::string& why = artFault(look, true);
                if (!why.empty() && why.rfind("no folder", 0) != 0) out.push_back({f.where, why});
            } else {
                soundsCalled(f.value, f.where, out);
            }
        }
    for (const auto& ch : o.children) object(ch, looks, out);
}

namespace {

void looksOf(const ObjectDef& o, std::vector<std::string>& out) {
    for (const auto& c : o.components)
        if (c.type == "Camera")
            for (const auto& f : c.fields)
                if (auto* s = f.value.as<std::string>(); f.name == "look" && s && !s->empty()) out.push_back(*s);
    for (const auto& ch : o.children) looksOf(ch, out);
}

}  // namespace

void NameCheck::check(const SceneDef& scene, std::vector<Problem>& out) {
    std::vector<std::string> named, looks;
    for (const auto& o : scene.objects) looksOf(o, named);
    // A look that is no folder of art/ is reported at its camera alone.
    for (auto& look : named)
        if (artFault(look, true).empty()) looks.push_back(look);
    for (const auto& o : scene.objects) object(o, looks, out);
}

}  // namespace zubo::content
