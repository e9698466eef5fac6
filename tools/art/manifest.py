"""Every generated picture under assets/ with its size in pixels."""

CARD_SIZE = (200, 280)
GLOW_SIZE = (248, 328)
RANKS = ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]
SUIT_LETTERS = ["S", "C", "D", "H"]
CARD_CODES = [rank + suit for suit in SUIT_LETTERS for rank in RANKS]

FELTS = ["Felt", "Felt_Dark", "Felt_PitchBlack", "Felt_Golden", "Felt_Rose"]
FELT_SIZE = (1280, 720)

UI_SIZES = {
    "Button_Green": (320, 96), "Button_Blue": (320, 96), "Button_Red": (320, 96), "Button_Grey": (320, 96),
    "Panel": (800, 480), "Panel_Small": (640, 240),
    "TurnRing": (160, 160), "TurnRingBack": (160, 160),
    "Arrow": (192, 192), "ChatBubble": (256, 160), "Close": (96, 96),
    "Coin": (96, 96), "Cash": (96, 96), "Rupee": (96, 96),
    "Toggle_On": (128, 64), "Toggle_Off": (128, 64),
    "Slider_Track": (400, 24), "Slider_Fill": (400, 24), "Slider_Handle": (48, 48),
    "InputField": (480, 80),
    "Avatar_Default": (128, 128), "Frame_Default": (144, 144),
    "TimeOut": (64, 64), "PickIndicator": (48, 48),
    "Pause": (96, 96), "Star": (96, 96), "Lock": (96, 96),
}


AVATAR_SIZE = (128, 128)
FRAME_SIZE = (144, 144)
AVATARS = [f"{kind}_{i}" for kind, count in (("Free", 4), ("Cash", 3), ("Coin", 3), ("Earn", 2)) for i in range(count)]
FRAMES = [f"Frame_{i}" for i in range(1, 8)]
DECK_BACKS = [f"Back_{i}" for i in range(1, 8)]
EMOTICON_PARTS = {
    "Face": (128, 128), "FaceAngry": (128, 128), "Eye": (32, 32), "EyeClosed": (32, 32),
    "MouthSmile": (64, 40), "MouthOpen": (64, 40), "MouthFrown": (64, 40), "MouthO": (64, 40),
    "Brow": (40, 16), "Tear": (24, 32), "Heart": (48, 48), "Sunglasses": (112, 40), "Thumb": (64, 64),
    "Crown": (96, 64), "Star": (96, 96), "Blush": (32, 20), "Steam": (40, 40),
    "ConfettiRed": (20, 20), "ConfettiBlue": (20, 20), "ConfettiGreen": (20, 20),
}


REWARD_SIZES = {
    "Rewards/Wheel": (512, 512), "Rewards/WheelPointer": (72, 96),
    "Rewards/ScratchSilver": (600, 400), "Rewards/ScratchGolden": (600, 400), "Rewards/ScratchLegendary": (600, 400),
    "Items/SilverScratch": (128, 128), "Items/GoldenScratch": (128, 128), "Items/LegendaryScratch": (128, 128),
    "Items/RoomCard": (128, 128), "Items/RenameCard": (128, 128),
    "Items/CashMultiplier": (128, 128), "Items/XPMultiplier": (128, 128),
}


def expected():
    """Path under assets/ -> (width, height)."""
    out = {f"Cards/{code}.png": CARD_SIZE for code in CARD_CODES}
    out["Cards/Back.png"] = CARD_SIZE
    out["Cards/Glow.png"] = GLOW_SIZE
    out.update({f"Table/{name}.png": FELT_SIZE for name in FELTS})
    out.update({f"UI/{name}.png": size for name, size in UI_SIZES.items()})
    out.update({f"Avatars/{name}.png": AVATAR_SIZE for name in AVATARS})
    out.update({f"Frames/{name}.png": FRAME_SIZE for name in FRAMES})
    out.update({f"DeckBacks/{name}.png": CARD_SIZE for name in DECK_BACKS})
    out.update({f"Emoticons/Parts/{name}.png": size for name, size in EMOTICON_PARTS.items()})
    out.update({f"{path}.png": size for path, size in REWARD_SIZES.items()})
    return out
