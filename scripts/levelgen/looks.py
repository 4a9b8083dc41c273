"""The colours that dress each skin: the heist hand's glove and rope, the runner's suit."""

# Glove colours by skin: (glove, cuff); fist skins get metal or red.
GLOVES = {
    "Default": ([1, 1, 1], [0.95, 0.3, 0.25]), "Ironman": ([0.85, 0.12, 0.1], [0.98, 0.8, 0.2]),
    "Deadpool": ([0.75, 0.05, 0.1], [0.1, 0.1, 0.12]), "Thanos": ([0.55, 0.35, 0.75], [0.98, 0.78, 0.2]),
    "X_man": ([0.98, 0.85, 0.15], [0.15, 0.3, 0.8]), "Varnok": ([0.3, 0.75, 0.35], [0.2, 0.2, 0.2]),
    "Ninja": ([0.15, 0.15, 0.18], [0.9, 0.15, 0.15]), "Robo": ([0.7, 0.75, 0.8], [0.2, 0.6, 0.95]),
    "Pirate": ([0.55, 0.35, 0.2], [0.95, 0.95, 0.9]), "Dado": ([1, 0.55, 0.7], [1, 1, 1]),
    "Zombie": ([0.55, 0.7, 0.45], [0.4, 0.3, 0.5]),
}
FIST = {"Ironman", "Deadpool"}
ROPE_COLOURS = {"Thanos": [0.8, 0.5, 1], "X_man": [1, 0.6, 0.1]}

SUITS = {
    # suit colour, feature builder
    "Default": ([0.13, 0.55, 0.42, 1], "badge"),
    "Ironman": ([0.78, 0.1, 0.1, 1], "helmet_gold"),
    "Deadpool": ([0.7, 0.05, 0.1, 1], "mask_red"),
    "Thanos": ([0.45, 0.25, 0.6, 1], "crest"),
    "X_man": ([0.95, 0.8, 0.1, 1], "visor"),
    "Varnok": ([0.2, 0.35, 0.2, 1], "horns"),
    "Ninja": ([0.12, 0.12, 0.14, 1], "headband"),
    "Robo": ([0.7, 0.74, 0.8, 1], "antenna"),
    "Pirate": ([0.95, 0.95, 0.95, 1], "pirate_hat"),
    "Dado": ([0.98, 0.5, 0.1, 1], "cap"),
    "Zombie": ([0.45, 0.55, 0.4, 1], "cape"),
}
SKIN_TONE = [0.96, 0.78, 0.62, 1]
PANTS = [0.2, 0.22, 0.3, 1]
SHOES = [0.95, 0.95, 0.95, 1]
