#pragma once
// The player's services joined to the screens and sounds that use them. Each install fills one
// set of the device's hooks; the hooks look the services up when they run, so they may be
// installed before the services exist.
namespace engine {
class Device;
}

namespace quorrel {

// The economy's sounds, its two-button questions and the currency screen it leads to.
void InstallEconomyHooks(engine::Device& device);
// The game-over screen's wallet, experience, multiplier cards and saving.
void InstallMatchRewardHooks(engine::Device& device);
// The title bar's amounts and the multiplier cards used up when a match starts.
void InstallMenuWalletHooks(engine::Device& device);
// The collection stores, opened by name ("Emoticons", "QuickChat", "DeckBacks", "Avatars",
// "AvatarFrames", "Themes").
void InstallCollectionStores(engine::Device& device);
// The tasks and events screens, the task alert, the judging of an event match at the menu and
// the day's draw of tasks (after the menu's wallet hooks, whose new day it extends).
void InstallProgressionHooks(engine::Device& device);

// The reward popups, rewarded adverts and the screens that pay rewards: the daily bonus and gift,
// the wheel, the currency screen; the match-end screen's reward popups and adverts.
void InstallRewardScreens(engine::Device& device);

// The profile screen, opened by the title bar's profile button, and the account screens it leads to.
void InstallAccountScreens(engine::Device& device);

}  // namespace quorrel
