#pragma once
// The maker's other games: fetches the list once a run (from the list address, else the built-in
// copy "Files/MoreGames") and each logo once. A list address that fails, or a list that cannot be
// read, falls back to the built-in copy; when even that fails the list stays none and the next
// FetchGames tries again. A logo that fails to download or is not a picture leaves its game without
// one, and the next DownloadLogo tries again. Kept across scene loads on the services object.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"
#include "platform/http/HttpGetter.h"
#include "remote_content/moregames/MoreGamesList.h"

namespace quorrel {

// The engine setting that names the list's address outright.
inline constexpr const char* kMoreGamesUrlSetting = "MoreGamesUrl";
inline constexpr const char* kOwnAppId = "com.quorrel.game";
inline constexpr const char* kBuiltInMoreGames = "Files/MoreGames";
inline constexpr std::size_t kMaxLogoBytes = 2 * 1024 * 1024;
inline constexpr int kMaxLogoSide = 1024;

class MoreGamesHandler final : public engine::Cloneable<MoreGamesHandler>,
                               public engine::DeviceSingleton<MoreGamesHandler> {
 public:
  // listUrl: empty = no address, the built-in copy at once.
  explicit MoreGamesHandler(std::string listUrl);
  MoreGamesHandler(const MoreGamesHandler& other);

  // None until a list has been read.
  const std::optional<std::vector<MoreGameUnit>>& MoreGames() const { return games_; }
  void FetchGames();
  void DownloadLogo(std::size_t game);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ReadList(std::string_view xml, std::string_view source);
  void ReadBuiltInList();
  void TakeLogo(std::size_t game, const std::string& url, const platform::http::HttpAnswer& answer);

  std::string listUrl_;
  std::unique_ptr<platform::http::HttpGetter> http_;
  std::optional<std::vector<MoreGameUnit>> games_;
  bool fetching_ = false;
  std::vector<bool> downloading_;
};

// The list's address for this run: the "MoreGamesUrl" setting, else the configured cloud server's
// published list, else none.
std::string MoreGamesListUrl(const std::string& cloudServerSetting);

}  // namespace quorrel
