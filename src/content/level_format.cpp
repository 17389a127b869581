/*
 * Reads a compact level from JSON into a LevelDoc, then turns that document and a level frame into
 * a scene. Reading does the shape checks and stops at the first fault, so expansion can use
 * symbols, titles and swipes without testing them again. Expansion runs in a fixed order: the map
 * is placed and its objects named, links are resolved to those names, the level's values are
 * worked out, and only then are the frame and the extras read with those values. The map is stored
 * top row first while the game counts y upwards, so both halves flip rows with height - 1 - y.
 */
#include "content/level_format.h"

#include <algorithm>
#include <cmath>

#include "content/content_limits.h"
#include "platform/numerals.h"

namespace zubo::content {

// Flips y into a row index: on a map five rows high, y = 0 is row 4. Rows may differ in length, so
// x is tested against its own row and not against width; a cell past the end of a short row reads
// as blank.
char LevelDoc::at(int x, int y) const {
    int row = height - 1 - y;
    if (row < 0 || row >= height || x < 0 || x >= int(map[size_t(row)].size())) return ' ';
    return map[size_t(row)][size_t(x)];
}

// The path counts rows from the top as the file does, so y = 0 on a five-row map points at /map/4.
// The cell itself need not exist in a short row.
Origin LevelDoc::cellOrigin(int x, int y) const {
    return Origin{file, "/map/" + std::to_string(height - 1 - y)}.at("column " + std::to_string(x));
}

namespace {

std::string symbolText(char c) { return std::string(1, c); }

// Adds one use to the entry, in uses and roles together. A plain name is first rewritten as an
// object with a "prefab" key, so expansion meets a single form.
void readLegendUse(const Json& u, const Origin& where, const PrefabLibrary& prefabs, LegendEntry& e) {
    Json node;
    if (u.is_string()) {
        node = Json{{"prefab", u.get<std::string>()}};
    } else if (u.is_object()) {
        node = u;
    } else {
        // Later lines rely on fail() not returning: node would still be null here.
        fail(where, "expected a prefab name or an object using one, found " + kindOf(u));
    }
    std::string role;
    // A role written on the use wins; the prefab's own role is asked for only when this one is
    // missing or empty.
    if (auto r = node.find("role"); r != node.end() && r->is_string()) role = r->get<std::string>();
    auto p = node.find("prefab");
    if (p != node.end() && p->is_string()) {
        // A use written as a plain text has no "prefab" key in the file, so its fault points at
        // the text itself.
        if (!prefabs.has(p->get<std::string>()))
            fail(u.is_string() ? where : where.at("prefab"), "unknown prefab \"" + p->get<std::string>() + "\"");
        if (role.empty()) role = prefabs.roleOf(p->get<std::string>());
    }
    e.uses.push_back(std::move(node));
    // Pushed even when empty, so that roles[i] always belongs to uses[i].
    e.roles.push_back(role);
}

}  // namespace

// Reads the parts in an order that matters: the map gives the size, the legend gives the known
// symbols, and the map's cells and the links are then checked against that legend. Optional parts
// that are absent keep the defaults of LevelDoc; "map" and "legend" are required.
LevelDoc readLevel(const Json& doc, const std::string& file, const PrefabLibrary& prefabs) {
    LevelDoc L;
    L.file = file;
    Origin root{file, ""};
    expectKeys(doc, root, {"model", "par", "solution", "frame", "title", "numbers", "map", "legend", "links", "extras", "about"},
               "a level");
    if (auto it = doc.find("model"); it != doc.end()) {
        if (!it->is_string() || (*it != "ray" && *it != "grid"))
            fail(root.at("model"), "expected \"ray\" or \"grid\"");
        L.model = it->get<std::string>();
    }
    if (auto it = doc.find("par"); it != doc.end()) {
        // Zero is the lowest par accepted, which keeps -1 free to mean that none was written.
        if (!wholeNumber(*it, 0, 1000000, L.par)) fail(root.at("par"), "expected a whole number of swipes");
    }
    if (auto it = doc.find("solution"); it != doc.end()) {
        if (!it->is_array()) fail(root.at("solution"), "expected a list of swipes (\"right\", \"left\", \"up\", \"down\")");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& s = (*it)[i];
            if (!s.is_string() || (s != "right" && s != "left" && s != "up" && s != "down"))
                fail(root.at("solution").at(i), "expected \"right\", \"left\", \"up\" or \"down\"");
            L.solution.push_back(s.get<std::string>());
        }
    }
    if (auto it = doc.find("frame"); it != doc.end()) {
        if (!it->is_string()) fail(root.at("frame"), "expected a frame file name");
        L.frame = it->get<std::string>();
    }
    if (auto it = doc.find("title"); it != doc.end()) {
        const char* want = "expected {\"en\": \"...\", \"fa\": \"...\"}: the level's name in both languages";
        if (!it->is_object()) fail(root.at("title"), want);
        expectKeys(*it, root.at("title"), {"en", "fa"}, want);
        // Both languages are required once a title is given, so title and titleFa are either both
        // filled or both empty.
        for (const char* lang : {"en", "fa"}) {
            auto t = it->find(lang);
            if (t == it->end() || !t->is_string() || t->get<std::string>().empty())
                fail(root.at("title").at(lang), want);
        }
        // The document is const, so the bracket lookup cannot add a missing key; the loop above
        // has to prove both present first.
        L.title = (*it)["en"].get<std::string>();
        L.titleFa = (*it)["fa"].get<std::string>();
    }
    if (auto it = doc.find("numbers"); it != doc.end()) {
        if (!it->is_object()) fail(root.at("numbers"), "expected an object of named numbers");
        // Only numbers and texts pass, so a list or an object cannot enter the level's values this
        // way.
        for (auto n = it->begin(); n != it->end(); ++n)
            if (!n.value().is_number() && !n.value().is_string())
                fail(root.at("numbers").at(n.key()), "expected a number or a text");
        L.numbers = *it;
    }
    auto m = doc.find("map");
    if (m == doc.end()) fail(root, "expected a level with \"map\" (its rows, top first)");
    if (!m->is_array() || m->empty()) fail(root.at("map"), "expected a list of rows (texts)");
    const std::string side = std::to_string(limits::kMapSide);
    // Tested before any row is copied, so an oversized map costs no memory here.
    if (m->size() > size_t(limits::kMapSide))
        fail(root.at("map"), "expected a map of at most " + side + " rows, found " + std::to_string(m->size()));
    for (size_t r = 0; r < m->size(); ++r) {
        if (!(*m)[r].is_string()) fail(root.at("map").at(r), "expected a row (a text)");
        L.map.push_back((*m)[r].get<std::string>());
        if (L.map.back().size() > size_t(limits::kMapSide))
            fail(root.at("map").at(r),
                 "expected a row of at most " + side + " cells, found " + std::to_string(L.map.back().size()));
        // The width is that of the longest row; shorter rows count as blank on the right.
        L.width = std::max(L.width, int(L.map.back().size()));
    }
    L.height = int(L.map.size());

