#pragma once
// The enumerations that several parts of the game share. Values are stored and sent as numbers,
// so the order of the enumerators is fixed; the names are used as display and template names.
#include <array>
#include <cstdint>
#include <string_view>

#include "common/EnumText.h"

namespace quorrel {

// Default: against computer players, or an online random or team room. Custom: an online custom
// room. LAN: a local network match.
enum class GameMode : std::int32_t { Default, Custom, LAN };
template <>
struct EnumNames<GameMode> {
  static constexpr auto values = std::to_array<std::string_view>({"Default", "Custom", "LAN"});
};

// What the mode selection screen offers.
enum class ModeType : std::int32_t { AllType, GameTypeOnly };
template <>
struct EnumNames<ModeType> {
  static constexpr auto values = std::to_array<std::string_view>({"AllType", "GameTypeOnly"});
};

// A popup's template is chosen by the value's name.
enum class PopupType : std::int32_t {
  Popup,
  PopupTitleOnly,
  PopupDescriptionOnly,
  PopupTitleAndPhrase,
  PopupWithOneButton,
  PopupMiniGame,
  PopupSameUserConflict,
  PopupDifferentUserConflict,
  PopupGameUpdate,
  PopupForceGameUpdate,
  PopupNews,
};
template <>
struct EnumNames<PopupType> {
  static constexpr auto values = std::to_array<std::string_view>(
      {"Popup", "PopupTitleOnly", "PopupDescriptionOnly", "PopupTitleAndPhrase", "PopupWithOneButton",
       "PopupMiniGame", "PopupSameUserConflict", "PopupDifferentUserConflict", "PopupGameUpdate",
       "PopupForceGameUpdate", "PopupNews"});
};

enum class Suit : std::int32_t { Spade, Club, Diamond, Heart };
template <>
struct EnumNames<Suit> {
  static constexpr auto values = std::to_array<std::string_view>({"Spade", "Club", "Diamond", "Heart"});
};

enum class CardColor : std::int32_t { Black, Red };
template <>
struct EnumNames<CardColor> {
  static constexpr auto values = std::to_array<std::string_view>({"Black", "Red"});
};

// A currency's display name is the value's name.
enum class CurrencyType : std::int32_t { None, Cash, Coins, Rupees };
template <>
struct EnumNames<CurrencyType> {
  static constexpr auto values = std::to_array<std::string_view>({"None", "Cash", "Coins", "Rupees"});
};

enum class ItemCategory : std::int32_t { None, CashMultiplier, XPMultiplier, ScratchCard, Case };
template <>
struct EnumNames<ItemCategory> {
  static constexpr auto values =
      std::to_array<std::string_view>({"None", "CashMultiplier", "XPMultiplier", "ScratchCard", "Case"});
};

enum class RarityType : std::int32_t { Common, Classified, Rare, Legendary, Special };
template <>
struct EnumNames<RarityType> {
  static constexpr auto values =
      std::to_array<std::string_view>({"Common", "Classified", "Rare", "Legendary", "Special"});
};

enum class EventGameType : std::int32_t { SinglePlayer, MultiplayerCustom, Live };
template <>
struct EnumNames<EventGameType> {
  static constexpr auto values = std::to_array<std::string_view>({"SinglePlayer", "MultiplayerCustom", "Live"});
};

enum class EventGameStatus : std::int32_t { Started, Won, Lose };
template <>
struct EnumNames<EventGameStatus> {
  static constexpr auto values = std::to_array<std::string_view>({"Started", "Won", "Lose"});
};

// The result of every account request.
enum class ResponseType : std::int32_t { Success, Canceled, Failed, NewUser };
template <>
struct EnumNames<ResponseType> {
  static constexpr auto values = std::to_array<std::string_view>({"Success", "Canceled", "Failed", "NewUser"});
};

enum class LeaderboardType : std::int32_t {
  Daily,
  Weekly,
  DailySingle,
  WeeklySingle,
  DailyPrivate,
  WeeklyPrivate,
  Vip,
  VipSingle,
  VipPrivate,
};
template <>
struct EnumNames<LeaderboardType> {
  static constexpr auto values =
      std::to_array<std::string_view>({"Daily", "Weekly", "DailySingle", "WeeklySingle", "DailyPrivate",
                                       "WeeklyPrivate", "Vip", "VipSingle", "VipPrivate"});
};

enum class ThemeType : std::int32_t { Default, Dark, PitchBlack, Golden, Rose };
template <>
struct EnumNames<ThemeType> {
  static constexpr auto values = std::to_array<std::string_view>({"Default", "Dark", "PitchBlack", "Golden", "Rose"});
};

}  // namespace quorrel
