"""Pieces the chapters' level writers share: a sprite component (a shape or
a drawing), a label object in one of the two languages, a beaten boss's
pop-up, and a level's proof by the game's solver."""
import solving


def sprite(shape, size, color, order, **more):
    d = {"type": "Sprite", "shape": shape, "size": size, "color": color, "sortingOrder": order}
    d.update(more)
    return d


def picture(name, size, order, color="#ffffff", **more):
    """A sprite showing the drawing art/<name>.svg over `size` (a negative
    width mirrors it); `color` tints it."""
    d = {"type": "Sprite", "image": name, "size": list(size), "color": color, "sortingOrder": order}
    d.update(more)
    return d


def label(name, tag, pos, text, size=56, color="#1d3557", width=760, order=62):
    comp = {"type": "TextLabel", "text": text, "fontSize": size, "color": color, "size": [width, 110],
            "sortingOrder": order}
    if tag == "persian":
        comp["rightToLeft"] = True
        comp["text"] = text.translate(str.maketrans("0123456789", "۰۱۲۳۴۵۶۷۸۹"))  # as the game writes numbers
    return {"name": name, "prefab": "Label", "tag": tag, "position": pos, "components": [comp]}


# A boss's reward in a dark gold that reads on the pop-up's white card (7:1).
REWARD_INK = "#8a4b00"
# The beaten boss's pop-up and its dim stand over the level's note and its
# interface, as the result pop-up's do.
WON = 250


def boss_won(title, title_fa, title_size, reward, outline, levels_menu, width=760):
    """The pop-up of a beaten boss: its title, the coins it pays and the way
    back to its chapter's levels (`levels_menu`, an operation of the UI)."""
    return {"name": "Boss Won", "position": [540, 1000], "scale": [0, 0], "components": [
        sprite("RoundedRectangle", [860, 760], "#ffffff", WON, cornerRadius=0.12, outlineColor=outline,
               outlineWidth=10),
        {"type": "Button", "size": [860, 760]},
        {"type": "AnimationPlayer", "controller": "BossPopUp"},
        # The win's melody as the card pops (an event of its animation).
        {"type": "AudioPlayer"}, {"type": "PopUpStarSounds", "win": "win"}],
     "children": [
         # The level behind dims (its own scale undoes the card's pop, so it keeps to the screen).
         {"name": "Dim", "position": [0, -40], "components": [
             sprite("Rectangle", [1080, 1920], [0, 0, 0, 0.45], WON - 5),
             {"type": "Button", "size": [1080, 1920], "onClick": []},
             {"type": "ScreenAnchor", "fill": True}]},
         label("Title", "english", [0, 230], title, title_size, width=width, order=WON + 2),
         label("Title Fa", "persian", [0, 230], title_fa, title_size, width=width, order=WON + 2),
         {"name": "Coin", "position": [-90, 60], "components": [
             sprite("Circle", [90, 90], "#ffd166", WON + 1, outlineColor="#fb8500", outlineWidth=6)]},
         label("Reward", "english", [60, 60], reward, 64, REWARD_INK, width=width, order=WON + 2),
         label("Reward Fa", "persian", [60, 60], reward, 64, REWARD_INK, width=width, order=WON + 2),
         {"name": "Levels", "prefab": "BigButton", "position": [0, -200], "components": [
             {"type": "Sprite", "sortingOrder": WON + 3},
             {"type": "Button", "onClick": [{"target": "@/Button Sound", "op": "PlaySound", "args": []},
                                            {"target": "@/UI", "op": levels_menu, "args": []}]}],
          "children": [
              {"name": "Text", "tag": "english", "components": [
                  {"type": "TextLabel", "text": "Levels", "sortingOrder": WON + 4}]},
              {"name": "Text Fa", "tag": "persian", "components": [
                  {"type": "TextLabel", "text": "مراحل", "rightToLeft": True, "fontSize": 64,
                   "color": "#1d3557", "size": [600, 120], "sortingOrder": WON + 4}]}]}]}


PACE = 10  # seconds a player may take over each swipe of the par line and keep three stars
SETTLE = 5  # after the last swipe: the glides, the goals' check and the pop-up
SLOW = 30  # seconds a swipe a slow thinker may take and still finish


def star_numbers(par):
    """A level's time budget and star thresholds from its par. The clock starts
    at the first swipe, so the time to the first one is free: a player who
    plays the par line taking PACE seconds over each swipe keeps three stars,
    twice that keeps two, and any win in the budget keeps one. The budget lets
    a slow thinker (SLOW seconds a swipe) finish with a minute to spare."""
    three = PACE * (par - 1) + SETTLE
    time = SLOW * par + 60
    return {"time": time, "threeStars": time - three, "twoStars": time - 2 * three, "oneStar": 1}


def note(en, fa):
    """The level's note over the board, on the frame's plate at the top of the
    screen with the title and the timer: what is new in it, in both languages;
    shown the first time the level opens."""
    top = {"type": "ScreenAnchor", "anchor": [0.5, 1]}
    return {"name": "Level Note", "prefab": "Canvas", "components": [{"type": "FirstTimeNote"}], "children": [
        {"name": "Note En", "prefab": "Label", "tag": "english", "position": [540, 1580],
         "components": [{"type": "TextLabel", "text": en, "fontSize": 44, "color": "#1d3557", "size": [980, 150]},
                        dict(top)]},
        {"name": "Note Fa", "prefab": "Label", "tag": "persian", "position": [540, 1580],
         "components": [{"type": "TextLabel", "text": fa, "fontSize": 46, "color": "#1d3557", "size": [980, 150],
                         "rightToLeft": True}, dict(top)]}]}


def for_touch(level_note, en, fa):
    """A note that names the arrow keys says `en` and `fa` instead where the
    player plays by touch (TouchText: the host knows which it is)."""
    for child, text in zip(level_note["children"], (en, fa)):
        child["components"].append({"type": "TouchText", "text": text})
    return level_note


def proven(doc, what, content):
    """`doc` with its par, its fewest-swipe line (the game's solver's) and
    its star numbers after its model, and the solver's figures; a map the
    solver cannot win stops the writer, naming the level."""
    got = solving.solve(doc, what, content)
    return with_line(doc, got["line"]), got


def with_line(doc, line):
    """`doc` with `line` stored as its par and hint, and the star numbers of
    that par, after its model."""
    out = {}
    for key, value in doc.items():
        out[key] = value
        if key == "model":
            out.update(par=len(line), solution=line, numbers=star_numbers(len(line)))
    return out