    auto lg = doc.find("legend");
    if (lg == doc.end() || !lg->is_object()) fail(root.at("legend"), "expected an object: symbol -> prefab");
    for (auto it = lg->begin(); it != lg->end(); ++it) {
        Origin at = root.at("legend").at(it.key());
        // size() counts bytes, so a character outside ASCII, which takes two or more in UTF-8, is
        // refused. This matches the map, where each byte of a row is one cell.
        if (it.key().size() != 1) fail(at, "expected a single character as the symbol");
        LegendEntry e;
        e.symbol = it.key()[0];
        e.where = at;
        const Json& v = it.value();
        // The entry is still stored without uses, so the symbol is known to the map check below
        // but places nothing.
        if (v.is_null()) {
            // An empty cell, named for readability.
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size(); ++i) readLegendUse(v[i], at.at(i), prefabs, e);
        } else if (v.is_object() && (v.contains("link") || v.contains("group") || v.contains("place"))) {
            expectKeys(v, at, {"place", "link", "cells", "group"}, "a legend entry {place, link, cells, group}");
            if (auto l = v.find("link"); l != v.end()) {
                // The dot is required because expansion splits the text there into a component
                // type and a field name.
                if (!l->is_string() || l->get<std::string>().find('.') == std::string::npos)
                    fail(at.at("link"), "expected \"Component.field\"");
                e.link = l->get<std::string>();
            }
            if (auto l = v.find("cells"); l != v.end()) {
                if (!l->is_string() || l->get<std::string>().find('.') == std::string::npos)
                    fail(at.at("cells"), "expected \"Component.field\"");
                e.cells = l->get<std::string>();
            }
            if (auto g = v.find("group"); g != v.end()) {
                if (!g->is_boolean()) fail(at.at("group"), "expected true or false");
                e.group = g->get<bool>();
            }
            // "place" may be left out: the symbol then carries its settings but puts no object on
            // the map.
            if (auto p = v.find("place"); p != v.end()) {
                if (p->is_array())
                    for (size_t i = 0; i < p->size(); ++i) readLegendUse((*p)[i], at.at("place").at(i), prefabs, e);
                else
                    readLegendUse(*p, at.at("place"), prefabs, e);
            }
        } else {
            readLegendUse(v, at, prefabs, e);
        }
        // A symbol with a player or guy among its roles joins the moving group without being told
        // to. The "group" key can add other symbols, but writing false has the same effect as
        // leaving it out.
        if (!e.group)
            for (auto& r : e.roles) e.group = e.group || r == "player" || r == "guy";
        L.legend[e.symbol] = std::move(e);
    }
    // Walks the full width by height rectangle; cells missing from short rows come back as blanks
    // and pass. A dot needs no legend entry either.
    for (int y = 0; y < L.height; ++y)
        for (int x = 0; x < L.width; ++x) {
            char c = L.at(x, y);
            if (c != ' ' && c != '.' && !L.legend.count(c))
                fail(L.cellOrigin(x, y), "symbol '" + symbolText(c) + "' is not in the legend");
        }

    if (auto lk = doc.find("links"); lk != doc.end()) {
        if (!lk->is_array()) fail(root.at("links"), "expected a list of links {from, to}");
        for (size_t i = 0; i < lk->size(); ++i) {
            const Json& j = (*lk)[i];
            Origin at = root.at("links").at(i);
            expectKeys(j, at, {"from", "to", "field", "cells"}, "a link {from, to, field, cells}");
            LevelLink link;
            link.where = at;
            // Checks one symbol of a link and returns it. Since it must be in the legend, the
            // legend lookups below find an existing entry and never create one.
            auto sym = [&](const Json& s, const Origin& o) {
                if (!s.is_string() || s.get<std::string>().size() != 1) fail(o, "expected a map symbol");
                char c = s.get<std::string>()[0];
                if (!L.legend.count(c)) fail(o, "symbol '" + symbolText(c) + "' is not in the legend");
                return c;
            };
            auto f = j.find("from");
            if (f == j.end()) fail(at, "expected a link with \"from\"");
            link.from = sym(*f, at.at("from"));
            auto t = j.find("to");
            if (t == j.end()) fail(at, "expected a link with \"to\"");
            // "to" may be one symbol or a list; both end as a list whose order decides the order
            // of the linked objects.
            if (t->is_array())
                for (size_t k = 0; k < t->size(); ++k) link.to.push_back(sym((*t)[k], at.at("to").at(k)));
            else
                link.to.push_back(sym(*t, at.at("to")));
            if (auto fl = j.find("cells"); fl != j.end()) {
                if (!fl->is_string()) fail(at.at("cells"), "expected \"Component.field\"");
                link.cells = fl->get<std::string>();
            }
            if (auto fl = j.find("field"); fl != j.end()) {
                if (!fl->is_string()) fail(at.at("field"), "expected \"Component.field\"");
                link.field = fl->get<std::string>();
            }
            // What the link names itself goes before the legend's setting for the "from" symbol. A
            // field must come from one of the two, while cells may stay empty, and then no cells
            // are written.
            if (link.field.empty()) link.field = L.legend[link.from].link;
            if (link.cells.empty()) link.cells = L.legend[link.from].cells;
            if (link.field.empty())
                fail(at, "symbol '" + symbolText(link.from) + "' has no \"link\" field in the legend and the link names none");
            L.links.push_back(std::move(link));
        }
    }
    if (auto ex = doc.find("extras"); ex != doc.end()) {
        if (!ex->is_array()) fail(root.at("extras"), "expected a list of objects");
        L.extras = *ex;
    }
    return L;
}

