#pragma once
// The sound controller's catalogues, read from the data file Data/SoundCatalogue.json:
// {"sounds": [{"name": "Deal", "clip": "Audio/Deal", "volume": 0.8}, ...], "musics": [...]}.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace quorrel {

struct SoundLink {
  std::string name;
  std::string sound;  // the clip's resource path
  float volume = 1;   // the entry's own level, 0 to 1
};

struct SoundCatalogue {
  std::vector<SoundLink> sounds;
  std::vector<SoundLink> musics;
};

// Entries without a name or a clip are left out, and a volume that is not a number counts as 1;
// each such problem is added to problems. A text that is not a catalogue at all is an error.
engine::Result<SoundCatalogue> ParseSoundCatalogue(std::string_view json, std::vector<std::string>& problems);

// The catalogue of the current device's assets, with every problem logged.
engine::Result<SoundCatalogue> LoadSoundCatalogue();

}  // namespace quorrel
