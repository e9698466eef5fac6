#pragma once
// The unlock dialog of an entry: its picture, the price question ("Unlock this emoticon with
// \n1,500 Cash?") and a buy button, or why it cannot be bought. Buying debits the price, unlocks
// the entry and saves both together (CollectibleUnlock.h); too little currency asks whether to get
// some; a failed save undoes the unlock and says so.
#include <functional>

#include "collections/stores/StoreEntries.h"
#include "shell/screens/FadingUI.h"

namespace quorrel {

class CollectibleUnlockUI : public engine::Cloneable<CollectibleUnlockUI, FadingUI<CollectibleUnlockUI>> {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/UI/CollectibleUnlockUI";

  // onUnlocked runs once the entry is unlocked and saved.
  static CollectibleUnlockUI* ShowUI(CollectionKind kind, const StoreEntry& entry, std::function<void()> onUnlocked);

  CollectibleUnlockUI() = default;
  CollectibleUnlockUI(const CollectibleUnlockUI& other) : Cloneable(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void SetData(CollectionKind kind, const StoreEntry& entry, std::function<void()> onUnlocked);
  void OnButton(engine::GameObject& control);
  void Buy();
  void Close();

  CollectionKind kind_ = CollectionKind::Emoticons;
  StoreEntry entry_;
  std::function<void()> onUnlocked_;
  bool buying_ = false;  // a second press while one is handled buys nothing twice
};

}  // namespace quorrel
