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


def expected():
    """Path under assets/ -> (width, height)."""
    out = {f"Cards/{code}.png": CARD_SIZE for code in CARD_CODES}
    out["Cards/Back.png"] = CARD_SIZE
    out["Cards/Glow.png"] = GLOW_SIZE
    out.update({f"Table/{name}.png": FELT_SIZE for name in FELTS})
    out.update({f"UI/{name}.png": size for name, size in UI_SIZES.items()})
    return out
