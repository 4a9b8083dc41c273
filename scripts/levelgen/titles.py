"""Mission titles: what the variant needs on the first line, what stands in the way on the
second, each short enough for the title label (two lines of 40 px bold in 660 px at
720x1280). No two variants of a level may share one."""

WORDS = {1: "One", 2: "Two", 3: "Three", 4: "Four", 5: "Five", 6: "Six"}
# The title label's look, set on each heist level's HUD.
LABEL = {"fontSize": 40, "wrap": True}


def counted(n, one, many):
    return one if n == 1 else "%d %s" % (n, many)


def listed(parts):
    """"a", "a and b", "a, b and c"."""
    return parts[0] if len(parts) == 1 else ", ".join(parts[:-1]) + " and " + parts[-1]


def sentence(text, end="!"):
    return text[0].upper() + text[1:] + end


def lines(need, hint):
    return need + ("\n" + hint if hint else "")


def thief(needs, short, short_many, devices):
    """Loot to steal, then the devices: "Watch, gem, 2 gold!" / "Alarm, pad, statue"."""
    need = sentence(", ".join(short[k] if n == 1 else "%d %s" % (n, short_many[k]) for k, n in needs))
    words = {"beam": ("alarm", "alarms"), "pad": ("pad", "pads"), "slap": ("guard", "guards"),
             "statue": ("statue", "statues")}
    parts = [counted(n, *words[d]) for d in ("beam", "pad", "slap", "statue") if (n := devices.count(d))]
    return lines(need, sentence(", ".join(parts), "") if parts else "")


def run(swings, cracked, fences):
    """Swings to the door, then what to dodge: "Three swings to the door!" / "Dodge 2 cracks, 1 alarm"."""
    parts = [counted(n, "1 " + one, many) for n, one, many in ((cracked, "crack", "cracks"), (fences, "alarm", "alarms"))
             if n]
    return lines("%s swings to the door!" % WORDS[swings], "Dodge " + ", ".join(parts) if parts else "")


def poke(guards, items, devices):
    """Guards and loot, then the vase and the fenced decoys: "3 guards, gem and watch!" /
    "Vase, skip fenced guard"."""
    need = "%s!" % listed(["%d guards" % guards] + items)
    kinds = [(n, noun) for d, noun in (("beam", "guard"), ("itembeam", "gem")) if (n := devices.count(d))]
    words = [counted(n, noun, noun + "s") for n, noun in kinds]
    if words:
        words[0] = "fenced " + words[0] if kinds[0][0] == 1 else words[0].replace(" ", " fenced ", 1)
    if "pad" in devices:
        return lines(need, "Vase, skip " + ", ".join(words) if words else "Watch frees the vase")
    if len(words) == 1 and kinds[0][0] == 1:
        words[0] = "the " + words[0]
    return lines(need, "Skip " + ", ".join(words) if words else "")


def distinct(level, titles):
    """Fails the generator when two variants of a level share a title."""
    seen = {}
    for k, t in enumerate(titles):
        if t in seen:
            raise SystemExit("%s: variants %d and %d share the title %r" % (level, seen[t], k, t))
        seen[t] = k
