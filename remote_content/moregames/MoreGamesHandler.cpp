/*
 * Fetches a list of games and, on request, their logos through one shared HTTP getter. FetchGames
 * leads to ReadList, which fills the games; DownloadLogo leads to TakeLogo, which checks the
 * picture and stores its resource path in the game's entry. Awake must run before either request
 * because it creates the getter, and Update has to keep polling it. The completions hold a pointer
 * to this handler, so the getter is dropped when the handler is destroyed.
 */
#include "remote_content/moregames/MoreGamesHandler.h"

#include <SDL_image.h>

#include "accounts/cloud/CloudConnection.h"
#include "engine/core/Device.h"
#include "engine/core/LogQuote.h"
#include "engine/core/RuntimePictures.h"
#include "engine/render/SdlHandles.h"

namespace quorrel {

namespace {

// One getter serves both lists and logos, so its cap is the larger limit, 2 MiB. A list between
// 256 KiB and that gets through here and is refused by ParseMoreGames.
platform::http::HttpGetter::Limits ListLimits() {
  platform::http::HttpGetter::Limits limits;
  limits.maxBodyBytes = std::max(kMaxMoreGamesListBytes, kMaxLogoBytes);
  return limits;
}

// Whether the bytes decode as a picture of a sensible size.
std::string PictureProblem(const std::string& bytes) {
  // The stream reads the bytes in place, so they must outlive the decoding; the final 1 makes
  // IMG_Load_RW close the stream even when it fails. The cast to int fits because TakeLogo refuses
  // bodies over 2 MiB first.
  engine::SurfaceHandle picture(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
  if (!picture) return std::string("not a picture (") + IMG_GetError() + ")";
  if (picture->w <= 0 || picture->h <= 0 || picture->w > kMaxLogoSide || picture->h > kMaxLogoSide) {
    return "a picture of " + std::to_string(picture->w) + "x" + std::to_string(picture->h) + " pixels";
  }
  return "";
}

}  // namespace

// An empty result is valid and sends FetchGames straight to the built-in list.
std::string MoreGamesListUrl(const std::string& cloudServerSetting) {
  const std::string named = engine::CurrentDevice().Settings().GetString(kMoreGamesUrlSetting);
  if (!named.empty()) return named;
  const std::string server = CloudServerAddress(cloudServerSetting);
  return server.empty() ? "" : server + "/v1/content/MoreGames.xml";
}

MoreGamesHandler::MoreGamesHandler(std::string listUrl) : listUrl_(std::move(listUrl)) {}

// A clone starts with no list and downloads of its own: completions belong to their handler.
MoreGamesHandler::MoreGamesHandler(const MoreGamesHandler& other)
    : engine::Cloneable<MoreGamesHandler>(other), listUrl_(other.listUrl_) {}

void MoreGamesHandler::Awake() {
  RegisterInstance(this);
  if (!http_) http_ = std::make_unique<platform::http::HttpGetter>(ListLimits());
}

void MoreGamesHandler::OnDestroy() {
  ClearInstance(this);
  http_.reset();  // answers still on their way are dropped with it
}

void MoreGamesHandler::Update() {
  if (http_) http_->Poll();
}

// Does nothing once a list is held or while a request is running. A list that was read but has no
// games counts as held, so it causes neither a fallback nor another fetch.
void MoreGamesHandler::FetchGames() {
  if (games_ || fetching_) return;
  if (listUrl_.empty() || !IsWebAddress(listUrl_)) {
    engine::DeviceLog().Warning("Error fetching xml: no list address");
    ReadBuiltInList();
    return;
  }
  fetching_ = true;
  http_->Get(listUrl_, [this](const platform::http::HttpAnswer& answer) {
    fetching_ = false;
    if (!answer.ok) {
      engine::DeviceLog().Warning("Error fetching xml: " + answer.error);
      ReadBuiltInList();
      return;
    }
    engine::DeviceLog().Info("WWW: " + engine::QuoteForLog(answer.body));
    ReadList(answer.body, "the downloaded list");
    // ReadList leaves the games unset when the text cannot be parsed, which is what this tests.
    if (!games_) ReadBuiltInList();
  });
}

void MoreGamesHandler::ReadBuiltInList() {
  auto text = engine::CurrentDevice().GetResources().ReadText(kBuiltInMoreGames, ".xml");
  if (!text) {
    engine::DeviceLog().Error("More games: no built-in list: " + text.error().message);
    return;
  }
  ReadList(text.value(), "the built-in list");
}

void MoreGamesHandler::ReadList(std::string_view xml, std::string_view source) {
  auto list = ParseMoreGames(xml, kOwnAppId);
  if (!list) {
    engine::DeviceLog().Warning("More games: " + std::string(source) + " cannot be read: " + list.error().message);
    return;
  }
  for (const std::string& skipped : list.value().skipped) engine::DeviceLog().Info("More games: " + skipped);
  games_ = std::move(list.value().games);
  // The flags run parallel to the games by index, so both must be replaced together.
  downloading_.assign(games_->size(), false);
}

// Calls that come before the list, are out of range, repeat a running download, or concern a game
// with a logo or no logo address are ignored, so a screen may call this repeatedly.
void MoreGamesHandler::DownloadLogo(std::size_t game) {
  if (!games_ || game >= games_->size() || downloading_[game]) return;
  const MoreGameUnit& unit = (*games_)[game];
  if (!unit.logo.empty() || unit.logoUrl.empty()) return;
  downloading_[game] = true;
  // The completion carries its own copy of the address, since TakeLogo compares it with the entry
  // now at that index.
  const std::string url = unit.logoUrl;
  http_->Get(url, [this, game, url](const platform::http::HttpAnswer& answer) { TakeLogo(game, url, answer); });
}

void MoreGamesHandler::TakeLogo(std::size_t game, const std::string& url, const platform::http::HttpAnswer& answer) {
  if (!games_ || game >= games_->size() || (*games_)[game].logoUrl != url) return;  // the list was replaced
  // Cleared before the checks, so that every failure below leaves the logo open to another try.
  downloading_[game] = false;
  std::string problem = answer.ok ? "" : answer.error;
  // The first problem found is kept and skips the later checks, so an oversized body is never
  // decoded.
  if (problem.empty() && answer.body.size() > kMaxLogoBytes) problem = "over " + std::to_string(kMaxLogoBytes) + " bytes";
  if (problem.empty()) problem = PictureProblem(answer.body);
  if (!problem.empty()) {
    engine::DeviceLog().Warning("More games: the logo " + engine::QuoteForLog(url) + " was not taken: " + problem);
    return;
  }
  const std::string path = engine::RuntimePictures::Current().Add("MoreGames", answer.body);
  // PictureProblem accepts whatever format SDL_image can decode, so a picture can pass it and
  // still be turned down here.
  if (path.empty()) {
    engine::DeviceLog().Warning("More games: the logo " + engine::QuoteForLog(url) + " was not taken: not a PNG picture");
    return;
  }
  (*games_)[game].logo = path;
}

}  // namespace quorrel