namespace {

// Build indices up to 21 belong to chapter 1, 22 to 42 to chapter 2 and higher ones to chapter 3,
// so 22 gives "Chapter2LevelsMenu". The same bounds are used for $chapter in expandLevel and must
// change together.
std::string chapterMenuOf(int buildIndex) {
    int chapter = buildIndex <= 21 ? 1 : buildIndex <= 42 ? 2 : 3;
    return "Chapter" + std::to_string(chapter) + "LevelsMenu";
}

}  // namespace

// Builds the scene with the frame's objects first, then the map's, then the extras. The map is
// worked through before the frame is read, because $group, $goals and $coins hold the names its
// objects receive. A null frame is allowed and adds nothing.
SceneDef expandLevel(const LevelDoc& L, const Json& frame, const std::string& frameFile, const PrefabLibrary& prefabs,
                      const LevelPlace& place) {
    SceneDef scene;
    scene.file = L.file;

    // Names: a symbol's first object keeps the prefab's (or legend's) name, later
    // ones are numbered as an editor numbers copies: "Wall (1)", "Wall (2)".
    struct Placed {
        ObjectDef def;
        // Kept beside the object so that links can find what a symbol placed after the names have
        // been numbered.
        char symbol;
    };
    std::vector<Placed> placed;
    // Counts by object name and not by symbol, so two symbols that both place a "Wall" share one
    // series and their names do not clash.
    std::map<std::string, int> seen;
    Json group = Json::array();
    Json goals = Json::array(), coins = Json::array();  // for the goal check and the coin list
    std::map<char, std::vector<std::string>> namesBySymbol;
    std::map<char, std::vector<std::pair<int, int>>> cellsBySymbol;
    // A use reads the same wherever it stands: read it once, copy it per cell.
    std::map<std::pair<char, size_t>, ObjectDef> readUses;
    // One running count serves the map, the frame and the extras, so the limit applies to their
    // sum.
    ObjectCount count;
    for (int row = 0; row < L.height; ++row)
        for (int x = 0; x < int(L.map[size_t(row)].size()); ++x) {
            int y = L.height - 1 - row;
            char c = L.map[size_t(row)][size_t(x)];
            auto it = L.legend.find(c);
            // Blanks and dots without a legend entry end here and place nothing.
            if (it == L.legend.end()) continue;
            for (size_t u = 0; u < it->second.uses.size(); ++u) {
                auto r = readUses.find({c, u});
                if (r == readUses.end()) {
                    Origin at = it->second.where;
                    if (it->second.uses.size() > 1) at = at.at(u);
                    // Read once, held to a scene's limit; each copy counts below.
                    r = readUses.emplace(std::make_pair(c, u), prefabs.readObject(it->second.uses[u], at)).first;
                }
                // Adds the whole tree, children included, for each copy, and names the cell being
                // placed as the origin.
                count.add(treeSize(r->second), L.cellOrigin(x, y));
                // Works on a copy: the cached object must keep its own offset and plain name, or
                // the next cell would start from a moved and numbered one.
                ObjectDef o = r->second;
                // Cells are one unit apart and the use's own position is an offset from its cell:
                // at cell (3, 2) an offset of (0, 0.5, -1) gives (3, 2.5, -1).
                o.position = Vec3(float(x) + o.position.x, float(y) + o.position.y, o.position.z);
                int n = seen[o.name]++;
                if (n > 0) o.name += " (" + std::to_string(n) + ")";
                // Only the first use of a cell joins the group; anything placed along with it does
                // not.
                if (it->second.group && u == 0) group.push_back("@/" + o.name);
                if (u < it->second.roles.size() && it->second.roles[u] == "goal") goals.push_back("@/" + o.name);
                if (u < it->second.roles.size() && it->second.roles[u] == "coin") coins.push_back("@/" + o.name);
                // Names and cells are pushed once per object, in step. A symbol with two uses
                // lists its cell twice, which keeps both lists matched by index.
                namesBySymbol[c].push_back(o.name);
                cellsBySymbol[c].push_back({x, y});
                placed.push_back({std::move(o), c});
            }
        }

    // Links: every object of the "from" symbol refers to every object of the
    // "to" symbols through its linking field.
    for (const auto& link : L.links) {
        auto dot = link.field.find('.');
        std::string type = link.field.substr(0, dot), field = link.field.substr(dot + 1);
        // Targets are gathered in the order of link.to and, within a symbol, in map order from the
        // top row down. A target symbol that stands nowhere on the map adds nothing.
        Value::List targets;
        for (char t : link.to)
            for (auto& n : namesBySymbol[t]) targets.emplace_back("@/" + n);
        bool any = false;
        for (auto& p : placed) {
            if (p.symbol != link.from) continue;
            ComponentDef* comp = p.def.component(type);
            // A symbol may place several objects, of which some lack the component; these are
            // passed over as long as one has it.
            if (!comp) continue;
            any = true;
            FieldDef* f = comp->field(field);
            if (!f) {
                comp->fields.push_back({field, Value::List{}, link.where});
                // The pointer is taken after the push, since growing the vector may move its
                // elements.
                f = &comp->fields.back();
            }
            Value::List list;
            // Starts from the list already there, so links given in the prefab or by an earlier
            // link from the same symbol are kept and the new ones follow. A value that is no list
            // is replaced.
            if (auto* old = f->value.as<Value::List>()) list = *old;
            list.insert(list.end(), targets.begin(), targets.end());
            f->value = list;
            f->where = link.where;
            if (!link.cells.empty()) {
                // The grid cell of every linked object, by the same index as the objects.
                auto cdot = link.cells.find('.');
                // This may be the same component as comp. Adding a field to it can move its fields
                // and leave f dangling, so the object list must be fully written before this
                // point.
                ComponentDef* cc = p.def.component(link.cells.substr(0, cdot));
                if (!cc) fail(link.where, "no object of symbol '" + std::string(1, link.from) + "' has a " +
                                              link.cells.substr(0, cdot) + " component");
                std::string cfield = link.cells.substr(cdot + 1);
                FieldDef* cf = cc->field(cfield);
                if (!cf) {
                    cc->fields.push_back({cfield, Value::List{}, link.where});
                    cf = &cc->fields.back();
                }
                Value::List cellList;
                if (auto* old = cf->value.as<Value::List>()) cellList = *old;
                // Has to walk link.to exactly as the targets were gathered, or the cells would no
                // longer match the objects by index.
                for (char t : link.to)
                    for (auto& xy : cellsBySymbol[t])
                        cellList.emplace_back(Value::List{Value(double(xy.first)), Value(double(xy.second))});
                cf->value = cellList;
                cf->where = link.where;
            }
        }
        // Also reached when the "from" symbol stands nowhere on the map.
        if (!any)
            fail(link.where, "no object of symbol '" + std::string(1, link.from) + "' has a " + type + " component");
    }

    // The level's numbers go in first and the values below are written over them, so a number
    // named "width", for example, does not survive.
    Json vars = L.numbers;
    float w = float(L.width), h = float(L.height);
    vars["width"] = L.width;
    vars["height"] = L.height;
    // Cells have whole coordinates from 0, so five columns centre on 2 and four on 1.5.
    vars["centerX"] = (w - 1) / 2;
    vars["centerY"] = (h - 1) / 2;
    // The whole map fits a 9:16 portrait view with a margin for the interface.
    float sizeForHeight = h / 2 + 2.2f, sizeForWidth = (w / 2 + 0.6f) * 16.0f / 9.0f;
    // The larger size wins so that both directions fit. A map 7 wide and 9 high needs 6.7 for its
    // height and about 7.29 for its width, and gets the latter.
    vars["cameraSize"] = std::max(sizeForHeight, sizeForWidth);
    // What the camera shows whole on any screen: the map and a narrow margin
    // (the interface has bands of its own above and below).
    vars["viewWidth"] = w + 0.8f;
    vars["viewHeight"] = h + 0.8f;
    vars["buildIndex"] = place.buildIndex;
    vars["nextIndex"] = place.buildIndex + 1;
    vars["chapter"] = place.buildIndex <= 21 ? 1 : place.buildIndex <= 42 ? 2 : 3;
    // Numbering starts again at 1 in each chapter: index 22 gives 21 % 21 + 1 = 1, 42 gives 41 %
    // 21 + 1 = 21, and 43 gives 1 again.
    vars["levelNumber"] = place.buildIndex <= 21 ? place.buildIndex : (place.buildIndex - 1) % 21 + 1;
    vars["chapterMenu"] = chapterMenuOf(place.buildIndex);
    // Each chapter's drawings and music: the first chapter leaves the meadow
    // for the jungle halfway, on the way to the jungle's boss.
    int chapter = vars["chapter"].get<int>();
    vars["look"] = chapter == 1 ? (place.buildIndex <= 10 ? "meadow" : "jungle") : chapter == 2 ? "alaska" : "halloween";
    // Music follows the chapter alone, so levels 11 to 21 change their look but keep the meadow's
    // music.
    vars["music"] = chapter == 1 ? "music meadow" : chapter == 2 ? "music alaska" : "music halloween";
    vars["sceneName"] = place.sceneName;
    vars["par"] = L.par;
    // The numbers the Persian interface shows, in its digits.
    vars["levelNumberFa"] = numberText(vars["levelNumber"].get<long long>(), Language::Persian);
    vars["parFa"] = numberText(L.par, Language::Persian);
    vars["title"] = L.title.empty() ? "Level " + std::to_string(vars["levelNumber"].get<long long>()) : L.title;
    vars["titleFa"] = L.titleFa.empty() ? "\u0645\u0631\u062d\u0644\u0647 " + vars["levelNumberFa"].get<std::string>()
                                        : L.titleFa;
    // The stored way through, in words of both languages (a face may lack arrows).
    std::string hint, hintFa;
    for (const auto& s : L.solution) {
        if (!hint.empty()) hint += ", ";
        if (!hintFa.empty()) hintFa += "\u060c ";
        hint += s;
        // The last word needs no test of its own, because readLevel lets only the four directions
        // through.
        hintFa += s == "right" ? "\u0631\u0627\u0633\u062a" : s == "left" ? "\u0686\u067e"
                  : s == "up"  ? "\u0628\u0627\u0644\u0627" : "\u067e\u0627\u06cc\u06cc\u0646";
    }
    vars["hint"] = hint;
    vars["hintFa"] = hintFa;
    vars["group"] = group;
    vars["goals"] = goals;
    vars["coins"] = coins;
    // The frame whose touch is out of bounds, two tiles around the map.
    vars["borderLeft"] = -2.5f;
    // Cells reach half a unit around their centre, so a map 7 wide spans -0.5 to 6.5; two tiles
    // further out gives -2.5 and 8.5.
    vars["borderRight"] = w + 1.5f;
    vars["borderBottom"] = -2.5f;
    vars["borderTop"] = h + 1.5f;
    vars["borderWidth"] = w + 6;
    vars["borderHeight"] = h + 6;
    Json floor = Json::array();
    for (const auto& row : L.map) {
        std::string r;
        for (char c : row) {
            auto it = L.legend.find(c);
            bool hole = false;
            // One use with such a role is enough to take the floor from the whole cell.
            if (it != L.legend.end())
                for (auto& role : it->second.roles) hole = hole || role == "hole" || role == "outside";
            // The marks change meaning here: a dot in the map is an empty cell with floor and
            // becomes '#', while '.' in the result means no floor. Walls keep floor under them, so
            // with W as a wall the row " .W" becomes ".##".
            r += (c == ' ' || hole) ? '.' : '#';
        }
        floor.push_back(r);
    }
    vars["floorRows"] = floor;
    // A grid player's cells: walls are not floor to the grid, so a slide stops
    // in front of them as it does at a hole.
    Json gridRows = Json::array();
    for (const auto& row : L.map) {
        std::string r;
        for (char c : row) {
            auto it = L.legend.find(c);
            bool open = c != ' ';
            if (it != L.legend.end())
                for (auto& role : it->second.roles)
                    open = open && role != "hole" && role != "outside" && role != "wall";
            // Differs from the floor rows only at walls: with W as a wall, the row " .W" becomes
            // ".#." here. Rows stay top first and keep their own lengths.
            r += open ? '#' : '.';
        }
        gridRows.push_back(r);
    }
    vars["gridRows"] = gridRows;

    if (!frame.is_null()) {
        Origin fo{frameFile, ""};
        // Only these keys are accepted, so a scene setting written into a frame is reported
        // instead of being silently dropped.
        expectKeys(frame, fo, {"objects", "about"}, "a level frame {\"objects\": [...]}");
        if (auto it = frame.find("objects"); it != frame.end()) {
            // The values go in as the frame is read: the frame is never copied.
            checkLevelValues(*it, vars, fo.at("objects"));
            for (auto& o : prefabs.readObjects(*it, fo.at("objects"), &vars, &count)) scene.objects.push_back(std::move(o));
        }
    }
    // Moves the definitions out, so placed must not be read after this; names and links were
    // settled above.
    for (auto& p : placed) scene.objects.push_back(std::move(p.def));
    Origin eo{L.file, "/extras"};
    checkLevelValues(L.extras, vars, eo);
    // Extras are read with the same values as the frame, so they too can refer to $group or
    // $goals, and they add to the same object count.
    for (auto& o : prefabs.readObjects(L.extras, eo, &vars, &count)) scene.objects.push_back(std::move(o));
    return scene;
}

}  // namespace zubo::content
