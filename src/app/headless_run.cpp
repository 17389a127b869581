#include "app/headless_run.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "hosts/headless/scripted_swipe.h"
#include "hosts/headless/view.h"
#include "platform/log.h"
#include "platform/media.h"

namespace zubo::app {

std::string runScript(HeadlessHost& host, const std::string& script, const std::string& name) {
    Engine& e = host.engine();
    PointerButtons pointer;
    std::istringstream in(script);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        std::istringstream ls(line);
        std::string step;
        if (!(ls >> step) || step[0] == '#') continue;
        auto bad = [&](const std::string& why) { return name + ":" + std::to_string(n) + ": " + why + " (\"" + line + "\")"; };
        if (step == "frames") {
            int k;
            if (!(ls >> k) || k < 0) return bad("expected: frames N");
            host.frames(k);
        } else if (step == "wait" || step == "realwait") {
            double s;
            if (!(ls >> s) || s < 0) return bad("expected: " + step + " SECONDS");
            if (step == "realwait") {
                host.run(s);
            } else {
                // Game time: stands still at time scale 0, so give up after ten times as long.
                double until = e.time().time + s;
                long guard = long(s / host.frameSeconds() * 10) + 2;
                while (e.time().time + 1e-9 < until && guard-- > 0) host.frame();
            }
        } else if (step == "swipe") {
            std::string dir;
            ls >> dir;
            if (!swipeFromCentre(host, pointer, dir)) return bad("expected: swipe right|left|up|down");
        } else if (step == "key") {
            std::string k;
            Key key;
            if (!(ls >> k) || !keyFromName(k, key)) return bad("expected: key right|left|up|down|w|a|s|d|escape|space|return");
            e.input().pressKey(key);
            host.frame();
            e.input().releaseKey(key);
            host.frame();
        } else if (step == "tap") {
            float x, y;
            if (!(ls >> x >> y)) return bad("expected: tap X Y (design pixels)");
            pointer.press(e, {x, y});
            host.frame();
            pointer.release(e, {x, y});
            host.frame();
        } else if (step == "press") {
            std::string obj;
            std::getline(ls >> std::ws, obj);
            SceneObject* o = e.find(obj);
            Button* b = o ? o->get<Button>() : nullptr;
            if (!b) return bad("no active object \"" + obj + "\" with a button");
            if (b->interactable) b->click();
            host.frame();
        } else if (step == "clock") {
            std::string s;
            ls >> s;
            double secs = std::atof(s.c_str());
            if (s.empty() || (s[0] != '+' && !std::isdigit(static_cast<unsigned char>(s[0]))) || secs < 0)
                return bad("expected: clock +SECONDS");
            host.frame(secs);
        } else {
            return bad("unknown step \"" + step + "\"");
        }
        if (e.hasQuit()) break;
    }
    return {};
}

std::string dumpJson(HeadlessHost& host) {
    Engine& e = host.engine();
    nlohmann::ordered_json j;
    j["scene"] = {{"index", e.activeSceneIndex()}, {"name", e.activeSceneName()}};
    j["timeScale"] = e.time().timeScale;
    j["saved"] = nlohmann::ordered_json::parse(host.store().dumpJson());
    auto& log = j["log"] = nlohmann::ordered_json::array();
    for (auto& l : host.log().lines())
        log.push_back({{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
    auto& objs = j["objects"] = nlohmann::ordered_json::array();
    for (SceneObject* o : e.allObjects()) {
        if (o->destroyRequested() || (o->tag() != "Player" && o->tag() != "guys")) continue;
        Vec3 p = o->transform().position();
        objs.push_back({{"name", o->name()}, {"tag", o->tag()}, {"active", o->activeInHierarchy()},
                        {"position", {p.x, p.y, p.z}}});
    }
    return j.dump(2) + "\n";
}

}  // namespace zubo::app
