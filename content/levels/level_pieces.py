"""Pieces the chapters' level writers share: a sprite component and a label
object in one of the two languages."""


def sprite(shape, size, color, order, **more):
    d = {"type": "Sprite", "shape": shape, "size": size, "color": color, "sortingOrder": order}
    d.update(more)
    return d


def label(name, tag, pos, text, size=56, color="#1d3557", width=760):
    comp = {"type": "TextLabel", "text": text, "fontSize": size, "color": color, "size": [width, 110],
            "sortingOrder": 62}
    if tag == "persian":
        comp["rightToLeft"] = True
    return {"name": name, "prefab": "Label", "tag": tag, "position": pos, "components": [comp]}
