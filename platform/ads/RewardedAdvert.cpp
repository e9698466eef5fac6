/*
 * Plays a rewarded advert as a small state machine driven by Tick. Load settles at once whether
 * the request will fail, but the result is reported only after the loading wait. Show opens the
 * view from a template, and from then on Tick counts the time, grants the reward, and closes the
 * advert once the button was pressed. Timing and faults come from the device's AdvertBehaviour,
 * while events go out through the callbacks given at construction. Without calls to Tick nothing
 * moves on.
 */
#include "platform/ads/RewardedAdvert.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TemplateLibrary.h"
#include "engine/ui/Text.h"

namespace platform::ads {

namespace {

bool IsHexColour(const std::string& text) {
  // Exactly six hex digits are required, so FromHex can cut three pairs and std::stoi cannot fail
  // on them.
  return text.size() == 6 && std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

engine::Color FromHex(const std::string& hex) {
  // "9B30FF" gives 155, 48 and 255, that is about 0.61, 0.19 and 1.
  const auto channel = [&](std::size_t at) { return static_cast<float>(std::stoi(hex.substr(at, 2), nullptr, 16)) / 255.0f; };
  return {channel(0), channel(2), channel(4), 1};
}

void SetText(engine::GameObject& root, std::string_view path, const std::string& value) {
  if (engine::GameObject* object = root.Find(path)) {
    if (auto* text = object->GetComponent<engine::Text>()) text->text = value;
  }
}

}  // namespace

AdvertBehaviour& AdvertBehaviour::Of(engine::Device& device) { return device.Static<AdvertBehaviour>(); }

RewardedAdvert::RewardedAdvert(std::string unitId, AdvertEvents events) : unitId_(std::move(unitId)), events_(std::move(events)) {}

RewardedAdvert::~RewardedAdvert() {
  // The view is kept across scenes, so an advert destroyed while showing has to remove it itself.
  if (engine::GameObject* view = view_.get()) view->GetWorld().Destroy(view);
}

void RewardedAdvert::Load(const AdvertRequest& request) {
  if (state_ == State::Loading || state_ == State::Showing) return;
  state_ = State::Loading;
  elapsed_ = 0;
  // A reason left from an earlier load would make this one fail too, since Tick takes an empty
  // text as success.
  loadProblem_.clear();
  if (!unitId_.starts_with(kUnitIdPrefix) || unitId_.size() == kUnitIdPrefix.size()) {
    loadProblem_ = "Invalid ad unit id";
  } else if (!AdvertBehaviour::Of(engine::Device::Current()).fills) {
    loadProblem_ = "No fill";
  }
  const auto colour = request.extras.find("color_bg");
  background_ = colour != request.extras.end() && IsHexColour(colour->second) ? colour->second : "000000";
}

void RewardedAdvert::Show() {
  if (state_ != State::Loaded) return;
  state_ = State::Showing;
  elapsed_ = 0;
  rewarded_ = false;
  closePressed_ = false;
  Open();
}

void RewardedAdvert::Tick(double realDelta) {
  const AdvertBehaviour& behaviour = AdvertBehaviour::Of(engine::Device::Current());
  if (state_ == State::Loading) {
    elapsed_ += realDelta;
    if (elapsed_ < behaviour.loadSeconds) return;
    if (loadProblem_.empty()) {
      // The state changes before the callback runs, so onLoaded may call Show directly.
      state_ = State::Loaded;
      if (events_.onLoaded) events_.onLoaded();
    } else {
      state_ = State::Empty;
      if (events_.onFailedToLoad) events_.onFailedToLoad(loadProblem_);
    }
    return;
  }
  if (state_ != State::Showing) return;
  elapsed_ += realDelta;
  // The reward is settled before the close press is looked at, so a press in the very frame that
  // completes the length still earns it, and the reward is reported before the close.
  if (!rewarded_ && elapsed_ >= behaviour.lengthSeconds) {
    rewarded_ = true;
    if (events_.onUserEarnedReward) events_.onUserEarnedReward("Reward", 1);
  }
  if (closePressed_) {
    Close();
    return;
  }
  UpdateView();
}

void RewardedAdvert::Open() {
  engine::Device& device = engine::Device::Current();
  auto placed = engine::TemplateLibrary::Of(device).InstantiateUnder(kTemplatePath, "");
  if (placed) {
    engine::GameObject& view = *placed.value();
    device.GetWorld().KeepAcrossScenes(view);
    view_ = &view;
    if (engine::GameObject* backdrop = view.Find("Backdrop")) {
      if (auto* image = backdrop->GetComponent<engine::Image>()) image->color = FromHex(background_);
    }
    // The handler only notes the press; the next Tick destroys the view, not the button's own
    // callback.
    engine::BindButtons(view, [this](engine::GameObject& control) {
      if (control.Name() == "AdvertClose") closePressed_ = true;
    });
  } else {
    device.GetLog().Error(placed.error().message);
  }
  if (events_.onOpening) events_.onOpening();
  UpdateView();
}

void RewardedAdvert::Close() {
  // Closed is set before onClosed runs, so that callback may already call Load again.
  state_ = State::Closed;
  if (engine::GameObject* view = view_.get()) view->GetWorld().Destroy(view);
  view_ = {};
  if (AdvertBehaviour::Of(engine::Device::Current()).reportsClose && events_.onClosed) events_.onClosed();
}

void RewardedAdvert::UpdateView() {
  engine::GameObject* view = view_.get();
  if (!view) return;
  const AdvertBehaviour& behaviour = AdvertBehaviour::Of(engine::Device::Current());
  // Rounding up keeps the countdown from showing 0 early: with 0.2 seconds left it still says 1.
  const int left = static_cast<int>(std::ceil(std::max(0.0, behaviour.lengthSeconds - elapsed_)));
  SetText(*view, "Countdown", rewarded_ ? "Reward earned" : "Reward in " + std::to_string(left) + " s");
  // The earned reward also brings up the button, in case closeAfterSeconds is longer than the
  // advert.
  if (engine::GameObject* close = view->Find("AdvertClose")) close->SetActive(elapsed_ >= behaviour.closeAfterSeconds || rewarded_);
}

}  // namespace platform::ads
