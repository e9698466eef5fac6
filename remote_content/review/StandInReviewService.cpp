/*
 * Grants review requests at once under a numbered id and launches them as a dialog of its own.
 * Showing the dialog and the player's answer are recorded under the same id. The launch callback
 * gets false at once if the dialog cannot be created, otherwise true at the first accepted button.
 */
#include "remote_content/review/StandInReviewService.h"

#include <chrono>
#include <fstream>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TemplateLibrary.h"
#include "shell/sound/SoundController.h"

namespace quorrel {

namespace {

// Appends a line such as "1700000000000 review-1 rated 4", the time being in milliseconds. A file
// that cannot be opened only causes a warning, and the prompt goes on.
void Record(const std::string& requestId, const std::string& outcome) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  std::ofstream file(engine::CurrentDevice().DataDir() / StandInReviewService::kRecordFile, std::ios::app);
  file << now.count() << " " << requestId << " " << outcome << "\n";
  if (!file) engine::DeviceLog().Warning("Review: the rating request could not be recorded");
}

}  // namespace

void StandInReviewService::RequestReviewFlow(std::function<void(std::optional<Request> request)> done) {
  done(Request{"review-" + std::to_string(++requests_)});
}

void StandInReviewService::LaunchReviewFlow(const Request& request, std::function<void(bool launched)> done) {
  auto dialog = engine::TemplateLibrary::Of(engine::CurrentDevice()).InstantiateUnder(kTemplatePath, "CanvasUIRoot");
  if (!dialog) {
    engine::DeviceLog().Error("Review: " + dialog.error().message);
    done(false);
    return;
  }
  Record(request.id, "shown");
  engine::GameObject* shown = dialog.value();
  // Shared by all copies of the click handler, so a further click after the answer is ignored.
  auto answered = std::make_shared<bool>(false);
  engine::BindButtons(
      *shown,
      [shown, request, done, answered](engine::GameObject& control) {
        if (*answered) return;
        const std::string& name = control.Name();
        // "Star3" passes and is recorded as "rated 3"; "Star0" and "Star10" do not, and such
        // buttons leave the dialog open.
        const bool star = name.size() == 5 && name.starts_with("Star") && name[4] >= '1' && name[4] <= '5';
        if (!star && name != "Later") return;
        *answered = true;
        Record(request.id, star ? "rated " + name.substr(4) : "declined");
        shown->GetWorld().Destroy(shown);
        // True for "Later" as well: it says the dialog was answered, not that a rating was given.
        done(true);
      },
      [](engine::GameObject&) { SoundController::ButtonClick(); });
}

}  // namespace quorrel
